#pragma once
#include <QCoreApplication>
#include <QString>

namespace basepad::ui {

/// A caption, menu or dialog text of the interface, written in its Chinese form: shown as written, or
/// in the chosen language when a translation is installed (src/ui/translations/basepad_en.ts). One
/// context for every window, so that a caption used in several places is translated once.
inline QString trUi(const char *chinese) { return QCoreApplication::translate("Basepad", chinese); }

} // namespace basepad::ui
