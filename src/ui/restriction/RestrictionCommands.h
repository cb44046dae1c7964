#pragma once

class TDNAForm;
class TRForm2;

/// Connects and enables the DNA window's "限制性酶切图谱".
void installRestrictionCommands(TDNAForm &w);

/// RestrictionMap1Click: a new map window on the selected text, or the whole text when
/// nothing is selected.
TRForm2 *RestrictionMap1Click(TDNAForm &w);
