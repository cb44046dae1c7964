#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/align/Engine.h"

namespace basepad::align {

/// Code that ends a row of a profile step (and stands for "nothing left" when a row is exhausted).
inline constexpr signed char kRowEnd = 127;

/// Entries of a profile row: 0..31 scores by residue code, then the column's gap opening and
/// gap extension penalties.
inline constexpr int kGapOpenEntry = 32, kGapExtEntry = 33;
using ProfileRow = std::array<int, 34>;
/// Profile of one side of a step: row c + 1 describes column c, row 0 stands before the first column.
using Profile = std::vector<ProfileRow>;

/// The rows of one profile step: copies of the member sequences (codes at 0..length-1, then kRowEnd),
/// with their lengths and weights. The first profile's rows come first.
struct StepRows {
    std::vector<std::vector<signed char>> rows;
    std::vector<int> lengths;
    std::vector<int> weights;

    /// Code of row r at column c; kRowEnd past the row's end, so that rows of unequal length read safely.
    int codeAt(int r, int c) const {
        return c >= 0 && c < lengths[r] ? rows[r][c] : kRowEnd;
    }
};

/// The rules that shape the column gap penalties of a step.
struct GapRules {
    bool isDna = false;
    int gapdist = 8;
    std::string hgapresidues = "GPSNDQEKR";
    bool nopgap = false;
    bool nohgap = false;
    bool endgaps = false;

    static GapRules from(const AlignParameters &params, bool isDna) {
        return {isDna, params.gapdist, params.hgapresidues, params.nopgap, params.nohgap, params.endgaps};
    }
};

/// Counts the gapped rows of every column into gaps (leading and trailing gaps of a row are not counted
/// unless endgaps is set) and fills the gap opening and extension entries of profile rows 0..L from
/// baseOpen and baseExt: lower in gapped and hydrophilic columns, higher beside gaps, free at both ends.
/// gaps needs at least L entries, profile L + 2 rows.
void columnGapPenalties(const GapRules &rules, const StepRows &rows, int first, int last, int L, int baseOpen,
                        int baseExt, std::vector<int> &gaps, Profile &profile);

/// Residue-specific opening factors (percent) of every column, averaged over the profile's rows.
std::vector<int> residueGapFactors(const StepRows &rows, int first, int last, int L);
/// Per column 100 for each row in which it lies in a run of more than 3 hydrophilic residues,
/// averaged over the rows.
std::vector<int> hydrophilicStretches(const StepRows &rows, int first, int last, int L, const std::string &residues);
/// Gap distance marks: the gap count in gapped columns, -d at d columns before (up to gapdist - 1) or after
/// (up to gapdist) a run of gapped columns, 0 elsewhere.
std::vector<int> gapDistanceMarks(const std::vector<int> &gaps, int L, int gapdist);

} // namespace basepad::align
