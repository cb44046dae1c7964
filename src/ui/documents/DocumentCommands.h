#pragma once

namespace basepad::ui {

class DnaWindow;
class ProteinWindow;

/// The one place where the tools connect and enable their menu items in a new window
/// (through DnaWindow::action("Reverse1Click") and the like). Called at the end of each
/// window's constructor.
void installDnaCommands(DnaWindow &w);
void installProteinCommands(ProteinWindow &w);

} // namespace basepad::ui
