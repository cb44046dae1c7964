#include "core/align/AlignmentScore.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "core/align/PairwiseDistances.h"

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
    // Each pair's residue sum and gap openings are found in parallel, a block of rows at a time; the
    // running score then takes them in pair order, exactly as one loop would (the double step truncates
    // the running total, so the order of pairs is kept). 64-bit: long, similar rows overflow a 32-bit sum.
    struct PairPart {
        long long residues;
        int openings;
    };
    const int n = engine.sequences.count;
    const int maxCode = engine.tables.maxResidueCode;
    auto pairPart = [&](int i, int j) {
        const auto &a = engine.sequences.residues[i];
        const auto &b = engine.sequences.residues[j];
        const int upTo = std::min(engine.sequences.lengths[i], engine.sequences.lengths[j]);
        long long sum = 0;
        for (int k = 1; k < upTo; ++k) {
            const int x = a[k], y = b[k];
            if (!isGapCode(x, maxCode) && !isGapCode(y, maxCode))
                sum += table[x][y];
        }
        return PairPart{sum, countGapOpenings(engine, i, j, engine.sequences.lengths[i])};
    };
    constexpr int kBlockRows = 64;
    std::vector<std::vector<PairPart>> parts(kBlockRows);
    long long score = 0;
    for (int block = 2; block <= n; block += kBlockRows) {
        const int blockEnd = std::min(n + 1, block + kBlockRows);
        std::atomic<int> nextRow{block};
        auto work = [&] {
            for (int i = nextRow.fetch_add(1); i < blockEnd; i = nextRow.fetch_add(1)) {
                auto &row = parts[static_cast<std::size_t>(i - block)];
                row.resize(static_cast<std::size_t>(i));
                for (int j = 1; j < i; ++j)
                    row[static_cast<std::size_t>(j)] = pairPart(i, j);
            }
        };
        runOnPairwiseThreads(static_cast<std::size_t>(blockEnd - block), work);
        for (int i = block; i < blockEnd; ++i)
            for (int j = 1; j < i; ++j) {
                const PairPart &p = parts[static_cast<std::size_t>(i - block)][static_cast<std::size_t>(j)];
                score += p.residues;
                score = static_cast<long long>(static_cast<double>(score) - 100.0 * engine.penalties.gapOpen * p.openings);
            }
    }
    score /= 100;
    engine.showStatus("Alignment Score %lld", score);
    return score;
}

} // namespace basepad::align
