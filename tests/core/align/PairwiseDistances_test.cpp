/*
 * Checks the pairwise stage from gap costs up: the default penalties and score table for each
 * sequence type, the identities and distance PairAligner reports, and that its linear-space path
 * scores as high as a full quadratic dynamic program over the same region. It also checks that the
 * whole stage gives the same distance matrix and status lines for any thread count and vector
 * width. Helpers turn letters into the engine's code layout and draw repeatable random or related
 * proteins from fixed seeds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "EngineTestSupport.h"
#include "core/align/PairwiseDistances.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

/// Residue codes at 1..length with the end marker after, as the engine holds a sequence.
std::vector<signed char> codes(std::string_view letters) {
    // Slot 0 is 0 and kEndMarker follows the last residue; each letter must appear in
    // residueAlphabet.
    std::vector<signed char> s{0};
    for (char c : letters)
        s.push_back(static_cast<signed char>(std::strchr(residueAlphabet, c) - residueAlphabet));
    s.push_back(kEndMarker);
    return s;
}

std::string fasta(const std::vector<std::string> &seqs) {
    std::string t;
    for (size_t i = 0; i < seqs.size(); ++i)
        t += ">s" + std::to_string(i + 1) + "\n" + seqs[i] + "\n";
    return t;
}

std::string randomProtein(int length, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (int i = 0; i < length; ++i)
        s += "ACDEFGHIKLMNPQRSTVWY"[rng() % 20];
    return s;
}

/// Related protein sequences: point mutations and short indels of one random ancestor.
std::vector<std::string> relatedProteins(int count, int length, unsigned seed) {
    const char *aa = "ACDEFGHIKLMNPQRSTVWY";
    std::mt19937 rng(seed);
    // seed + 1 keeps the ancestor's draws apart from the mutation stream, which uses seed.
    std::string ancestor = randomProtein(length, seed + 1);
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) {
        std::string s;
        for (char c : ancestor) {
            // For each ancestor residue: 10% substitute, 2% drop, 2% keep and insert one after,
            // 86% keep. Each descendant mutates on its own.
            auto r = rng() % 100;
            if (r < 10)
                s += aa[rng() % 20];
            else if (r < 12)
                continue;
            else if (r < 14)
                s += std::string(1, c) + aa[rng() % 20];
            else
                s += c;
        }
        out.push_back(s);
    }
    return out;
}

struct PairRun {
    PairResult result;
    std::vector<int> path;
};

PairRun alignLetters(Bench &b, std::string_view x, std::string_view y) {
    // Penalties are set on every call from the loaded sequences' type, so the Bench's FASTA
    // decides which defaults these letters are scored with.
    auto &e = b.engine;
    e.penalties.pwGapOpen = e.params.pwGapOpen.forType(e.sequences.isDna);
    e.penalties.pwGapExt = e.params.pwGapExt.forType(e.sequences.isDna);
    PairScoring s = setUpPairScoring(e);
    auto a = codes(x), c = codes(y);
    PairAligner aligner(s.pairTable, 2 * static_cast<int>(std::max(x.size(), y.size())));
    int la = static_cast<int>(x.size()), lc = static_cast<int>(y.size());
    PairRun run;
    run.result = aligner.align(a.data(), la, c.data(), lc, la, lc, pairGapPenalties(e, s, la, lc));
    // Path entries start at index 1; pathCount of them are kept.
    run.path.assign(aligner.path().begin() + 1, aligner.path().begin() + 1 + aligner.pathCount());
    return run;
}

/// Score of a path over the local region under affine costs; runs at either end of the region open free.
long pathScore(const ScoreTable &t, PairGapPenalties g, std::string_view x, std::string_view y, const PairRun &run) {
    // Walks the path from the region's start. 0 is one aligned pair; a nonzero entry is a gap run,
    // negative consuming the first sequence and positive the second, and neighbouring entries of
    // one sign join into one run. For example, {0, -2, 0} scores t + t - (gOpen + 2 gExt).
    auto a = codes(x), b = codes(y);
    long score = 0;
    int i = run.result.start1, j = run.result.start2;
    const auto &p = run.path;
    for (size_t k = 0; k < p.size(); ++k) {
        if (p[k] == 0) {
            score += t[a[i++]][b[j++]];
            continue;
        }
        int len = std::abs(p[k]);
        while (k + 1 < p.size() && p[k + 1] != 0 && (p[k + 1] > 0) == (p[k] > 0))
            len += std::abs(p[++k]);
        bool atEnd = k + 1 == p.size(), atStart = i == run.result.start1 && j == run.result.start2;
        score -= (atStart || atEnd ? 0 : g.gOpen) + static_cast<long>(len) * g.gExt;
        (p[k] > 0 ? j : i) += len;
    }
    // Every path must end exactly one past the region's end cell in both sequences.
    EXPECT_EQ(i, run.result.end1 + 1);
    EXPECT_EQ(j, run.result.end2 + 1);
    return score;
}

/// Best global score of the region by the full quadratic-memory recurrences, end gaps opening free.
long fullGlobalScore(const ScoreTable &t, PairGapPenalties g, std::string_view x, std::string_view y,
                     const PairResult &r) {
    auto a = codes(x), b = codes(y);
    // M and N are the region's lengths; the recurrences cover only a[start1..end1] and
    // b[start2..end2].
    int M = r.end1 - r.start1 + 1, N = r.end2 - r.start2 + 1;
    // Stands for minus infinity: far below any score, and small enough in size that subtracting
    // gap costs from it cannot overflow a long.
    const long NEG = -(1L << 40);
    std::vector<std::vector<long>> H(M + 1, std::vector<long>(N + 1, NEG)), E = H, F = H;
    H[0][0] = 0;
    // Leading gaps pay extension only, matching the free open at the start in pathScore.
    for (int i = 1; i <= M; ++i)
        H[i][0] = E[i][0] = -static_cast<long>(i) * g.gExt;
    for (int j = 1; j <= N; ++j)
        H[0][j] = F[0][j] = -static_cast<long>(j) * g.gExt;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j) {
            E[i][j] = std::max(E[i - 1][j] - g.gExt, H[i - 1][j] - g.gOpen - g.gExt);
            F[i][j] = std::max(F[i][j - 1] - g.gExt, H[i][j - 1] - g.gOpen - g.gExt);
            H[i][j] = std::max({H[i - 1][j - 1] + t[a[r.start1 + i - 1]][b[r.start2 + j - 1]], E[i][j], F[i][j]});
        }
    if (M == 0 || N == 0)
        return H[M][N];
    // A trailing gap gets its open cost back, since E and F charged it at the corner. With an
    // empty side there is no pair to end on, so the border value is returned.
    return std::max({H[M][N], E[M][N] + g.gOpen, F[M][N] + g.gOpen});
}

} // namespace

TEST(PairwiseGapPenalties, DefaultsPerSequenceType) {
    Bench dna;
    ASSERT_EQ(dna.load(">a\nACGTACGT\n>b\nACGTAC\n"), 2);
    dna.engine.penalties.pwGapOpen = 15.0f;
    dna.engine.penalties.pwGapExt = 6.66f;
    PairScoring s = setUpPairScoring(dna.engine);
    // 8 and 6 are the lengths of the loaded pair.
    PairGapPenalties g = pairGapPenalties(dna.engine, s, 8, 6);
    EXPECT_EQ(g.gOpen, 3000);
    EXPECT_EQ(g.gExt, 665); // 6.66f x 100 is just below 666
    EXPECT_EQ(s.pairTable[0][4], 500);   // A/E by residue code: half a match
    EXPECT_EQ(s.pairTable[2][12], 500);  // C/N
    EXPECT_EQ(s.pairTable[0][2], -900);  // A/C

    Bench prot;
    ASSERT_EQ(prot.load(">a\nMKVLW\n>b\nMKVLWQ\n"), 2);
    prot.engine.penalties.pwGapOpen = 10.0f;
    prot.engine.penalties.pwGapExt = 0.1f;
    s = setUpPairScoring(prot.engine);
    EXPECT_EQ(prot.engine.penalties.matAverage, 113);
    // The open cost depends on the lengths but not on their order (100/150 and 150/100 match), and
    // lengths 0 and 1 against 5 both give 2260. The extension is 0.1 × 100 = 10 in every case.
    for (auto [len1, len2, open] : {std::tuple{100, 150, 3300}, {150, 100, 3300}, {1, 5, 2260}, {0, 5, 2260}}) {
        g = pairGapPenalties(prot.engine, s, len1, len2);
        EXPECT_EQ(g.gOpen, open) << len1 << " " << len2;
        EXPECT_EQ(g.gExt, 10);
    }
}

TEST(PairAligner, IdentitiesAndDistance) {
    Bench b;
    ASSERT_EQ(b.load(">a\nMKVLWAAL\n>b\nMKVLW\n"), 2);
    std::string hundred = randomProtein(100, 7);
    // A sequence against itself: all diagonal, 100 identities, distance 0.
    auto same = alignLetters(b, hundred, hundred);
    EXPECT_EQ(same.path, std::vector<int>(100, 0));
    EXPECT_EQ(same.result.identities, 100);
    EXPECT_EQ(same.result.percentIdentity, 100.0f);
    EXPECT_EQ(same.result.distance, 0.0);

    // Distinct residues make every gap placement unique: one entry per gap run, each run costs one identity.
    const std::string x = "ACDEFGHIKLMNPQRSTVWY";
    const std::string y = "ACDEFGHLMNPQRSTVWY"; // IK missing
    auto del = alignLetters(b, x, y);
    // ACDEFGH match, the -2 run skips IK in x, and the remaining 11 residues match.
    std::vector<int> expected(7, 0);
    expected.push_back(-2);
    expected.insert(expected.end(), 11, 0);
    EXPECT_EQ(del.path, expected);
    EXPECT_EQ(del.result.identities, 17);
    // 17 identities over 18, the length of y: 1700 / 18 ≈ 94.4 percent.
    EXPECT_FLOAT_EQ(del.result.percentIdentity, 1700.0f / 18.0f);

    auto ins = alignLetters(b, y, x);
    // Swapping the sequences flips the gap run's sign to +2.
    expected[7] = 2;
    EXPECT_EQ(ins.path, expected);

    // Nothing in common: the identity count is floored at 1.
    Bench d;
    ASSERT_EQ(d.load(">a\nAAAA\n>b\nCCCCCC\n"), 2);
    auto none = alignLetters(d, "AAAA", "CCCCCC");
    EXPECT_EQ(none.result.best, 0);
    EXPECT_EQ(none.result.identities, 1);
    EXPECT_FLOAT_EQ(none.result.percentIdentity, 25.0f);
    // The distance is (100 - percent identity) × 0.01, here 0.75; 25 is 1 identity over the 4
    // residues of AAAA.
    EXPECT_DOUBLE_EQ(none.result.distance, (100.0 - 25.0f) * 0.01);
}

TEST(PairAligner, VectorisedRegionAndOptimalLinearSpacePath) {
    Bench b;
    ASSERT_EQ(b.load(">a\nMKVLW\n>b\nMKVLWQ\n"), 2);
    auto &e = b.engine;
    e.penalties.pwGapOpen = 10.0f;
    e.penalties.pwGapExt = 0.1f;
    PairScoring s = setUpPairScoring(e);
    auto seqs = relatedProteins(16, 60, 11);
    // Repeats give many equal-score cells and so test tie-breaking; the one- and two-residue
    // sequences test the smallest regions.
    seqs.push_back(std::string(20, 'A') + "W" + std::string(20, 'A')); // repeats: many equal cells
    seqs.push_back(std::string(41, 'A'));
    seqs.push_back("W");
    seqs.push_back("MW");
    for (size_t i = 0; i < seqs.size(); ++i)
        for (size_t j = i + 1; j < seqs.size(); ++j) {
            auto run = alignLetters(b, seqs[i], seqs[j]);
            // Without vectors: the same region and the same path.
            for (int width : {0}) {
                setPairwiseVectorWidth(width);
                auto other = alignLetters(b, seqs[i], seqs[j]);
                EXPECT_EQ(std::tuple(run.result.best, run.result.start1, run.result.start2, run.result.end1,
                                     run.result.end2),
                          std::tuple(other.result.best, other.result.start1, other.result.start2, other.result.end1,
                                     other.result.end2));
                EXPECT_EQ(run.path, other.path);
            }
            // Restored before the next pair, whose first alignment must use vectors.
            setPairwiseVectorWidth(16);
            auto g = pairGapPenalties(e, s, static_cast<int>(seqs[i].size()), static_cast<int>(seqs[j].size()));
            // The linear-space path must score as high as the best global alignment of its own
            // region.
            EXPECT_EQ(pathScore(s.pairTable, g, seqs[i], seqs[j], run),
                      fullGlobalScore(s.pairTable, g, seqs[i], seqs[j], run.result))
                << seqs[i] << "\n" << seqs[j];
        }
}

struct StageRun {
    std::vector<std::vector<double>> matrix;
    std::vector<std::string> statuses;
};

StageRun runStage(const std::vector<std::string> &seqs, int threads, int vectorWidth) {
    // Threads and width are set before the engine loads and reset to 0 and 16 afterwards, so each
    // run starts from the same settings.
    setPairwiseThreads(threads);
    setPairwiseVectorWidth(vectorWidth);
    Bench b;
    int n = static_cast<int>(seqs.size());
    EXPECT_EQ(b.load(fasta(seqs)), n);
    b.engine.penalties.pwGapOpen = b.engine.params.pwGapOpen.forType(b.engine.sequences.isDna);
    b.engine.penalties.pwGapExt = b.engine.params.pwGapExt.forType(b.engine.sequences.isDna);
    // Cleared so the statuses hold only this stage's messages.
    b.messages.log.clear();
    // Every pair: sequences 0..n against 0..n.
    pairwiseDistances(b.engine, 0, n, 0, n);
    setPairwiseThreads(0);
    setPairwiseVectorWidth(16);
    return {b.engine.result.distances, b.messages.of("status")};
}

TEST(PairwiseStage, SameResultsWhateverThreadsAndVectors) {
    auto seqs = relatedProteins(9, 80, 3);
    seqs.push_back("XXXX"); // shares no residue with the others
    StageRun plain = runStage(seqs, 1, 0);
    for (auto [threads, width] : {std::pair{4, 16}, {2, 8}, {3, 0}, {1, 16}}) {
        StageRun fast = runStage(seqs, threads, width);
        EXPECT_EQ(plain.matrix, fast.matrix);
        EXPECT_EQ(plain.statuses, fast.statuses);
    }
    // Ten sequences give 10 × 9 / 2 = 45 pairs with one status each, in order from (1:2) to
    // (9:10).
    ASSERT_EQ(plain.statuses.size(), 45u);
    EXPECT_EQ(plain.statuses[0].rfind("Sequences (1:2) Aligned. Score:  ", 0), 0u);
    EXPECT_EQ(plain.statuses[44].rfind("Sequences (9:10) Aligned. Score:  ", 0), 0u);
    const auto &m = plain.matrix;
    // The matrix is 1-based: rows and columns 1..10.
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(m[i][i], 0.0);
        for (int j = i + 1; j <= 10; ++j) {
            EXPECT_EQ(m[i][j], m[j][i]);
            EXPECT_GE(m[i][j], 0.0);
            EXPECT_LT(m[i][j], 1.0);
        }
    }
    EXPECT_LT(m[1][2], 0.5); // related sequences
    EXPECT_DOUBLE_EQ(m[1][10], (100.0 - 25.0f) * 0.01); // one identity floor over 4 residues

    // DNA, with lengths on both sides of the vector width and of its multiples; repeats make ties.
    std::vector<std::string> dna;
    std::mt19937 rng(9);
    for (int len : {15, 16, 17, 23, 24, 40, 41, 63, 90}) {
        std::string t;
        for (int k = 0; k < len; ++k)
            t += "ACGT"[rng() % (k % 7 < 3 ? 2 : 4)];
        dna.push_back(t);
    }
    dna.push_back(std::string(30, 'A') + std::string(30, 'C'));
    dna.push_back(std::string(60, 'A'));
    StageRun dnaPlain = runStage(dna, 1, 0);
    for (int threads : {2, 3}) {
        // Width 8 against the scalar reference, at two thread counts.
        StageRun dnaFast = runStage(dna, threads, 8);
        EXPECT_EQ(dnaPlain.matrix, dnaFast.matrix);
        EXPECT_EQ(dnaPlain.statuses, dnaFast.statuses);
    }
}
