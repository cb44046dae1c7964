#pragma once
#include <QString>

namespace basepad::ui {

class DnaWindow;
class CloningDialog;

/// Connects the DNA window's "克隆" items to their dialogs.
void installCloningCommands(DnaWindow &w);

/// Opens a PCR dialog on the window's record with the two primers filled in and runs it
/// (a primer pair chosen in the primer list).
CloningDialog *openPcrDialog(DnaWindow &w, const QString &forward, const QString &reverse);

} // namespace basepad::ui
