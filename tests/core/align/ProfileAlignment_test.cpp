#include "core/align/ProfileAlignment.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "core/align/PairwiseDistances.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

TEST(StepScoring, MatrixBandsAndScale) {
    struct Case {
        bool distances;
        double pcid;
        std::string matrix;
        float scale;
    };
    const std::vector<Case> cases = {
        {false, 95.0, "blosum40", 0.75f},
        {true, 90.0, "blosum80", static_cast<float>((0.05 * 90.0 - 3.5) * 0.5)},
        {true, 80.0, "blosum62x2", static_cast<float>((0.05 * 80.0 - 2.5) * 0.5)}, // edges fall below
        {true, 60.0, "blosum45", static_cast<float>((60.0 / 30 - 0.4) * 0.5)},
        {true, 30.0, "blosum30", static_cast<float>(0.05 * 30.0 * 0.75)},
        {true, 10.0, "blosum30", 0.375f},
        {true, 10.5, "blosum30", static_cast<float>(0.05 * 10.5 * 0.75)},
        {true, 0.0, "blosum30", 0.375f},
    };
    for (const auto &c : cases) {
        const MatrixChoice m = proteinMatrixFor(c.distances, c.pcid);
        EXPECT_EQ(m.name, c.matrix) << c.pcid;
        EXPECT_FLOAT_EQ(m.scale, c.scale) << c.pcid;
    }
}

TEST(StepScoring, LogdiffRounding) {
    EXPECT_EQ(roundLogdiff(2.5), 2.0);
    EXPECT_EQ(roundLogdiff(2.51), 3.0);
    EXPECT_EQ(roundLogdiff(1.0), 1.0);
    EXPECT_EQ(logdiffFor(0, 50), 1.0);
    EXPECT_EQ(logdiffFor(50, 50), 1.0);
    EXPECT_EQ(logdiffFor(100, 10), 3.0); // 1 + ln 10 = 3.30
    EXPECT_EQ(logdiffFor(10, 45), 3.0);  // 1 + ln 4.5 = 2.504: above .5
    EXPECT_EQ(logdiffFor(10, 44), 2.0);  // 1 + ln 4.4 = 2.48
}

TEST(StepScoring, GapPenaltiesOfAStep) {
    // DNA: 15 x 100 and 6.66f x 100 = 665.99.. truncated; no length term.
    const auto d = stepGapPenalties(true, 15.0f, 6.66f, 5, 1.0f, 10, 500);
    EXPECT_EQ(d.gapOpen1, 1500);
    EXPECT_EQ(d.gapOpen2, 1500);
    EXPECT_EQ(d.gapExt1, 665);
    EXPECT_EQ(d.gapExt2, 665);

    // Protein, equal extents: the first profile still gets the x15 extension.
    const auto p = stepGapPenalties(false, 10.0f, 0.05f, 0, 0.75f, 40, 40);
    EXPECT_EQ(p.gapOpen1, 1000);
    EXPECT_EQ(p.gapExt1, 75);
    EXPECT_EQ(p.gapOpen2, 1000);
    EXPECT_EQ(p.gapExt2, 5);

    // Positive matAverage scales the opening; the longer second profile takes the length term.
    const auto q = stepGapPenalties(false, 10.0f, 0.05f, 113, 0.375f, 10, 100);
    EXPECT_EQ(q.gapOpen1, 423); // 10 x 113 x 0.375 = 423.75
    EXPECT_EQ(q.gapOpen2, 423 * 3);
    EXPECT_EQ(q.gapExt2, 5 * 45);
}

TEST(EditScript, OperationsPathsAndRows) {
    EditScript s;
    s.editMatch();
    s.editDelete(1);
    s.editDelete(2); // merges into -3
    s.editInsert(2); // recorded before the deletion
    s.editMatch();
    s.editInsert(1);
    s.editInsert(1); // insertions do not merge
    EXPECT_EQ(s.ops, (std::vector<int>{0, 0, 2, -3, 0, 1, 1}));

    std::vector<unsigned char> p1, p2;
    const int length = scriptToPaths(s, p1, p2);
    EXPECT_EQ(length, 9);
    EXPECT_EQ(p1, (std::vector<unsigned char>{2, 1, 1, 2, 2, 2, 2, 1, 1}));
    EXPECT_EQ(p2, (std::vector<unsigned char>{2, 2, 2, 1, 1, 1, 2, 2, 2}));

    basepad::align::StepRows rows;
    rows.rows = {{0, 1, 2, 3, 4, kRowEnd, 0}};
    rows.lengths = {5};
    rows.weights = {100};
    applyPaths(rows, 0, 1, p1, length);
    EXPECT_EQ(rows.lengths[0], 9);
    const std::vector<signed char> expected = {0, kGapCode1, kGapCode1, 1, 2, 3, 4, kGapCode1, kGapCode1, kRowEnd, 0};
    EXPECT_EQ(rows.rows[0], expected);
}

namespace {

// An engine holding the sequences, set up as the progressive stage leaves it before a step.
struct StepBench : Bench {
    explicit StepBench(const std::string &fasta, double similarity = 50.0) {
        EXPECT_GT(load(fasta), 0);
        const int n = engine.sequences.count;
        engine.penalties.gapOpen = engine.params.gapOpen.forType(engine.sequences.isDna);
        engine.penalties.gapExt = engine.params.gapExt.forType(engine.sequences.isDna);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                engine.result.distances[i][j] = i == j ? 0 : similarity;
    }
    std::vector<int> all(int value) const { return std::vector<int>(engine.sequences.count + 1, value); }
};

} // namespace

TEST(AlignProfiles, PlacesAGapInsideAndWritesBack) {
    StepBench b(">a\nMKVLAAGIVGLWEHKR\n>b\nMKVLGIVGLWEHKR\n");
    std::vector<int> groups = {0, 1, 2};
    const StepResult step = alignProfiles(b.engine, groups, b.all(1), StepContext{});
    EXPECT_EQ(step.status, StepStatus::aligned);
    EXPECT_GT(step.score, 0);
    EXPECT_EQ(b.text(1), "MKVLAAGIVGLWEHKR");
    EXPECT_EQ(b.text(2), "MKVL--GIVGLWEHKR");
    EXPECT_EQ(b.engine.sequences.residues[2][17], kEndMarker);
}

TEST(AlignProfiles, FreeEndGapsAndDna) {
    StepBench b(">a\nACGTTGCAAGGCTTACGATCGA\n>b\nTGCAAGGCTTACG\n");
    ASSERT_TRUE(b.engine.sequences.isDna);
    std::vector<int> groups = {0, 1, 2};
    alignProfiles(b.engine, groups, b.all(1), StepContext{});
    EXPECT_EQ(b.text(1), "ACGTTGCAAGGCTTACGATCGA");
    EXPECT_EQ(b.text(2), "----TGCAAGGCTTACG-----");
}

TEST(AlignProfiles, TakePartRuleSwapAndEmptySide) {
    StepBench b(">a\nMKVLAAGIVG\n>b\nMKVLAAGIVG\n>c\nMKVLGIVG\n>d\nWWWW\n");
    // d is not aligned yet, so it is cleared; the two-sequence side becomes the first profile.
    std::vector<int> groups = {0, 2, 2, 1, 1};
    std::vector<int> aligned = {0, 1, 1, 1, 0};
    alignProfiles(b.engine, groups, aligned, StepContext{});
    EXPECT_EQ(groups, (std::vector<int>{0, 1, 1, 2, 0}));
    EXPECT_EQ(b.text(3), "MKVL--GIVG");
    EXPECT_EQ(b.text(4), "WWWW");

    // Only one side takes part: nothing changes.
    std::vector<int> lone = {0, 1, 0, 0, 2};
    const StepResult empty = alignProfiles(b.engine, lone, aligned, StepContext{});
    EXPECT_EQ(empty.status, StepStatus::emptySide);
    EXPECT_EQ(empty.score, 0);
    EXPECT_EQ(b.text(1), "MKVLAAGIVG");

    // A matrix name without a table: nothing changes either.
    b.engine.params.matrix = "none";
    std::vector<int> both = {0, 1, 1, 2, 0};
    EXPECT_EQ(alignProfiles(b.engine, both, aligned, StepContext{}).status, StepStatus::noScoreTable);
    EXPECT_EQ(b.text(3), "MKVL--GIVG");
}

namespace {

// Random profiles of every shape the passes treat apart: single-entry and dense frequency columns,
// negative openings (the general gap chain), narrow score ranges (many ties for the split), wide ones
// (column sums far from zero, both signs) and cheap extensions (long gaps win, so the gap chains decide).
struct RandomProfiles {
    int len1, len2;
    Profile p1, p2;
    RandomProfiles(std::mt19937 &rng, int trial, int longest)
        : len1(1 + static_cast<int>(rng() % longest)), len2(1 + static_cast<int>(rng() % longest)),
          p1(static_cast<std::size_t>(len1) + 2, ProfileRow{}), p2(static_cast<std::size_t>(len2) + 2, ProfileRow{}) {
        const int entries = std::array{1, 3, 12, 24}[trial % 4];
        const int openShift = trial % 3 == 0 ? 400 : 0;
        const int spread = std::array{2000, 40, 200000}[trial / 4 % 3];
        const int extension = trial % 5 < 2 ? 4 : 200;
        for (auto &row : p1) {
            for (int k = 0; k < 32; ++k)
                row[k] = static_cast<int>(rng() % spread) - spread / 4;
            row[kGapOpenEntry] = static_cast<int>(rng() % 2000) - openShift;
            row[kGapExtEntry] = static_cast<int>(rng() % extension);
        }
        for (auto &row : p2) {
            for (int q = 0; q < entries; ++q)
                row[rng() % 32] = static_cast<int>(rng() % 11);
            row[kGapOpenEntry] = static_cast<int>(rng() % 2000) - openShift;
            row[kGapExtEntry] = static_cast<int>(rng() % extension);
        }
    }
};

struct RestoreVectorWidth {
    ~RestoreVectorWidth() { setPairwiseVectorWidth(16); }
};

} // namespace

TEST(ProfileAligner, VectorAndScalarPassesAgree) {
    // Each vector width the processor has must give the scalar path's score and edit script, with
    // ranges shorter and longer than a vector block.
    RestoreVectorWidth restore;
    std::mt19937 rng(17);
    for (int trial = 0; trial < 160; ++trial) {
        const RandomProfiles r(rng, trial, trial % 5 == 0 ? 600 : 150);
        const auto &[len1, len2, p1, p2] = r;
        setPairwiseVectorWidth(0);
        ProfileAligner scalar(p1, len1, p2, len2);
        const int scalarScore = scalar.alignAll();
        for (int width : {8, 16}) {
            setPairwiseVectorWidth(width);
            ProfileAligner vector(p1, len1, p2, len2);
            EXPECT_EQ(vector.alignAll(), scalarScore) << "trial " << trial << ", width " << width;
            EXPECT_EQ(vector.script().ops, scalar.script().ops) << "trial " << trial << ", width " << width;
        }
    }
}

TEST(ProfileAligner, VectorAndScalarMiddleRowsAgree) {
    // Every value the two half passes leave in the middle of a range, for ranges anywhere in the
    // profiles (as the deeper levels of the split see them) and with either end gap charged or free.
    RestoreVectorWidth restore;
    std::mt19937 rng(29);
    for (int trial = 0; trial < 300; ++trial) {
        RandomProfiles r(rng, trial, 200);
        if (r.len1 < 2)
            continue;
        const int M = 2 + static_cast<int>(rng() % (r.len1 - 1)), N = 1 + static_cast<int>(rng() % r.len2);
        const int A = static_cast<int>(rng() % (r.len1 - M + 1)), B = static_cast<int>(rng() % (r.len2 - N + 1));
        const int go1 = static_cast<int>(rng() % 2), go2 = static_cast<int>(rng() % 2);
        setPairwiseVectorWidth(0);
        const std::vector<int> scalar = ProfileAligner(r.p1, r.len1, r.p2, r.len2).middleRows(A, B, M, N, go1, go2);
        for (int width : {8, 16}) {
            setPairwiseVectorWidth(width);
            EXPECT_EQ(ProfileAligner(r.p1, r.len1, r.p2, r.len2).middleRows(A, B, M, N, go1, go2), scalar)
                << "trial " << trial << ", width " << width << ", range " << A << "+" << M << " x " << B << "+" << N;
        }
    }
}
