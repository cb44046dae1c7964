#pragma once
#include <array>
#include <vector>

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
    int codeAt(int r, int c) const { return c >= 0 && c < lengths[r] ? rows[r][c] : kRowEnd; }
};

} // namespace basepad::align
