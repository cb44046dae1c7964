#include "core/align/accurate/LibraryProfiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/align/Engine.h"

namespace basepad::align {

LibraryScorer::LibraryScorer(const ConsistencyLibrary &library, const AccurateSettings &settings)
    : library_(library), settings_(settings) {}

namespace {

/// The column of every residue of each row of a side, rows one after another.
void residueColumns(const ProfileSide &side, std::vector<int> &columns, std::vector<std::size_t> &rowStart) {
    columns.clear();
    rowStart.clear();
    for (const auto &row : side.rows) {
        rowStart.push_back(columns.size());
        for (std::size_t c = 0; c < row.size(); ++c)
            if (row[c] >= 0) {
                const auto at = rowStart.back() + static_cast<std::size_t>(row[c]);
                if (columns.size() <= at)
                    columns.resize(at + 1, -1);
                columns[at] = static_cast<int>(c);
            }
    }
}

} // namespace

void LibraryScorer::columnScores(const ProfileSide &a, const ProfileSide &b, std::vector<float> &scores) {
    const int widthA = a.width(), widthB = b.width();
    scores.assign(static_cast<std::size_t>(widthA) * static_cast<std::size_t>(widthB), 0.0f);
    if (a.members.empty() || b.members.empty() || widthA == 0 || widthB == 0)
        return;
    residueColumns(a, columnsA_, rowStartA_);
    residueColumns(b, columnsB_, rowStartB_);
    const auto W = static_cast<std::size_t>(widthB);
    float *out = scores.data();
    // Residue pairs of the two sides themselves.
    for (std::size_t r = 0; r < a.members.size(); ++r) {
        const int *colA = columnsA_.data() + rowStartA_[r];
        for (std::size_t s = 0; s < b.members.size(); ++s) {
            const int *colB = columnsB_.data() + rowStartB_[s];
            library_.forEachMatch(a.members[r], b.members[s], [&](int i, int j, int w) {
                out[static_cast<std::size_t>(colA[i]) * W + static_cast<std::size_t>(colB[j])] += static_cast<float>(w);
            });
        }
    }
    std::uint64_t steps = 0;
    if (settings_.extendLibrary) {
        // Third-sequence evidence, one third sequence z at a time: x[i] ~ z[k] and z[k] ~ y[j] support
        // x[i] ~ y[j] by the weaker of the two.
        auto gather = [&](int z, const ProfileSide &side, const std::vector<int> &columns,
                          const std::vector<std::size_t> &rowStart, std::vector<Partner> &partners) {
            partners.clear();
            for (std::size_t r = 0; r < side.members.size(); ++r) {
                if (side.members[r] == z)
                    continue;
                const int *col = columns.data() + rowStart[r];
                library_.forEachMatch(z, side.members[r], [&](int k, int i, int w) { partners.push_back({k, col[i], w}); });
            }
        };
        for (int z = 0; z < library_.sequenceCount(); ++z) {
            gather(z, a, columnsA_, rowStartA_, partnersA_);
            steps += partnersA_.size();
            if (partnersA_.empty())
                continue;
            gather(z, b, columnsB_, rowStartB_, partnersB_);
            if (partnersB_.empty())
                continue;
            // Side b's partners grouped by z's residue.
            const auto L = static_cast<std::size_t>(library_.length(z));
            bucketStart_.assign(L + 2, 0);
            for (const Partner &p : partnersB_)
                ++bucketStart_[static_cast<std::size_t>(p.k) + 2];
            for (std::size_t k = 2; k < bucketStart_.size(); ++k)
                bucketStart_[k] += bucketStart_[k - 1];
            bucketed_.resize(partnersB_.size());
            for (const Partner &p : partnersB_)
                bucketed_[static_cast<std::size_t>(bucketStart_[static_cast<std::size_t>(p.k) + 1]++)] = {p.column, p.weight};
            for (const Partner &p : partnersA_) {
                float *row = out + static_cast<std::size_t>(p.column) * W;
                const auto *f = bucketed_.data() + bucketStart_[static_cast<std::size_t>(p.k)];
                const auto *fEnd = bucketed_.data() + bucketStart_[static_cast<std::size_t>(p.k) + 1];
                steps += static_cast<std::uint64_t>(fEnd - f);
                for (; f != fEnd; ++f)
                    row[f->first] += static_cast<float>(std::min(p.weight, f->second));
            }
        }
    }
    work_ += steps;
    const float scale = 1.0f / static_cast<float>(a.members.size() * b.members.size());
    for (float &s : scores)
        s *= scale;
}

// --- the path ---

namespace {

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

std::vector<PathStep> bestPath(const std::vector<float> &scores, int width1, int width2, float gapOpen,
                               float gapExtend, double &score) {
    const auto W = static_cast<std::size_t>(width2) + 1;
    // Gaps at the ends of a side are free.
    auto openAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapOpen; };
    auto extAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapExtend; };

    std::vector<float> M(W), X(W), Y(W), pM(W), pX(W), pY(W);
    // trace: bits 0-1 the state before a both-step, 2-3 before a firstOnly step, 4-5 before a secondOnly step
    std::vector<std::uint8_t> trace((static_cast<std::size_t>(width1) + 1) * W, 0);
    for (int i = 0; i <= width1; ++i) {
        for (int j = 0; j <= width2; ++j) {
            std::uint8_t t = 0;
            float m = kNone, x = kNone, y = kNone;
            if (i == 0 && j == 0) {
                m = 0.0f;
            } else {
                if (i > 0 && j > 0) {
                    float best;
                    const std::uint8_t s = bestOf(pM[j - 1], pX[j - 1], pY[j - 1], best);
                    m = best + scores[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(width2) +
                                      static_cast<std::size_t>(j - 1)];
                    t |= s;
                }
                if (i > 0) {
                    const float o = openAt(j, width2), e = extAt(j, width2);
                    float best;
                    const std::uint8_t s = bestOf(pM[j] - o, pX[j] - e, pY[j] - o, best);
                    x = best;
                    t |= static_cast<std::uint8_t>(s << 2);
                }
                if (j > 0) {
                    const float o = openAt(i, width1), e = extAt(i, width1);
                    float best;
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
    std::reverse(path.begin(), path.end());
    return path;
}

double pathScore(const std::vector<float> &scores, int width1, int width2, float gapOpen, float gapExtend,
                 const std::vector<PathStep> &path) {
    auto openAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapOpen; };
    auto extAt = [&](int pos, int width) { return pos == 0 || pos == width ? 0.0f : gapExtend; };
    // Summed in float, step by step, as bestPath does, so that equal paths score equally.
    float score = 0.0f;
    PathStep last = PathStep::both;
    int i = 0, j = 0;
    for (PathStep step : path) {
        if (step == PathStep::both) {
            score += scores[static_cast<std::size_t>(i) * static_cast<std::size_t>(width2) + static_cast<std::size_t>(j)];
            ++i;
            ++j;
        } else if (step == PathStep::firstOnly) {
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

std::vector<int> rangeMembers(std::pair<int, int> range) {
    std::vector<int> m;
    for (int k = range.first; k < range.second; ++k)
        m.push_back(k);
    return m;
}

} // namespace

std::vector<std::vector<int>> progressiveAlignment(Engine &engine, LibraryScorer &scorer, const JoinTree &tree,
                                                   const std::vector<std::pair<int, int>> &ranges) {
    const int n = static_cast<int>(tree.children.size()) + 1;
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(n));
    // Row k starts as the k-th sequence of the library, all residues.
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < scorer.library().length(k); ++i)
            rows[static_cast<std::size_t>(k)].push_back(i);
    const AccurateSettings &settings = scorer.settings();
    std::vector<float> scores;
    for (int step = 0; step < n - 1; ++step) {
        const auto [left, right] = tree.children[static_cast<std::size_t>(step)];
        auto first = ranges[static_cast<std::size_t>(left)], second = ranges[static_cast<std::size_t>(right)];
        if (first.first > second.first)
            std::swap(first, second);
        const ProfileSide a = sideOf(rows, rangeMembers(first));
        const ProfileSide b = sideOf(rows, rangeMembers(second));
        scorer.columnScores(a, b, scores);
        double score = 0;
        const auto path = bestPath(scores, a.width(), b.width(), settings.gapOpen, settings.gapExtend, score);
        applyPath(rows, a, b, path);
        engine.showStatus("Accurate: profile step %d of %d", step + 1, n - 1);
    }
    return rows;
}

int refineAlignment(Engine &engine, LibraryScorer &scorer, const JoinTree &tree,
                    const std::vector<std::pair<int, int>> &ranges, std::vector<std::vector<int>> &rows) {
    const int n = static_cast<int>(tree.children.size()) + 1;
    const AccurateSettings &settings = scorer.settings();
    const std::uint64_t budget =
        scorer.work() + static_cast<std::uint64_t>(settings.refinementWorkFactor * static_cast<double>(scorer.work()));
    int improved = 0;
    std::vector<float> scores;
    // The root's two children give the same split; the second is left out.
    const int rootSecond = n >= 2 ? tree.children.back().second : -1;
    for (int pass = 1; pass <= settings.refinementPasses; ++pass) {
        int passImproved = 0;
        bool outOfWork = false;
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
            const std::size_t width = rows[0].size();
            for (std::size_t c = 0; c < width; ++c) {
                bool inA = false, inB = false;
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
            const double before =
                pathScore(scores, a.width(), b.width(), settings.gapOpen, settings.gapExtend, present);
            double after = 0;
            const auto path = bestPath(scores, a.width(), b.width(), settings.gapOpen, settings.gapExtend, after);
            if (after > before + 1e-4 * std::max(1.0, std::abs(before))) {
                applyPath(rows, a, b, path);
                ++passImproved;
            }
            outOfWork = scorer.work() > budget;
        }
        improved += passImproved;
        engine.showStatus("Accurate: refinement pass %d, %d splits improved", pass, passImproved);
        if (passImproved == 0 || outOfWork)
            break;
    }
    return improved;
}

} // namespace basepad::align
