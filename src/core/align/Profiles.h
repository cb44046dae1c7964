#pragma once
#include <vector>

#include "core/align/ProfileTypes.h"
#include "core/align/ScoreMatrices.h"

namespace basepad::align {

/// Weighted score profile of rows first..last-1 (the first profile of a step): for every column the
/// weighted mean score of its residues against each code of the table, scaled down by the share of
/// gapped rows; a column of gaps only scores as the table scores gaps. Fills entries 0..23, 30 and 31
/// of profile rows 1..L.
void buildScoreProfile(Profile &profile, const StepRows &rows, int first, int last, int L, const std::vector<int> &gaps,
                       const ScoreTable &table);

/// Weighted frequency profile of rows first..last-1 (the second profile of a step): entry x of a column
/// is ten times the weight share of the rows holding code x there. Fills entries 0..23, 30 and 31 of
/// profile rows 1..L.
void buildFrequencyProfile(Profile &profile, const StepRows &rows, int first, int last, int L);

} // namespace basepad::align
