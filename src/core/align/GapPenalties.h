#pragma once
#include <string>
#include <vector>

#include "core/align/AlignParameters.h"
#include "core/align/ProfileTypes.h"

namespace basepad::align {

/// The rules that shape the column gap penalties of a step.
struct GapRules {
    bool isDna = false;
    int gapSeparation = 8;
    std::string hydrophilicResidues = "GPSNDQEKR";
    bool noPositionGaps = false;
    bool noHydrophilicGaps = false;
    bool endGapPenalties = false;

    static GapRules from(const AlignParameters &params, bool isDna) {
        return {isDna,
                params.gapSeparation,
                params.hydrophilicResidues,
                params.noPositionGaps,
                params.noHydrophilicGaps,
                params.endGapPenalties};
    }
};

/// Counts the gapped rows of every column into gaps (leading and trailing gaps of a row are not counted
/// unless endGapPenalties is set) and fills the gap opening and extension entries of profile rows 0..L from
/// baseOpen and baseExt: lower in gapped and hydrophilic columns, higher beside gaps, free at both ends.
/// gaps needs at least L entries, profile L + 2 rows.
void columnGapPenalties(const GapRules &rules, const StepRows &rows, int first, int last, int L, int baseOpen,
                        int baseExt, std::vector<int> &gaps, Profile &profile);

/// Residue-specific opening factors (percent) of every column, averaged over the profile's rows.
std::vector<int> residueGapFactors(const StepRows &rows, int first, int last, int L);
/// Per column 100 for each row in which it lies in a run of more than 3 hydrophilic residues,
/// averaged over the rows.
std::vector<int> hydrophilicStretches(const StepRows &rows, int first, int last, int L, const std::string &residues);
/// Gap distance marks: the gap count in gapped columns, -d at d columns before (up to separation - 1) or
/// after (up to separation) a run of gapped columns, 0 elsewhere.
std::vector<int> gapDistanceMarks(const std::vector<int> &gaps, int L, int separation);

} // namespace basepad::align
