#pragma once

namespace basepad::ui {

class DnaWindow;
class RestrictionMapWindow;

/// Connects and enables the DNA window's "限制性酶切图谱" and "图形图谱...".
void installRestrictionCommands(DnaWindow &w);

/// openRestrictionMap: a new map window on the selected text, or the whole text when
/// nothing is selected. Its "图形图谱..." opens the graphical map of the DNA window.
RestrictionMapWindow *openRestrictionMap(DnaWindow &w);

} // namespace basepad::ui
