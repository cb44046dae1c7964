#pragma once
// Profile steps of the accurate mode: two groups of aligned rows are aligned column against column by
// the consistency library's evidence, along the guide tree and then again at each tree edge.
#include <cstdint>
#include <vector>

#include "core/align/accurate/AccurateSettings.h"
#include "core/align/accurate/ConsistencyLibrary.h"

namespace basepad::align {

class Engine;

/// One side of a profile step: member sequences (library numbering) and their aligned rows, each the
/// residue index at every column or -1 for a gap; all rows have the same width.
struct ProfileSide {
    std::vector<int> members;
    std::vector<std::vector<int>> rows;
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

/// Column-pair scores of two sides, width1 x width2: for each column of the first side one run of the
/// second side's columns holds its scores and the rest are zero, so that long sides with their scores
/// near one diagonal take little memory.
struct ColumnScores {
    int width1 = 0, width2 = 0;
    std::vector<int> first;         ///< first column of each row's run
    std::vector<std::size_t> start; ///< where each row's run starts in values; one more at the end
    std::vector<float> values;
    float at(int i, int j) const {
        const auto I = static_cast<std::size_t>(i);
        const int k = j - first[I];
        return k >= 0 && static_cast<std::size_t>(k) < start[I + 1] - start[I]
                   ? values[start[I] + static_cast<std::size_t>(k)]
                   : 0.0f;
    }
    /// From a full table (row after row); each row's run is its span from the first to the last nonzero.
    static ColumnScores fromTable(const std::vector<float> &table, int width1, int width2);
    /// Appends one row from its full scores.
    void addRow(const float *row);
};

/// Column-pair scores from the library.
class LibraryScorer {
public:
    LibraryScorer(const ConsistencyLibrary &library, const AccurateSettings &settings);
    /// scores.at(c, j): the evidence that column c of side a matches column j of side b, summed
    /// over the residue pairs of the two columns and divided by the number of row pairs.
    void columnScores(const ProfileSide &a, const ProfileSide &b, ColumnScores &scores);
    /// Inner-loop steps taken so far (the work measure of the refinement's limit).
    std::uint64_t work() const { return work_; }
    const AccurateSettings &settings() const { return settings_; }
    const ConsistencyLibrary &library() const { return library_; }

private:
    const ConsistencyLibrary &library_;
    AccurateSettings settings_;
    std::vector<int> columnsA_, columnsB_; ///< column of each residue of each row, rows one after another
    std::vector<std::size_t> rowStartA_, rowStartB_;
    std::vector<int> bucketStart_;           ///< side b's partners of each residue of the third sequence
    std::vector<int> bucketColumn_;          ///< their columns, by residue of the third sequence
    std::vector<std::uint8_t> bucketWeight_; ///< and their weights
    std::vector<float> block_;               ///< full scores of a block of rows while they are summed
    std::uint64_t work_ = 0;
};

/// Steps of a two-profile alignment path.
enum class PathStep : std::uint8_t {
    both,   ///< a column of each side
    firstOnly,  ///< a column of the first side against gaps
    secondOnly, ///< a column of the second side against gaps
};

/// The best path through the column scores with the settings' affine gap costs;
/// gaps at either end of a side cost nothing. Ties prefer both, then firstOnly.
std::vector<PathStep> bestPath(const ColumnScores &scores, float gapOpen, float gapExtend, double &score);
/// The score bestPath gives to a given path.
double pathScore(const ColumnScores &scores, float gapOpen, float gapExtend, const std::vector<PathStep> &path);

/// Rows of the progressive alignment by leaf position (library numbering), along the tree.
std::vector<std::vector<int>> progressiveAlignment(Engine &engine, LibraryScorer &scorer, const JoinTree &tree,
                                                   const std::vector<std::pair<int, int>> &ranges);
/// Re-aligns the two sides of each tree edge, keeping a result that scores better; returns the number
/// of edges that improved.
int refineAlignment(Engine &engine, LibraryScorer &scorer, const JoinTree &tree,
                    const std::vector<std::pair<int, int>> &ranges, std::vector<std::vector<int>> &rows);

} // namespace basepad::align
