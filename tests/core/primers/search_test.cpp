#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/primers/PrimerSearch.h"
#include "core/tools/SequenceTools.h"

using namespace basepad::primers;
using basepad::Selection;

namespace {

// PCR Tm 51 at the default buffer; its 3' end (ATCAC, -2.78) is less stable than that of
// its first 19 bases (TATCA, -1.95 is weaker still), so the walk shortens it to 19.
const std::string kK = "CCGGTCCGAAAGACTATCAC";
const std::string kK19 = "CCGGTCCGAAAGACTATCA";

PrimerParameters medium() {
    PrimerParameters p;
    p.stability = EndStability::Medium;
    return p;
}

using Fields = std::array<std::string, 7>;

TEST(PrimerTests, SelfDimer) {
    struct Case {
        const char *w;
        int d;
        bool passes;
    };
    const Case cases[] = {
        {"CCGGTCCGAAAGACTATCAC", 5, true},
        {"GCTTTTTTTT", 3, true},    // GC against CG: the last position is not examined, run 1
        {"GCTTTTTTTT", 2, false},
        {"ACGCGTTTTTTT", 6, false}, // ACGCG against its reverse: run 5
        {"ACGCGTTTTTTT", 7, true},
        {"TTTTTTTT", 1, false},     // a limit of 1 fails every window
        {"ACGT", 100, true},        // a limit beyond the window tests nothing
    };
    for (const Case &c : cases)
        EXPECT_EQ(selfDimerPasses(c.w, c.d), c.passes) << c.w << " D=" << c.d;
}

TEST(PrimerTests, RepeatScore) {
    const std::pair<const char *, int> cases[] = {
        {"CCGGTCCGAAAGACTATCAC", 3}, // CCG recurs 5 apart
        {"ACACGTTG", 4},             // AC back to back
        {"CAAAAGTC", 4},             // AAAA holds AA twice back to back
        {"CAAAGT", 0},               // AA overlapping itself is ignored
        {"ACGTACGAT", 3},
        {"GTACCGTA", 0},             // the last w letters are never a start
    };
    for (auto [p, score] : cases)
        EXPECT_EQ(repeatScore(p), score) << p;
}

TEST(PrimerTests, WindowChainOnHandCheckedPrimer) {
    EXPECT_EQ(candidateAt(kK, 0, medium()), kK19);
    EXPECT_EQ(candidateAt(kK, 0, PrimerParameters{}), std::nullopt); // High needs < -3.3

    struct Case {
        const char *what;
        void (*change)(PrimerParameters &);
        bool kept;
    };
    const Case cases[] = {
        {"Tm 51 at lower bound", [](PrimerParameters &p) { p.targetTm = 55; p.tmTolerance = 4; }, true},
        {"Tm 51 below 52", [](PrimerParameters &p) { p.targetTm = 56; p.tmTolerance = 4; }, false},
        {"Tm 51 at upper bound", [](PrimerParameters &p) { p.targetTm = 44; p.tmTolerance = 7; }, true},
        {"Tm 51 above 50", [](PrimerParameters &p) { p.targetTm = 43; p.tmTolerance = 7; }, false},
        {"GC 52 < 38 + 15", [](PrimerParameters &p) { p.gcContent = 38; }, true},
        {"GC 52 not < 37 + 15", [](PrimerParameters &p) { p.gcContent = 37; }, false},
        {"AA at 10-11 outside last 9", [](PrimerParameters &p) { p.specificity = 9; }, true},
        {"AA at 10-11 inside last 10", [](PrimerParameters &p) { p.specificity = 10; }, false},
        {"dimer limit 1", [](PrimerParameters &p) { p.dimerLimit = 1; }, false},
    };
    for (const Case &c : cases) {
        PrimerParameters p = medium();
        c.change(p);
        EXPECT_EQ(candidateAt(kK, 0, p).has_value(), c.kept) << c.what;
    }
}

TEST(PrimerTests, VeryLongPrimerIsJudgedWithoutCubicWork) {
    // Every test but the repeat score let this 3000-base window through; four letters cannot
    // fill it without a recurring word, so it is rejected (and quickly).
    std::mt19937 gen(3);
    std::string w;
    for (int i = 0; i < 3000; ++i)
        w += "ACGT"[gen() % 4];
    PrimerParameters p = medium();
    p.primerLength = 3000;
    p.tmTolerance = 100000;
    p.dimerLimit = 100000;
    p.gcContent = 100;
    p.specificity = 0;
    EXPECT_EQ(candidateAt(w, 0, p), std::nullopt);
}

TEST(PrimerSearch, ForwardRowOfLengthWalkedPrimer) {
    PrimerSearchState state;
    auto r = runPrimerSearch(kK + "A", {}, medium(), state, nullptr);
    ASSERT_EQ(r.forward.size(), 1u);
    // the Tm and Delta G are those of the 19-long primer (the 20-long window had 51)
    EXPECT_EQ(r.forward[0].fields(), (Fields{"1", kK19, "19", "1", "->  20", "49", "-23.04"}));
    EXPECT_TRUE(r.reverse.empty());
    EXPECT_EQ(state.regionStart, 1);
    EXPECT_EQ(state.regionLength, 21);
}

TEST(PrimerSearch, ReverseRowInSelectedRegion) {
    // Region: positions 5..26; its reverse complement starts with kK.
    const std::string text = "GGGG" + std::string("TT") + basepad::reverseComplement(kK) + "GGGG";
    PrimerParameters p = medium();
    p.region = RegionChoice::SelectedRegion;
    p.productLength = 100;
    PrimerSearchState state;
    auto r = runPrimerSearch(text, Selection{4, 22}, p, state, nullptr);
    ASSERT_EQ(r.reverse.size(), 1u);
    EXPECT_EQ(r.reverse[0].fields(), (Fields{"1", kK19, "19", "26", "->  7", "49", "-23.04"}));
    EXPECT_EQ(state.regionStart, 5);
    EXPECT_EQ(state.regionLength, 22);
}

TEST(PrimerSearch, LengthWalkPastTheEndUsesTheRealLength) {
    // 3' ends weaken at 21 and 22 bases, so the walk asks for 23 of a 22-base strand.
    const std::string strand = "ATCAGTACTGAGTTGCGGCATT";
    PrimerParameters p = medium();
    p.tmTolerance = 100;
    p.dimerLimit = 20; // TCAGTACTGA folds on itself
    EXPECT_EQ(candidateAt(strand, 0, p), strand);
    PrimerSearchState state;
    auto r = runPrimerSearch(strand, {}, p, state, nullptr);
    ASSERT_EQ(r.forward.size(), 1u); // the window at 2 lies inside the skip
    EXPECT_EQ(r.forward[0].primer, strand);
    EXPECT_EQ(r.forward[0].length, 22);
    EXPECT_EQ(r.forward[0].to, 23);
}

TEST(PrimerSearch, ScanStepsAndOrderOnRandomText) {
    std::mt19937 gen(7);
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "ACGT"[gen() % 4];
    PrimerParameters p = medium();
    PrimerSearchState state;
    auto r = runPrimerSearch(text, {}, p, state, nullptr);
    ASSERT_GT(r.forward.size(), 3u);
    ASSERT_GT(r.reverse.size(), 3u);

    // Each kept window at x is followed by the next try at x + 11; every skipped-to window
    // before the next row was rejected.
    auto checkStrand = [&](const std::string &strand, const std::vector<long long> &starts,
                           const std::vector<PrimerRow> &rows, long long end) {
        long long tried = 1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (long long x = tried; x < starts[i]; ++x)
                EXPECT_FALSE(candidateAt(strand, static_cast<std::size_t>(x - 1), p)) << x;
            EXPECT_EQ(candidateAt(strand, static_cast<std::size_t>(starts[i] - 1), p), rows[i].primer);
            EXPECT_EQ(rows[i].number, static_cast<int>(i + 1));
            tried = starts[i] + 11;
        }
        for (long long x = tried; x < end; ++x)
            EXPECT_FALSE(candidateAt(strand, static_cast<std::size_t>(x - 1), p)) << x;
    };
    const long long L = static_cast<long long>(text.size());
    std::vector<long long> fStarts, rStarts;
    for (const auto &row : r.forward)
        fStarts.push_back(row.from);
    for (const auto &row : r.reverse) {
        rStarts.push_back(1 + L - row.from); // from = a + R - j
        EXPECT_EQ(row.to, row.from - row.length);
    }
    checkStrand(text, fStarts, r.forward, L - 20 + 1);
    checkStrand(basepad::reverseComplement(text), rStarts, r.reverse, L - 20);
}

TEST(PrimerSearch, RegionQuestion) {
    const std::string text(1000, 'A');
    PrimerParameters p;
    p.region = RegionChoice::SelectedRegion;
    struct Case {
        std::size_t selected;
        bool answer;
        bool asked;
        long long start, length;
    };
    const Case cases[] = {
        {400, false, false, 11, 400},
        {399, true, true, 1, 1000},
        {399, false, true, 0, 0}, // no earlier search: nothing to search
    };
    for (const Case &c : cases) {
        PrimerSearchState state;
        bool asked = false;
        runPrimerSearch(text, Selection{10, c.selected}, p, state, [&] {
            asked = true;
            return c.answer;
        });
        EXPECT_EQ(asked, c.asked) << c.selected;
        EXPECT_EQ(state.regionStart, c.start);
        EXPECT_EQ(state.regionLength, c.length);
    }
}

TEST(PrimerSearch, KeptRegionIsClampedToAnEditedText) {
    PrimerParameters p;
    p.region = RegionChoice::SelectedRegion;
    PrimerSearchState state{900, 200, 0, 0};
    runPrimerSearch(std::string(1000, 'C'), Selection{0, 5}, p, state, [] { return false; });
    EXPECT_EQ(state.regionStart, 900);
    EXPECT_EQ(state.regionLength, 101);
    state = {2000, 50, 0, 0};
    runPrimerSearch(std::string(1000, 'C'), Selection{0, 5}, p, state, [] { return false; });
    EXPECT_EQ(state.regionLength, 0);
}

TEST(PrimerSearch, CountersRunOnOverSearches) {
    PrimerSearchState state;
    runPrimerSearch(kK + "A", {}, medium(), state, nullptr);
    auto r = runPrimerSearch(kK + "A", {}, medium(), state, nullptr);
    ASSERT_EQ(r.forward.size(), 1u);
    EXPECT_EQ(r.forward[0].number, 2);
    EXPECT_EQ(state.forwardCounter, 2);
}

TEST(PrimerSearch, RefusedParametersSearchNothing) {
    PrimerParameters p = medium();
    p.primerNM = 0;
    PrimerSearchState state{3, 4, 5, 6};
    bool asked = false;
    auto r = runPrimerSearch(kK + "A", {}, p, state, [&] { return asked = true; });
    EXPECT_NE(r.problem, "");
    EXPECT_TRUE(r.forward.empty());
    EXPECT_FALSE(asked);
    EXPECT_EQ(state.regionStart, 3);
    EXPECT_EQ(state.forwardCounter, 5);
}

} // namespace

namespace {

TEST(PrimerSearch, CharactersWithoutPartnerNeverReadPastTheStrand) {
    // the reverse complement drops the '-', so it is shorter than the region
    PrimerSearchState state;
    auto r = runPrimerSearch(kK + std::string(40, '-') + "A", {}, medium(), state, nullptr);
    EXPECT_EQ(state.regionLength, 61);
    EXPECT_TRUE(r.reverse.empty());
}

} // namespace

TEST(PrimerSearch, CandidateSearchStopsWhenCancelled) {
    // The window's worker runs the two halves itself: uncancelled they give runPrimerSearch's rows,
    // and a cancel set before the run stops it inside the first few thousand windows.
    std::mt19937 gen(11);
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "ACGT"[gen() % 4];
    const PrimerParameters p = medium();
    PrimerSearchState whole;
    const auto expected = runPrimerSearch(text, {}, p, whole, nullptr);

    PrimerSearchState state;
    choosePrimerRegion(static_cast<long long>(text.size()), {}, p, state, nullptr);
    PrimerSearchResult got;
    std::atomic<bool> cancel{false};
    EXPECT_TRUE(searchPrimerCandidates(text, p, state, got, &cancel));
    ASSERT_EQ(got.forward.size(), expected.forward.size());
    ASSERT_EQ(got.reverse.size(), expected.reverse.size());
    EXPECT_EQ(got.forward.back().fields(), expected.forward.back().fields());
    EXPECT_EQ(got.reverse.back().fields(), expected.reverse.back().fields());
    EXPECT_EQ(state.forwardCounter, whole.forwardCounter);

    cancel = true;
    PrimerSearchState stopped;
    choosePrimerRegion(static_cast<long long>(text.size()), {}, p, stopped, nullptr);
    PrimerSearchResult partial;
    EXPECT_FALSE(searchPrimerCandidates(text, p, stopped, partial, &cancel));
    EXPECT_LT(partial.forward.size(), expected.forward.size());
    EXPECT_TRUE(partial.reverse.empty());
}
