#pragma once

namespace basepad::ui {

class DnaWindow;
class RestrictionMapWindow;

/// Connects and enables the DNA window's "限制性酶切图谱".
void installRestrictionCommands(DnaWindow &w);

/// RestrictionMap1Click: a new map window on the selected text, or the whole text when
/// nothing is selected.
RestrictionMapWindow *RestrictionMap1Click(DnaWindow &w);

} // namespace basepad::ui
