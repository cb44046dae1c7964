#pragma once

namespace basepad::ui {

class DnaWindow;
class ProteinWindow;

/// The one place where the tool areas connect and enable their menu items in a new sequence
/// window. The frame calls it for every window it creates.
void installDnaCommands(DnaWindow &w);
void installProteinCommands(ProteinWindow &w);

} // namespace basepad::ui
