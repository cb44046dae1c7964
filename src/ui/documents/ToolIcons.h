#pragma once
#include <QIcon>

namespace basepad::ui {

/// The tool-bar pictures of the sequence windows, drawn rather than loaded.
enum class ToolIcon { New, Open, SaveAs, Print, Exit, Undo, Cut, Copy, Paste, About };
QIcon toolIcon(ToolIcon which);

} // namespace basepad::ui
