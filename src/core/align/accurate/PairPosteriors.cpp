#include "core/align/accurate/PairPosteriors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/align/ScoreMatrices.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace basepad::align {

namespace {

// Far from the best paths the scaled values fall below float's normal range, where the processor
// slows down many times over; they are as good as zero, so they are flushed to zero while a pair
// is computed.
class FlushTinyToZero {
public:
#if defined(__x86_64__)
    FlushTinyToZero() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040u); }
    ~FlushTinyToZero() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

// The forward values wait in 16 bits (a float's sign, exponent and top 7 mantissa bits, rounded): the
// probabilities are kept in whole percent, far coarser than that, and the table of a long pair halves.
inline std::uint16_t toHalfFloat(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<std::uint16_t>((bits + 0x7fffu + ((bits >> 16) & 1u)) >> 16);
}

inline float fromHalfFloat(std::uint16_t h) {
    const std::uint32_t bits = static_cast<std::uint32_t>(h) << 16;
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

PairModel pairModelFor(bool isDna) {
    PairModel model;
    for (auto &row : model.matchOdds)
        row.fill(1.0f);
    if (isDna) {
        // Bases by residue code (A, C, G, T, U; T and U are one base). About 70% identity in a match:
        // odds 0.7 / 4 against 1 / 16 for the same base, 0.3 / 12 against 1 / 16 for another.
        const int bases[] = {0, 2, 6, 17, 18};
        auto base = [](int code) { return code == 18 ? 17 : code; };
        for (int x : bases)
            for (int y : bases)
                model.matchOdds[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                    base(x) == base(y) ? 2.8f : 0.4f;
        model.gapOpen = 0.02f;
        model.gapExtend = 0.8f;
        // Nucleic-acid families (measured on RNA families) align better with their ends held together.
        model.freeEndGaps = false;
        return model;
    }
    // The 62 matrix doubled holds log-odds in quarter bits.
    ScoreTable table{};
    int average = 0;
    expandMatrix(builtinMatrix("blosum62x2").values, matrixIndexFor(protMatrixOrder), table, true, 1, average);
    const double lambda = std::log(2.0) / 4.0;
    for (int x = 0; x <= kMaxResidueCode; ++x)
        for (int y = 0; y <= kMaxResidueCode; ++y)
            model.matchOdds[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
                static_cast<float>(std::exp(lambda * table[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]));
    // Short and long gaps apart (measured on the protein reference sets: higher TC on the divergent and
    // long-insertion sets, where one gap kind either splits long gaps or scatters short ones).
    model.gapOpen = 0.015f;
    model.gapExtend = 0.7f;
    model.longGapOpen = 0.006f;
    model.longGapExtend = 0.92f;
    return model;
}

std::vector<MatchProbability> PairPosteriors::compute(const std::vector<signed char> &a,
                                                      const std::vector<signed char> &b, float minimum,
                                                      double &expectedMatches) {
    expectedMatches = 0;
    const FlushTinyToZero flush;
    std::vector<MatchProbability> out;
    const int n1 = static_cast<int>(a.size()), n2 = static_cast<int>(b.size());
    if (n1 == 0 || n2 == 0)
        return out;
    const auto W = static_cast<std::size_t>(n2) + 1;
    // Two kinds of gap state for each sequence: short gaps (open, stay) and long ones (open2, stay2).
    const float open = model_.gapOpen, stay = model_.gapExtend;
    const float open2 = model_.longGapOpen, stay2 = model_.longGapExtend;
    const float mm = 1.0f - 2.0f * open - 2.0f * open2, gm = 1.0f - stay, gm2 = 1.0f - stay2;
    const bool two = open2 > 0.0f;
    // Codes of b folded into the table, and the odds row of a residue of a.
    std::vector<unsigned char> codesB(b.size());
    for (std::size_t j = 0; j < b.size(); ++j)
        codesB[j] = static_cast<unsigned char>(b[j]) & 31;
    auto oddsRow = [&](int i) { // 1-based residue of a
        return model_.matchOdds[static_cast<unsigned char>(a[static_cast<std::size_t>(i - 1)]) & 31].data();
    };

    // Forward: every path from the start to cell (i, j), by the state it is in; rows scaled to keep
    // floats in range, the scale kept as a logarithm.
    forward_.assign((static_cast<std::size_t>(n1) + 1) * W, 0);
    lastColumn_.assign(static_cast<std::size_t>(n1) + 1, 0.0f);
    rowLogScale_.assign(static_cast<std::size_t>(n1) + 1, 0.0);
    std::vector<float> pM(W, 0.0f), pX(W, 0.0f), pY(W, 0.0f), cM(W), cX(W), cY(W), rowOdds(W, 0.0f);
    std::vector<float> pX2(W, 0.0f), pY2(W, 0.0f), cX2(W), cY2(W);
    const bool freeEnds = model_.freeEndGaps;
    // Without free ends every path starts in the match state at (0, 0); with them a path may start
    // its first match after any residues of either sequence, each start worth 1.
    if (!freeEnds) {
        pM[0] = 1.0f;
        for (std::size_t j = 1; j < W; ++j) {
            pY[j] = open * pM[j - 1] + stay * pY[j - 1];
            pY2[j] = open2 * pM[j - 1] + stay2 * pY2[j - 1];
        }
    }
    for (std::size_t j = 0; j < W; ++j)
        forward_[j] = toHalfFloat(pM[j]);
    for (int i = 1; i <= n1; ++i) {
        cM[0] = 0.0f;
        cY[0] = 0.0f;
        cY2[0] = 0.0f;
        cX[0] = freeEnds ? 0.0f : open * pM[0] + stay * pX[0];
        cX2[0] = freeEnds ? 0.0f : open2 * pM[0] + stay2 * pX2[0];
        // Match and first-sequence gap cells read only the row above; the second-sequence gap chain
        // runs along the row after them.
        const float *odds = oddsRow(i);
        const unsigned char *codes = codesB.data() - 1;
        for (int j = 1; j <= n2; ++j)
            rowOdds[static_cast<std::size_t>(j)] = odds[codes[j]];
        const float *ro = rowOdds.data();
        float *m = cM.data(), *x = cX.data(), *y = cY.data(), *x2 = cX2.data(), *y2 = cY2.data();
        const float *qm = pM.data(), *qx = pX.data(), *qy = pY.data(), *qx2 = pX2.data(), *qy2 = pY2.data();
        for (int j = 1; j <= n2; ++j) {
            m[j] = ro[j] * (mm * qm[j - 1] + gm * (qx[j - 1] + qy[j - 1]) + gm2 * (qx2[j - 1] + qy2[j - 1]));
            x[j] = open * qm[j] + stay * qx[j];
            x2[j] = open2 * qm[j] + stay2 * qx2[j];
        }
        if (freeEnds) {
            // A start after residues of one sequence only, in the units of the row above.
            const auto start = static_cast<float>(std::exp(-rowLogScale_[static_cast<std::size_t>(i - 1)]));
            for (int j = 1; j <= (i == 1 ? n2 : 1); ++j)
                m[j] += ro[j] * start;
        }
        float top = x[0] + x2[0];
        for (int j = 1; j <= n2; ++j) {
            y[j] = open * m[j - 1] + stay * y[j - 1];
            y2[j] = open2 * m[j - 1] + stay2 * y2[j - 1];
            top = std::max(top, m[j] + x[j] + y[j] + x2[j] + y2[j]);
        }
        double logScale = rowLogScale_[static_cast<std::size_t>(i - 1)];
        if (top > 0.0f) {
            const float inv = 1.0f / top;
            for (std::size_t j = 0; j < W; ++j) {
                cM[j] *= inv;
                cX[j] *= inv;
                cY[j] *= inv;
                cX2[j] *= inv;
                cY2[j] *= inv;
            }
            logScale += std::log(static_cast<double>(top));
        }
        rowLogScale_[static_cast<std::size_t>(i)] = logScale;
        std::transform(cM.begin(), cM.end(),
                       forward_.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(i) * W), toHalfFloat);
        lastColumn_[static_cast<std::size_t>(i)] = cM[W - 1];
        std::swap(pM, cM);
        std::swap(pX, cX);
        std::swap(pY, cY);
        std::swap(pX2, cX2);
        std::swap(pY2, cY2);
    }
    double logTotal = 0;
    if (freeEnds) {
        // Paths end with a match in the last row or the last column.
        std::vector<std::pair<double, double>> ends; // value, log scale
        for (int i = 1; i <= n1; ++i)
            ends.emplace_back(lastColumn_[static_cast<std::size_t>(i)], rowLogScale_[static_cast<std::size_t>(i)]);
        for (int j = 1; j < n2; ++j)
            ends.emplace_back(pM[static_cast<std::size_t>(j)], rowLogScale_[static_cast<std::size_t>(n1)]);
        double top = -std::numeric_limits<double>::infinity(), sum = 0;
        for (auto [v, l] : ends)
            if (v > 0)
                top = std::max(top, l);
        for (auto [v, l] : ends)
            if (v > 0)
                sum += v * std::exp(l - top);
        if (!(sum > 0.0))
            return out;
        logTotal = std::log(sum) + top;
    } else {
        const double endValue = static_cast<double>(pM[W - 1]) + pX[W - 1] + pY[W - 1] + pX2[W - 1] + pY2[W - 1];
        if (!(endValue > 0.0))
            return out;
        logTotal = std::log(endValue) + rowLogScale_[static_cast<std::size_t>(n1)];
    }

    // Backward: every path from cell (i, j) in each state to the end; the match probability of (i, j)
    // is the forward match value times the backward one over the total.
    std::vector<float> nM(W), nX(W), nY(W), bM(W), bX(W), bY(W), nX2(W), nY2(W), bX2(W), bY2(W);
    // Row n1: only second-sequence gaps remain.
    nM[W - 1] = nX[W - 1] = nY[W - 1] = nX2[W - 1] = nY2[W - 1] = 1.0f;
    for (int j = n2 - 1; j >= 0; --j) {
        const auto J = static_cast<std::size_t>(j);
        nM[J] = freeEnds ? 1.0f : open * nY[J + 1] + open2 * nY2[J + 1];
        nX[J] = nX2[J] = 0.0f;
        nY[J] = freeEnds ? 0.0f : stay * nY[J + 1];
        nY2[J] = freeEnds ? 0.0f : stay2 * nY2[J + 1];
    }
    if (freeEnds)
        nX[W - 1] = nY[W - 1] = nX2[W - 1] = nY2[W - 1] = 0.0f;
    double logBack = 0.0;
    std::vector<MatchProbability> reversed;
    auto emitRow = [&](int i, const std::vector<float> &rowM, double rowLog) {
        const double factor = std::exp(rowLogScale_[static_cast<std::size_t>(i)] + rowLog - logTotal);
        const std::uint16_t *f = forward_.data() + static_cast<std::size_t>(i) * W;
        for (int j = n2; j >= 1; --j) {
            const double p = static_cast<double>(fromHalfFloat(f[j])) * rowM[static_cast<std::size_t>(j)] * factor;
            expectedMatches += p;
            if (p >= minimum)
                reversed.push_back({i - 1, j - 1, static_cast<float>(std::min(p, 1.0))});
        }
    };
    emitRow(n1, nM, logBack);
    for (int i = n1 - 1; i >= 1; --i) {
        float top = 0.0f;
        if (freeEnds) {
            // A match in the last column ends the path; its value in the units of the row below.
            bM[W - 1] = static_cast<float>(std::exp(-logBack));
            bX[W - 1] = bX2[W - 1] = 0.0f;
        } else {
            bM[W - 1] = open * nX[W - 1] + open2 * nX2[W - 1];
            bX[W - 1] = stay * nX[W - 1];
            bX2[W - 1] = stay2 * nX2[W - 1];
        }
        bY[W - 1] = bY2[W - 1] = 0.0f;
        top = bM[W - 1] + bX[W - 1] + (two ? bX2[W - 1] : 0.0f);
        const float *odds = oddsRow(i + 1);
        const unsigned char *codes = codesB.data();
        // matchNext[j]: on to the match of (i + 1, j + 1); the gap chain of the row runs right to left.
        for (int j = 0; j < n2; ++j)
            rowOdds[static_cast<std::size_t>(j)] = odds[codes[j]] * nM[static_cast<std::size_t>(j) + 1];
        const float *m1 = rowOdds.data();
        for (int j = n2 - 1; j >= 0; --j) {
            const auto J = static_cast<std::size_t>(j);
            bY[J] = gm * m1[J] + stay * bY[J + 1];
            bY2[J] = gm2 * m1[J] + stay2 * bY2[J + 1];
        }
        for (int j = 0; j < n2; ++j) {
            const auto J = static_cast<std::size_t>(j);
            bM[J] = mm * m1[J] + open * (nX[J] + bY[J + 1]) + open2 * (nX2[J] + bY2[J + 1]);
            bX[J] = gm * m1[J] + stay * nX[J];
            bX2[J] = gm2 * m1[J] + stay2 * nX2[J];
            top = std::max(top, bM[J] + bX[J] + bY[J] + (two ? bX2[J] + bY2[J] : 0.0f));
        }
        if (top > 0.0f) {
            const float inv = 1.0f / top;
            for (std::size_t j = 0; j < W; ++j) {
                bM[j] *= inv;
                bX[j] *= inv;
                bY[j] *= inv;
                bX2[j] *= inv;
                bY2[j] *= inv;
            }
            logBack += std::log(static_cast<double>(top));
        }
        emitRow(i, bM, logBack);
        std::swap(nM, bM);
        std::swap(nX, bX);
        std::swap(nY, bY);
        std::swap(nX2, bX2);
        std::swap(nY2, bY2);
    }
    out.assign(reversed.rbegin(), reversed.rend());
    return out;
}

double expectedAccuracy(const std::vector<MatchProbability> &pairs, int lengthB) {
    // Best sums ending at each j over the rows done, as prefix maxima in a Fenwick tree (index j + 1).
    const auto L = static_cast<std::size_t>(std::max(0, lengthB));
    std::vector<double> tree(L + 1, 0.0);
    auto bestBefore = [&](std::size_t j) {
        double v = 0;
        for (std::size_t at = j; at > 0; at &= at - 1)
            v = std::max(v, tree[at]);
        return v;
    };
    std::vector<double> value;
    double best = 0;
    for (std::size_t from = 0; from < pairs.size();) {
        // One row at a time: all its pairs read the earlier rows before any of them is filed.
        std::size_t to = from;
        value.clear();
        for (; to < pairs.size() && pairs[to].i == pairs[from].i; ++to)
            value.push_back(bestBefore(static_cast<std::size_t>(pairs[to].j)) + pairs[to].p);
        for (std::size_t k = from; k < to; ++k) {
            const double v = value[k - from];
            best = std::max(best, v);
            for (auto at = static_cast<std::size_t>(pairs[k].j) + 1; at <= L; at += at & (~at + 1))
                tree[at] = std::max(tree[at], v);
        }
        from = to;
    }
    return best;
}

} // namespace basepad::align
