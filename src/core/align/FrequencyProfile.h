#pragma once
#include "core/align/GapPenalties.h"

namespace basepad::align {

/// Weighted frequency profile of rows first..last-1 (the second profile of a step): entry x of a column
/// is ten times the weight share of the rows holding code x there. Fills entries 0..23, 30 and 31 of
/// profile rows 1..L.
void buildFrequencyProfile(Profile &profile, const StepRows &rows, int first, int last, int L);

} // namespace basepad::align
