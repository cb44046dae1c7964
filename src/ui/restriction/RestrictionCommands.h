#pragma once

namespace basepad::ui {

class DnaWindow;
class RestrictionMapWindow;

/// Connects and enables the DNA window's "限制性酶切图谱".
void installRestrictionCommands(DnaWindow &w);

/// openRestrictionMap: a new map window on the selected text, or the whole text when
/// nothing is selected.
RestrictionMapWindow *openRestrictionMap(DnaWindow &w);

} // namespace basepad::ui
