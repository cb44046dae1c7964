#include "core/align/AlignmentScore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestSupport.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

TEST(CountGapOpenings, RunsCountOnceUnlessTheOtherRunWasLonger) {
    struct Case {
        const char *s1, *s2;
        int openings;
    };
    const std::vector<Case> cases = {
        {"AAA---AAA", "AAAAAAAAA", 1},                        // one run against residues
        {"AA--AA", "AA--AA", 0},                              // gap facing gap
        {"AAAAA", "A---A", 1},                                // a run in the second row
        {"-AAAA", "AAAAA", 1},                                // position 1 counts
        {"AAAA-", "AAAAA", 0},                                // the last position does not
        {"A--AAA", "A-AAAA", 1},                              // s1's run goes on after s2's of the same length ends
        {"A----AA", "AA--AAA", 1},                            // s1's run outlasts a shorter one in s2: counted once
        {"AA---A", "A--AAA", 2},       {"AA--", "AAAAAA", 1}, // a run reaching the first row's end
        {"AAAAAA", "AA--", 1},                                // past the second row's end it reads as a gap
    };
    for (const auto &c : cases) {
        Bench b;
        ASSERT_EQ(b.load(std::string(">x\n") + c.s1 + "\n>y\n" + c.s2 + "\n"), 2) << c.s1;
        EXPECT_EQ(countGapOpenings(b.engine, 1, 2, b.engine.sequences.lengths[1]), c.openings) << c.s1 << " / " << c.s2;
        // The alignment score counts the same openings: A/A scores 5, the last column is not scored.
        const std::string x = c.s1, y = c.s2;
        long long pairs = 0;
        for (size_t k = 0; k + 1 < std::min(x.size(), y.size()); ++k)
            pairs += x[k] != '-' && y[k] != '-';
        b.engine.penalties.gapOpen = 10.0f;
        EXPECT_EQ(alignmentScore(b.engine), 5 * pairs - 10 * c.openings) << c.s1 << " / " << c.s2;
    }
}

TEST(AlignmentScore, PairsGapsAndTruncation) {
    struct Case {
        std::string fasta;
        float gapOpen;
        long long score;
    };
    const std::vector<Case> cases = {
        {">a\nMKV\n", 10.0f, 0},                   // one sequence: no pair
        {">a\nAACW\n>b\nAACW\n", 10.0f, 22},       // A+A+C diagonal of BLOSUM45; the last column is not scored
        {">a\nA-W\n>b\nWAW\n", 0.5f, -2},          // -200 - 50 = -250 truncates toward zero
        {">a\nAAA---AAAA\n>b\nAAAAAAAAAA\n", 10.0f, 30 - 10}, // 6 A-A pairs minus one opening
    };
    for (const auto &c : cases) {
        Bench b;
        ASSERT_GT(b.load(c.fasta), 0);
        b.engine.penalties.gapOpen = c.gapOpen;
        EXPECT_EQ(alignmentScore(b.engine), c.score) << c.fasta;
        EXPECT_EQ(b.messages.of("status").back(), "Alignment Score " + std::to_string(c.score));
    }
}

TEST(AlignmentScore, LargeTotalsDoNotOverflow) {
    // 400 identical rows of 400 W: 79800 pairs x 399 columns x 1500 passes 2^31 long before the division.
    std::string fasta;
    for (int i = 0; i < 400; ++i)
        fasta += ">s" + std::to_string(i) + "\n" + std::string(400, 'W') + "\n";
    Bench b;
    ASSERT_EQ(b.load(fasta), 400);
    b.engine.penalties.gapOpen = 10.0f;
    EXPECT_EQ(alignmentScore(b.engine), 79800LL * 399 * 15);
}
