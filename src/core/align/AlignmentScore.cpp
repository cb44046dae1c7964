#include "core/align/AlignmentScore.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace basepad::align {

namespace {
bool isGapCode(int code, int maxResidueCode) { return code < 0 || code > maxResidueCode; }
} // namespace

int countGapOpenings(const Engine &engine, int s1, int s2, int L) {
    const auto &a = engine.sequences.residues[s1];
    const auto &b = engine.sequences.residues[s2];
    int q = 0, r = 0, openings = 0;
    for (int k = 1; k < L; ++k) {
        // Past a row's end counts as a gap, so rows of unequal length never read beyond their storage.
        const bool g1 = k >= static_cast<int>(a.size()) || isGapCode(a[k], engine.tables.maxResidueCode);
        const bool g2 = k >= static_cast<int>(b.size()) || isGapCode(b[k], engine.tables.maxResidueCode);
        if (g1 && !g2 && q <= r)
            ++openings;
        if (g2 && !g1 && q >= r)
            ++openings;
        q = g1 ? q + 1 : 0;
        r = g2 ? r + 1 : 0;
    }
    return openings;
}

long long alignmentScore(Engine &engine) {
    ScoreTable table{};
    int average = 0;
    try {
        const IndexTable &index = engine.tables.protMatrixIndex;
        if (expandMatrix(builtinMatrix("blosum45").values, index, table, true, 100, average) == 0)
            throw std::out_of_range("blosum45");
    } catch (const std::out_of_range &) {
        std::fputs("Error: matrix blosum30 not found\n", stdout);
        return 0;
    }
    // 64-bit: long, similar rows overflow a 32-bit sum.
    long long score = 0;
    const int maxCode = engine.tables.maxResidueCode;
    for (int i = 1; i <= engine.sequences.count; ++i) {
        const auto &a = engine.sequences.residues[i];
        for (int j = 1; j < i; ++j) {
            const auto &b = engine.sequences.residues[j];
            const int upTo = std::min(engine.sequences.lengths[i], engine.sequences.lengths[j]);
            for (int k = 1; k < upTo; ++k) {
                const int x = a[k], y = b[k];
                if (!isGapCode(x, maxCode) && !isGapCode(y, maxCode))
                    score += table[x][y];
            }
            const int g = countGapOpenings(engine, i, j, engine.sequences.lengths[i]);
            score = static_cast<long long>(static_cast<double>(score) - 100.0 * engine.penalties.gapOpen * g);
        }
    }
    score /= 100;
    engine.showStatus("Alignment Score %lld", score);
    return score;
}

} // namespace basepad::align
