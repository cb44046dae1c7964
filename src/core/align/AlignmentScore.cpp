#include "core/align/AlignmentScore.h"

#include <algorithm>
#include <array>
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
    // Each row once: its codes, with gaps (and the places past its end) as a code whose scores are 0; a
    // pair is then one pass of lookups and one of comparisons, with no branches.
    constexpr int kGap = 32;
    std::array<std::array<int, 33>, 33> scores{};
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 32; ++y)
            scores[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = table[x][y];
    int width = 1;
    for (int i = 1; i <= n; ++i)
        width = std::max(width, engine.sequences.lengths[i] + 1);
    std::vector<std::vector<unsigned char>> codes(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        const auto &row = engine.sequences.residues[i];
        auto &c = codes[static_cast<std::size_t>(i)];
        c.assign(static_cast<std::size_t>(width), kGap);
        for (int k = 1; k < width; ++k)
            if (k < static_cast<int>(row.size()) && !isGapCode(row[k], maxCode))
                c[static_cast<std::size_t>(k)] = static_cast<unsigned char>(row[k]);
    }
    auto pairPart = [&](int i, int j) {
        const unsigned char *a = codes[static_cast<std::size_t>(i)].data(),
                            *b = codes[static_cast<std::size_t>(j)].data();
        const int upTo = std::min(engine.sequences.lengths[i], engine.sequences.lengths[j]);
        long long sum = 0;
        for (int k = 1; k < upTo; ++k)
            sum += scores[a[k]][b[k]];
        // As countGapOpenings, which reads the rows themselves: q and r are the runs of gaps just before.
        int openings = 0, q = 0, r = 0;
        for (int k = 1, L = engine.sequences.lengths[i]; k < L; ++k) {
            const bool g1 = a[k] == kGap, g2 = b[k] == kGap;
            openings += (g1 && !g2 && q <= r) + (g2 && !g1 && q >= r);
            q = g1 ? q + 1 : 0;
            r = g2 ? r + 1 : 0;
        }
        return PairPart{sum, openings};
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
