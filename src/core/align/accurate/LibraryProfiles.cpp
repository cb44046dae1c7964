/*
 * Turns the consistency library into column-against-column scores of two groups of aligned rows,
 * finds the best affine-gap path through those scores, and uses both to build and then improve a
 * multiple alignment. progressiveAlignment joins the groups given by the guide tree's ranges in
 * join order. At each step it scores with LibraryScorer, aligns with bestPath and writes the
 * result back with applyPath. refineAlignment then takes those rows and, for each tree node,
 * re-aligns that node's rows against all the others, keeping the new path only when it beats the
 * present one's pathScore. The scorer's reused buffers and work counter carry over between the
 * stages, and the refinement's limit is set from the counter's value when it starts.
 */
#include "core/align/accurate/LibraryProfiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/align/Engine.h"

namespace basepad::align {

// Keeps a reference to the library, which must outlive the scorer, and its own copy of the
// settings.
LibraryScorer::LibraryScorer(const ConsistencyLibrary &library, const AccurateSettings &settings)
    : library_(library), settings_(settings) {}

namespace {

/// The column of every residue of each row of a side, rows one after another.
void residueColumns(const ProfileSide &side, std::vector<int> &columns, std::vector<std::size_t> &rowStart) {
    // For each row, columns[rowStart[r] + residue] is the column holding that residue. Row {-1, 0,
    // 1, -1, 2} gives {1, 2, 4}.
    columns.clear();
    rowStart.clear();
    for (const auto &row : side.rows) {
        rowStart.push_back(columns.size());
        for (std::size_t c = 0; c < row.size(); ++c)
            if (row[c] >= 0) {
                const auto at = rowStart.back() + static_cast<std::size_t>(row[c]);
                // Grows to the highest residue seen; a residue index with no column stays -1.
                if (columns.size() <= at)
                    columns.resize(at + 1, -1);
                columns[at] = static_cast<int>(c);
            }
    }
}

} // namespace

// Keeps only the span from the first to the last nonzero. Row {0, 3, 0, 5, 0} gives first 1 and
// values {3, 0, 5}. An all-zero row gives an empty run with first equal to width2.
void ColumnScores::addRow(const float *row) {
    int lo = 0, hi = width2;
    while (lo < hi && row[lo] == 0.0f)
        ++lo;
    while (hi > lo && row[hi - 1] == 0.0f)
        --hi;
    first.push_back(lo);
    values.insert(values.end(), row + lo, row + hi);
    start.push_back(values.size());
}

ColumnScores ColumnScores::fromTable(const std::vector<float> &table, int width1, int width2) {
    ColumnScores s;
    s.width1 = width1;
    s.width2 = width2;
    // The leading 0 lets start[i + 1] - start[i] be row i's run length.
    s.start.push_back(0);
    for (int i = 0; i < width1; ++i)
        s.addRow(table.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width2));
    return s;
}

void LibraryScorer::columnScores(const ProfileSide &a, const ProfileSide &b, ColumnScores &scores) {
    const int widthA = a.width(), widthB = b.width();
    scores.width1 = widthA;
    scores.width2 = widthB;
    scores.first.clear();
    scores.values.clear();
    scores.start.assign(1, 0);
    // With nothing to compare, every row gets an empty run, so at() returns 0 everywhere.
    if (a.members.empty() || b.members.empty() || widthA == 0 || widthB == 0) {
        scores.first.assign(static_cast<std::size_t>(widthA), 0);
        scores.start.assign(static_cast<std::size_t>(widthA) + 1, 0);
        return;
    }
    residueColumns(a, columnsA_, rowStartA_);
    residueColumns(b, columnsB_, rowStartB_);
    const auto W = static_cast<std::size_t>(widthB);
    // Averages over row pairs: with 2 rows against 3, each summed weight is multiplied by 1/6.
    const float scale = 1.0f / static_cast<float>(a.members.size() * b.members.size());
    // The full table of two long sides would be the largest thing of the run: rows are summed a block at
    // a time (each block reads the library again) and kept as runs.
    constexpr std::size_t kBlockCells = std::size_t{1} << 18;
    // With 2^18 cells and a side b 1000 columns wide, a block holds 262 rows. It holds at least 1
    // row even when side b alone is wider than the block.
    const int blockRows = static_cast<int>(
        std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(widthA), kBlockCells / W)));
    std::uint64_t steps = 0;
    for (int lo = 0; lo < widthA; lo += blockRows) {
        const int hi = std::min(widthA, lo + blockRows);
        block_.assign(static_cast<std::size_t>(hi - lo) * W, 0.0f);
        // Offset back by lo rows, so out can be indexed with the absolute column of side a.
        float *out = block_.data() - static_cast<std::ptrdiff_t>(static_cast<std::size_t>(lo) * W);
        // Residue pairs of the two sides themselves.
        for (std::size_t r = 0; r < a.members.size(); ++r) {
            const int *colA = columnsA_.data() + rowStartA_[r];
            for (std::size_t s = 0; s < b.members.size(); ++s) {
                const int *colB = columnsB_.data() + rowStartB_[s];
                // Side a's member comes first, so i is its residue and j is side b's.
                library_.forEachMatch(a.members[r], b.members[s], [&](int i, int j, int w) {
                    // Only rows of this block are summed; the other blocks read the same pairs
                    // again.
                    if (colA[i] >= lo && colA[i] < hi)
                        out[static_cast<std::size_t>(colA[i]) * W + static_cast<std::size_t>(colB[j])] +=
                            static_cast<float>(w);
                });
            }
        }
        if (settings_.extendLibrary) {
            // Third-sequence evidence, one third sequence z at a time: x[i] ~ z[k] and z[k] ~ y[j] support
            // x[i] ~ y[j] by the weaker of the two. Side b's residues paired with z are grouped by z's
            // residue k (counted, then filed), and side a's pairs with z read the group of their k.
            for (int z = 0; z < library_.sequenceCount(); ++z) {
                const auto L = static_cast<std::size_t>(library_.length(z));
                // Counted at k + 2 and summed, so bucketStart_[k + 1] starts out as bucket k's
                // start. Filing then advances it to bucket k's end, which leaves bucketStart_[k]
                // as bucket k's start. With two partners at k = 0 and one at k = 1, [0, 0, 2, 1]
                // becomes [0, 0, 2, 3], then [0, 2, 3, 3].
                bucketStart_.assign(L + 2, 0);
                for (std::size_t s = 0; s < b.members.size(); ++s)
                    if (b.members[s] != z)
                        library_.forEachMatch(
                            z, b.members[s], [&](int k, int, int) { ++bucketStart_[static_cast<std::size_t>(k) + 2]; });
                for (std::size_t k = 2; k < bucketStart_.size(); ++k)
                    bucketStart_[k] += bucketStart_[k - 1];
                // No side-b residue is paired with z, so z can add nothing to this block.
                if (bucketStart_.back() == 0)
                    continue;
                bucketColumn_.resize(static_cast<std::size_t>(bucketStart_.back()));
                bucketWeight_.resize(static_cast<std::size_t>(bucketStart_.back()));
                for (std::size_t s = 0; s < b.members.size(); ++s) {
                    if (b.members[s] == z)
                        continue;
                    const int *colB = columnsB_.data() + rowStartB_[s];
                    library_.forEachMatch(z, b.members[s], [&](int k, int j, int w) {
                        const auto at = static_cast<std::size_t>(bucketStart_[static_cast<std::size_t>(k) + 1]++);
                        bucketColumn_[at] = colB[j];
                        bucketWeight_[at] = static_cast<std::uint8_t>(w);
                    });
                }
                for (std::size_t r = 0; r < a.members.size(); ++r) {
                    if (a.members[r] == z)
                        continue;
                    const int *colA = columnsA_.data() + rowStartA_[r];
                    // With z first, k is z's residue and i is the residue of side a's member.
                    library_.forEachMatch(z, a.members[r], [&](int k, int i, int w) {
                        const int c = colA[i];
                        if (c < lo || c >= hi)
                            return;
                        float *row = out + static_cast<std::size_t>(c) * W;
                        const auto from = static_cast<std::size_t>(bucketStart_[static_cast<std::size_t>(k)]);
                        const auto to = static_cast<std::size_t>(bucketStart_[static_cast<std::size_t>(k) + 1]);
                        // One step per lookup plus one per partner read; this is the measure that
                        // the refinement's limit is set against.
                        steps += 1 + (to - from);
                        for (std::size_t f = from; f < to; ++f)
                            row[bucketColumn_[f]] +=
                                static_cast<float>(std::min(w, static_cast<int>(bucketWeight_[f])));
                    });
                }
            }
        }
        for (float &v : block_)
            v *= scale;
        // Blocks are taken in order, so rows are appended to scores in column order across blocks.
        for (int c = lo; c < hi; ++c)
            scores.addRow(block_.data() + static_cast<std::size_t>(c - lo) * W);
    }
    // Accumulates over every call and is never reset, so it covers both the progressive and the
    // refinement stages.
    work_ += steps;
}

// --- the path ---

namespace {

// Marks states a cell cannot be in, so bestOf never picks them over a reachable one.
constexpr float kNone = -std::numeric_limits<float>::infinity();
enum State : std::uint8_t { kBoth = 0, kFirst = 1, kSecond = 2 };

// Best of three with ties to the earlier state.
inline std::uint8_t bestOf(float m, float x, float y, float &value) {
    std::uint8_t s = kBoth;
    value = m;
    if (x > value) {
        value = x;
        s = kFirst;
    }
    if (y > value) {
        value = y;
        s = kSecond;
    }
    return s;
}

} // namespace

// M, X and Y are the best scores ending in a both, firstOnly or secondOnly step. Only two rows of
// each are kept, while the trace table keeps every cell for the traceback. rowScores holds row i -
// 1 in full: its run is copied in before the row and zeroed after it.
std::vector<PathStep> bestPath(const ColumnScores &scores, float gapOpen, float gapExtend, double &score) {
    const int width1 = scores.width1, width2 = scores.width2;
    const auto W = static_cast<std::size_t>(width2) + 1;
    std::vector<float> rowScores(static_cast<std::size_t>(width2), 0.0f); // row i - 1 in full
    // Gaps at the ends of a side are free.
    auto openAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapOpen; };
    auto extAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapExtend; };

    std::vector<float> M(W), X(W), Y(W), pM(W), pX(W), pY(W);
    // trace: bits 0-1 the state before a both-step, 2-3 before a firstOnly step, 4-5 before a secondOnly step
    std::vector<std::uint8_t> trace((static_cast<std::size_t>(width1) + 1) * W, 0);
    for (int i = 0; i <= width1; ++i) {
        if (i > 0) {
            const auto I = static_cast<std::size_t>(i - 1);
            // Copies the run to its own columns; the rest of rowScores is already zero from the
            // previous row's clean-up.
            std::copy(scores.values.begin() + static_cast<std::ptrdiff_t>(scores.start[I]),
                      scores.values.begin() + static_cast<std::ptrdiff_t>(scores.start[I + 1]),
                      rowScores.begin() + scores.first[I]);
        }
        for (int j = 0; j <= width2; ++j) {
            std::uint8_t t = 0;
            float m = kNone, x = kNone, y = kNone;
            // Only the origin is reachable at (0, 0), and only in state M.
            if (i == 0 && j == 0) {
                m = 0.0f;
            } else {
                if (i > 0 && j > 0) {
                    float best;
                    // A both step adds the score of columns i - 1 and j - 1 to the best state of
                    // the diagonal cell.
                    const std::uint8_t s = bestOf(pM[j - 1], pX[j - 1], pY[j - 1], best);
                    m = best + rowScores[static_cast<std::size_t>(j - 1)];
                    t |= s;
                }
                if (i > 0) {
                    const float o = openAt(j, width2), e = extAt(j, width2);
                    float best;
                    // Comes from the row above: staying in X pays the extension, while coming from
                    // M or Y opens a new gap.
                    const std::uint8_t s = bestOf(pM[j] - o, pX[j] - e, pY[j] - o, best);
                    x = best;
                    t |= static_cast<std::uint8_t>(s << 2);
                }
                if (j > 0) {
                    const float o = openAt(i, width1), e = extAt(i, width1);
                    float best;
                    // Comes from the left in the current row, with Y as the staying state.
                    const std::uint8_t s = bestOf(M[j - 1] - o, X[j - 1] - o, Y[j - 1] - e, best);
                    y = best;
                    t |= static_cast<std::uint8_t>(s << 4);
                }
            }
            M[j] = m;
            X[j] = x;
            Y[j] = y;
            trace[static_cast<std::size_t>(i) * W + static_cast<std::size_t>(j)] = t;
        }
        if (i > 0) {
            const auto I = static_cast<std::size_t>(i - 1);
            // Zeroes exactly the run just copied, so the next row starts from an all-zero buffer.
            std::fill_n(rowScores.begin() + scores.first[I], scores.start[I + 1] - scores.start[I], 0.0f);
        }
        // After the last swap, pM, pX and pY hold row width1.
        std::swap(M, pM);
        std::swap(X, pX);
        std::swap(Y, pY);
    }
    float best;
    std::uint8_t state = bestOf(pM[static_cast<std::size_t>(width2)], pX[static_cast<std::size_t>(width2)],
                                pY[static_cast<std::size_t>(width2)], best);
    score = best;
    std::vector<PathStep> path;
    int i = width1, j = width2;
    // Each cell's trace gives the state before the step that entered it in the current state. That
    // step's kind also says whether i, j or both go back.
    while (i > 0 || j > 0) {
        const std::uint8_t t = trace[static_cast<std::size_t>(i) * W + static_cast<std::size_t>(j)];
        if (state == kBoth) {
            path.push_back(PathStep::both);
            state = t & 3;
            --i;
            --j;
        } else if (state == kFirst) {
            path.push_back(PathStep::firstOnly);
            state = (t >> 2) & 3;
            --i;
        } else {
            path.push_back(PathStep::secondOnly);
            state = (t >> 4) & 3;
            --j;
        }
    }
    // Built from the end backwards, so it is reversed into start-to-end order.
    std::reverse(path.begin(), path.end());
    return path;
}

double pathScore(const ColumnScores &scores, float gapOpen, float gapExtend, const std::vector<PathStep> &path) {
    const int width1 = scores.width1, width2 = scores.width2;
    auto openAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapOpen; };
    auto extAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapExtend; };
    // Summed in float, step by step, as bestPath does, so that equal paths score equally.
    float score = 0.0f;
    // Starting as both makes a leading gap pay the open cost, which openAt makes 0 at position 0.
    PathStep last = PathStep::both;
    int i = 0, j = 0;
    for (PathStep step : path) {
        if (step == PathStep::both) {
            // The both step scores columns i and j before they advance, as bestPath adds
            // rowScores[j - 1] at cell (i, j).
            score += scores.at(i, j);
            ++i;
            ++j;
        } else if (step == PathStep::firstOnly) {
            // A firstOnly step after a secondOnly one pays the open cost, as the Y-to-X move does
            // in bestPath.
            score -= last == PathStep::firstOnly ? extAt(j, width2) : openAt(j, width2);
            ++i;
        } else {
            score -= last == PathStep::secondOnly ? extAt(i, width1) : openAt(i, width1);
            ++j;
        }
        last = step;
    }
    return score;
}

// --- progressive alignment and refinement ---

namespace {

// Keeps the columns where any member has a residue, dropping columns that are gaps in the whole
// side. All members' rows must have the width of the first member's row.
ProfileSide sideOf(const std::vector<std::vector<int>> &rows, const std::vector<int> &members) {
    ProfileSide side;
    side.members = members;
    if (members.empty())
        return side;
    // Only the columns where the side has a residue.
    const std::size_t width = rows[static_cast<std::size_t>(members[0])].size();
    std::vector<bool> keep(width, false);
    for (int m : members)
        for (std::size_t c = 0; c < width; ++c)
            if (rows[static_cast<std::size_t>(m)][c] >= 0)
                keep[c] = true;
    for (int m : members) {
        std::vector<int> row;
        for (std::size_t c = 0; c < width; ++c)
            if (keep[c])
                row.push_back(rows[static_cast<std::size_t>(m)][c]);
        side.rows.push_back(std::move(row));
    }
    return side;
}

// Rebuilds each member's row to the path's length. A side's column is consumed on both steps and
// on its own gap-free step, and -1 is written elsewhere. Rows of sequences in neither side are
// left as they were.
void applyPath(std::vector<std::vector<int>> &rows, const ProfileSide &a, const ProfileSide &b,
               const std::vector<PathStep> &path) {
    for (int side = 0; side < 2; ++side) {
        const ProfileSide &s = side == 0 ? a : b;
        for (std::size_t r = 0; r < s.members.size(); ++r) {
            std::vector<int> row;
            row.reserve(path.size());
            std::size_t c = 0;
            for (PathStep step : path) {
                const bool has = step == PathStep::both || (side == 0 ? step == PathStep::firstOnly : step == PathStep::secondOnly);
                row.push_back(has ? s.rows[r][c++] : -1);
            }
            rows[static_cast<std::size_t>(s.members[r])] = std::move(row);
        }
    }
}

// Half-open: range {3, 6} gives 3, 4, 5.
std::vector<int> rangeMembers(std::pair<int, int> range) {
    std::vector<int> m;
    for (int k = range.first; k < range.second; ++k)
        m.push_back(k);
    return m;
}

} // namespace

std::vector<std::vector<int>> progressiveAlignment(Engine &engine, LibraryScorer &scorer, const JoinTree &tree,
                                                   const std::vector<std::pair<int, int>> &ranges) {
    // A tree of n leaves has n - 1 joins.
    const int n = static_cast<int>(tree.children.size()) + 1;
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(n));
    // Row k starts as the k-th sequence of the library, all residues.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < scorer.library().length(k); ++i)
            rows[static_cast<std::size_t>(k)].push_back(i);
    const AccurateSettings &settings = scorer.settings();
    ColumnScores scores;
    for (int step = 0; step < n - 1; ++step) {
        const auto [left, right] = tree.children[static_cast<std::size_t>(step)];
        // ranges is indexed by node number, and each range is a half-open span of row numbers.
        auto first = ranges[static_cast<std::size_t>(left)], second = ranges[static_cast<std::size_t>(right)];
        // The side with the lower first row becomes side a, whichever child came first in the
        // join.
        if (first.first > second.first)
            std::swap(first, second);
        const ProfileSide a = sideOf(rows, rangeMembers(first));
        const ProfileSide b = sideOf(rows, rangeMembers(second));
        scorer.columnScores(a, b, scores);
        double score = 0;
        const auto path = bestPath(scores, settings.gapOpen, settings.gapExtend, score);
        applyPath(rows, a, b, path);
        engine.showStatus("Accurate: profile step %d of %d", step + 1, n - 1);
    }
    return rows;
}

int refineAlignment(Engine &engine, LibraryScorer &scorer, const JoinTree &tree,
                    const std::vector<std::pair<int, int>> &ranges, std::vector<std::vector<int>> &rows) {
    const int n = static_cast<int>(tree.children.size()) + 1;
    const AccurateSettings &settings = scorer.settings();
    // The limit is the work done so far plus that work times the factor: 1e6 steps with factor 2
    // gives 3e6.
    const std::uint64_t budget =
        scorer.work() + static_cast<std::uint64_t>(settings.refinementWorkFactor * static_cast<double>(scorer.work()));
    int improved = 0;
    ColumnScores scores;
    // The root's two children give the same split; the second is left out.
    const int rootSecond = n >= 2 ? tree.children.back().second : -1;
    for (int pass = 1; pass <= settings.refinementPasses; ++pass) {
        int passImproved = 0;
        bool outOfWork = false;
        // Starts below the root, whose range would leave no rest, and goes down to the leaves, so
        // single rows are re-aligned too.
        for (int node = 2 * n - 3; node >= 0 && !outOfWork; --node) {
            if (node == rootSecond)
                continue;
            const auto range = ranges[static_cast<std::size_t>(node)];
            std::vector<int> rest;
            for (int k = 0; k < n; ++k)
                if (k < range.first || k >= range.second)
                    rest.push_back(k);
            if (rest.empty())
                continue;
            const ProfileSide a = sideOf(rows, rest);
            const ProfileSide b = sideOf(rows, rangeMembers(range));
            // The present alignment of the two sides, as a path.
            std::vector<PathStep> present;
            // All rows have one width here, since progressiveAlignment's last join writes every
            // row along one path.
            const std::size_t width = rows[0].size();
            for (std::size_t c = 0; c < width; ++c) {
                bool inA = false, inB = false;
                // Stops once both sides are seen. Columns that are gaps in every row add no step,
                // matching the columns that sideOf drops.
                for (int k = 0; k < n && !(inA && inB); ++k)
                    if (rows[static_cast<std::size_t>(k)][c] >= 0)
                        (k >= range.first && k < range.second ? inB : inA) = true;
                if (inA && inB)
                    present.push_back(PathStep::both);
                else if (inA)
                    present.push_back(PathStep::firstOnly);
                else if (inB)
                    present.push_back(PathStep::secondOnly);
            }
            scorer.columnScores(a, b, scores);
            // Scored with the same column scores as the new path, so the two values compare
            // directly.
            const double before = pathScore(scores, settings.gapOpen, settings.gapExtend, present);
            double after = 0;
            const auto path = bestPath(scores, settings.gapOpen, settings.gapExtend, after);
            // Must beat the present path by a relative margin: with before 5000 the gain must
            // exceed 0.5, so an equal path found by float noise is not applied.
            if (after > before + 1e-4 * std::max(1.0, std::abs(before))) {
                applyPath(rows, a, b, path);
                ++passImproved;
            }
            // Checked after each node, so the node that crosses the limit still finishes.
            outOfWork = scorer.work() > budget;
        }
        improved += passImproved;
        engine.showStatus("Accurate: refinement pass %d, %d splits improved", pass, passImproved);
        // A pass with no improvement leaves rows unchanged, so another pass would find the same
        // paths.
        if (passImproved == 0 || outOfWork)
            break;
    }
    return improved;
}

} // namespace basepad::align
