#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "EngineTestSupport.h"
#include "core/align/Aligner.h"
#include "core/align/GuideTree.h"
#include "core/align/accurate/AccurateAlignment.h"
#include "core/align/accurate/ConsistencyLibrary.h"
#include "core/align/accurate/LibraryProfiles.h"
#include "core/align/accurate/PairPosteriors.h"

namespace basepad::align {
namespace {

using testing::Bench;

std::string withoutGaps(std::string s) {
    std::erase(s, '-');
    return s;
}

/// Input residues of each named sequence (letters as the engine keeps them: upper case, gaps dropped).
std::map<std::string, std::string> residuesByName(const Bench &b) {
    std::map<std::string, std::string> out;
    for (int i = 1; i <= b.engine.sequences.count; ++i)
        out[b.engine.sequences.names[static_cast<std::size_t>(i)]] = withoutGaps(b.text(i));
    return out;
}

/// The rows in output order, as "name:row".
std::vector<std::string> outputRows(const Bench &b) {
    std::vector<std::string> rows;
    for (int k = 1; k <= b.engine.sequences.count; ++k) {
        const int i = b.engine.result.outputOrder[static_cast<std::size_t>(k)];
        rows.push_back(b.engine.sequences.names[static_cast<std::size_t>(i)] + ":" + b.text(i));
    }
    return rows;
}

RunStatus runAccurate(Bench &b) {
    b.engine.options.mode = basepad::align::AlignMode::accurate;
    b.engine.options.stripAllGaps = true;
    return runAlignment(b.engine, "_tmp");
}

// Every row keeps its residues in order, all rows have one length, no column is all gaps, and the
// output order names every sequence once; a second run gives the same rows.
TEST(AccurateMode, GivesAValidAlignmentAndTheSameOneTwice) {
    const char *inputs[] = {
        // protein, one sequence much shorter
        (">alpha\nMKVLAAGIVALLLAAGCSSSKEETPKAEAPATT\n>beta\nMKVLSAGIVALLLAAGCSSAKEEAPKAEAP\n"
         ">gamma\nGIVALLLAAGCS\n>delta\nMRVLAAGLVALALAAGCSSSKDDTPKAEAPATTEE\n"),
        // nucleic acid with gaps in the input, which the mode ignores
        ">r1\nACGUACGG-UACGAUCGAUCG\n>r2\nACGUAC--GGUACGAUCAAUCG\n>r3\nAGGUACGGUACGAUCGAUCGAA\n",
        // one sequence
        ">only\nMKVLAAG\n",
        // a letter outside the matrices and lower case
        ">x1\nmkvjlaag\n>x2\nMKVLAAG\n",
    };
    for (const char *input : inputs) {
        SCOPED_TRACE(input);
        Bench b;
        ASSERT_GT(b.load(input), 0);
        const auto before = residuesByName(b);
        ASSERT_EQ(runAccurate(b), RunStatus::aligned);
        const auto rows = outputRows(b);

        std::map<std::string, std::string> after;
        std::size_t width = 0;
        for (int i = 1; i <= b.engine.sequences.count; ++i) {
            const std::string row = b.text(i);
            if (i == 1)
                width = row.size();
            EXPECT_EQ(row.size(), width);
            after[b.engine.sequences.names[static_cast<std::size_t>(i)]] = withoutGaps(row);
        }
        EXPECT_EQ(after, before);
        for (std::size_t c = 0; c < width; ++c) {
            bool residue = false;
            for (int i = 1; i <= b.engine.sequences.count; ++i)
                residue = residue || b.text(i)[c] != '-';
            EXPECT_TRUE(residue) << "column " << c << " holds only gaps";
        }
        std::vector<int> order(b.engine.result.outputOrder.begin() + 1,
                               b.engine.result.outputOrder.begin() + 1 + b.engine.sequences.count);
        std::sort(order.begin(), order.end());
        std::vector<int> all(static_cast<std::size_t>(b.engine.sequences.count));
        std::iota(all.begin(), all.end(), 1);
        EXPECT_EQ(order, all);

        Bench again;
        ASSERT_GT(again.load(input), 0);
        ASSERT_EQ(runAccurate(again), RunStatus::aligned);
        EXPECT_EQ(outputRows(again), rows);
    }

    Bench empty;
    empty.engine.options.mode = basepad::align::AlignMode::accurate;
    EXPECT_EQ(runAlignment(empty.engine, "_tmp"), RunStatus::empty);
}

TEST(AccurateMode, StatusLinesNameItsStages) {
    Bench b;
    ASSERT_EQ(b.load(">a\nMKVLAAGIVALLL\n>b\nMKVLSAGIVALLL\n>c\nMRVLAAGLVALAL\n"), 3);
    b.messages.log.clear();
    ASSERT_EQ(runAccurate(b), RunStatus::aligned);
    const auto statuses = b.messages.of("status");
    auto has = [&](std::string_view prefix) {
        return std::any_of(statuses.begin(), statuses.end(), [&](const std::string &s) { return s.starts_with(prefix); });
    };
    EXPECT_TRUE(has("Accurate: aligning 3 pairs"));
    EXPECT_TRUE(has("Accurate: guide tree"));
    EXPECT_TRUE(has("Accurate: consistency library"));
    EXPECT_TRUE(has("Accurate: profile step 2 of 2"));
    EXPECT_FALSE(has("Start of Pairwise alignments"));
    EXPECT_TRUE(b.messages.of("error").empty());
}

// Six sequences mutated from one ancestor (30% substitutions, 15% insertions and deletions). The
// standard method puts two of them out of register around the ancestor's "YT"; the accurate mode puts
// every row's first "YT" in one column.
TEST(AccurateMode, AlignsWhatTheStandardMethodShifts) {
    const char *input = ">s0\nMWDTYTQHMRYTPNCKDVQRVAQNHGFPAER\n"
                        ">s1\nWNDTVYTTAEMKYKTHNCKELDSYHGIDAI\n"
                        ">s2\nWWPACDEVYTRHVMTMFKLTHNRDLDHQGSDAER\n"
                        ">s3\nNPDDVYTRAHHKYTPMITCDDLDMVSLMQHGSDAKK\n"
                        ">s4\nHWRRKDTPHGSVYTRECTYTHNLDDSLHGEDAEP\n"
                        ">s5\nWWHTMYTASMKETHNPKDLDSLRRSDKFWGR\n";
    auto motifColumns = [&](bool accurate) {
        Bench b;
        EXPECT_EQ(b.load(input), 6);
        b.engine.options.mode = accurate ? basepad::align::AlignMode::accurate : basepad::align::AlignMode::standard;
        EXPECT_EQ(runAlignment(b.engine, "_tmp"), RunStatus::aligned);
        std::set<std::size_t> columns;
        for (int i = 1; i <= 6; ++i) {
            const std::string row = b.text(i);
            std::string letters;
            std::vector<std::size_t> at;
            for (std::size_t c = 0; c < row.size(); ++c)
                if (row[c] != '-') {
                    letters.push_back(row[c]);
                    at.push_back(c);
                }
            columns.insert(at[letters.find("YT")]);
        }
        return columns.size();
    };
    EXPECT_EQ(motifColumns(true), 1u);
    EXPECT_GT(motifColumns(false), 1u);
}

TEST(AccurateParts, ProbabilitiesOfTwoSequences) {
    const PairModel model = pairModelFor(false);
    PairPosteriors posteriors(model);
    auto codes = [](std::string_view s) {
        std::vector<signed char> c;
        for (char ch : s)
            c.push_back(static_cast<signed char>(std::string_view(residueAlphabet).find(ch)));
        return c;
    };
    double expected = 0;
    // Identical sequences: each residue matches its own copy almost surely.
    const auto same = posteriors.compute(codes("MKVLWAGHCP"), codes("MKVLWAGHCP"), 0.01f, expected);
    std::vector<float> diagonal(10, 0.0f), rowSum(10, 0.0f);
    for (const auto &m : same) {
        EXPECT_GE(m.p, 0.01f);
        EXPECT_LE(m.p, 1.0f);
        rowSum[static_cast<std::size_t>(m.i)] += m.p;
        if (m.i == m.j)
            diagonal[static_cast<std::size_t>(m.i)] = m.p;
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_GT(diagonal[static_cast<std::size_t>(i)], 0.9f) << i;
        EXPECT_LE(rowSum[static_cast<std::size_t>(i)], 1.001f) << i;
    }
    EXPECT_NEAR(expected, 10.0, 0.5);
    // An inserted run: the residues around it still pair with their copies.
    const auto gapped = posteriors.compute(codes("MKVLWAGHCPRRRRDEFYW"), codes("MKVLWAGHCPDEFYW"), 0.5f, expected);
    int around = 0;
    for (const auto &m : gapped)
        if ((m.i < 10 && m.i == m.j) || (m.i >= 14 && m.j == m.i - 4))
            ++around;
    EXPECT_GE(around, 13);
    EXPECT_TRUE(posteriors.compute({}, codes("MKV"), 0.01f, expected).empty());
}

// With one gap kind or two, and end gaps free or paid: a residue's probabilities add up to at most 1,
// identical sequences pair each residue with its copy, and a long insertion leaves the flanks paired.
TEST(AccurateParts, ProbabilitiesUnderEachGapModel) {
    auto codes = [](std::string_view s) {
        std::vector<signed char> c;
        for (char ch : s)
            c.push_back(static_cast<signed char>(std::string_view(residueAlphabet).find(ch)));
        return c;
    };
    const std::string left = "MKVLWAGHCPDEFYWRNTS", right = "QGLIPHDEMWKRYFCTAVN", insert = "GSGSTTPSAGSEPGSTAPSG";
    for (const float longOpen : {0.0f, 0.006f})
        for (const bool freeEnds : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "long gaps " << longOpen << ", free ends " << freeEnds);
            PairModel model = pairModelFor(false);
            model.longGapOpen = longOpen;
            model.freeEndGaps = freeEnds;
            PairPosteriors posteriors(model);
            double expected = 0;
            const auto a = codes(left + right), b = codes(left + insert + right);
            std::vector<double> rowSum(a.size(), 0.0);
            int flanks = 0;
            for (const auto &m : posteriors.compute(a, b, 0.001f, expected)) {
                rowSum[static_cast<std::size_t>(m.i)] += m.p;
                const int shift = m.i < static_cast<int>(left.size()) ? 0 : static_cast<int>(insert.size());
                if (m.j == m.i + shift && m.p > 0.5f)
                    ++flanks;
            }
            for (double sum : rowSum)
                EXPECT_LE(sum, 1.001);
            EXPECT_GE(flanks, static_cast<int>(a.size()) - 4);
            EXPECT_LE(expected, static_cast<double>(a.size()) + 0.01);
            EXPECT_EQ(posteriors.compute(a, a, 0.5f, expected).size(), a.size());
        }
}

TEST(AccurateParts, ExpectedAccuracyOfTheBestAlignment) {
    // Pairs of one row or one column never stand together, nor do crossing pairs.
    const struct {
        std::vector<MatchProbability> pairs;
        double best;
    } cases[] = {
        {{}, 0.0},
        {{{0, 0, 0.5f}, {0, 1, 0.7f}, {1, 0, 0.6f}}, 0.7},                  // one row, one column
        {{{0, 2, 0.9f}, {1, 0, 0.4f}, {2, 1, 0.4f}}, 0.9},                  // the chain crosses the best pair
        {{{0, 0, 0.3f}, {1, 1, 0.3f}, {1, 2, 0.2f}, {2, 2, 0.3f}}, 0.9},   // a diagonal with a side step
        {{{0, 3, 0.5f}, {1, 3, 0.5f}, {2, 3, 0.5f}}, 0.5},                  // the last column only
    };
    for (const auto &c : cases)
        EXPECT_NEAR(expectedAccuracy(c.pairs, 4), c.best, 1e-6);

    // Random sparse pairs against the plain quadratic recurrence.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const int la = 1 + static_cast<int>(random() % 30), lb = 1 + static_cast<int>(random() % 30);
        std::vector<MatchProbability> pairs;
        for (int i = 0; i < la; ++i)
            for (int j = 0; j < lb; ++j)
                if (random() % 4 == 0)
                    pairs.push_back({i, j, static_cast<float>(random() % 100 + 1) / 100.0f});
        std::vector<double> end(pairs.size());
        double best = 0;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            end[k] = pairs[k].p;
            for (std::size_t e = 0; e < k; ++e)
                if (pairs[e].i < pairs[k].i && pairs[e].j < pairs[k].j)
                    end[k] = std::max(end[k], end[e] + pairs[k].p);
            best = std::max(best, end[k]);
        }
        EXPECT_NEAR(expectedAccuracy(pairs, lb), best, 1e-9) << "round " << round;
    }
}

TEST(AccurateParts, LibraryKeepsEachPairsMatchesInBothDirections) {
    // Steps within one byte, steps that need full positions (large, backwards in i, past 16 bits), the
    // weight limit, a dropped weight and input out of order.
    const std::vector<LibraryMatch> given = {{0, 1, 40},  {1, 0, 0},    {1, 2, 120},   {1, 66, 7},        {2, 2, 1},
                                             {2, 3, 100}, {9, 200, 55}, {70000, 5, 3}, {70001, 90000, 9}, {0, 0, 8}};
    const std::vector<std::string> kept = {"0/0=8",   "0/1=40",   "1/2=100",   "1/66=7",       "2/2=1",
                                           "2/3=100", "9/200=55", "70000/5=3", "70001/90000=9"};
    ConsistencyLibrary library({70002, 5, 90001});
    library.setPair(2, 0, [&] {
        auto swapped = given;
        for (auto &m : swapped)
            std::swap(m.i, m.j);
        return swapped;
    }());
    library.setPair(0, 1, {{3, 4, 60}});
    auto matches = [&](int x, int y) {
        std::vector<std::string> out;
        library.forEachMatch(x, y, [&](int i, int j, int w) {
            out.push_back(std::to_string(i) + "/" + std::to_string(j) + "=" + std::to_string(w));
        });
        return out;
    };
    EXPECT_EQ(matches(0, 2), kept);
    std::vector<std::string> reversed;
    library.forEachMatch(2, 0, [&](int i, int j, int w) {
        reversed.push_back(std::to_string(j) + "/" + std::to_string(i) + "=" + std::to_string(w));
    });
    EXPECT_EQ(reversed, kept);
    EXPECT_EQ(matches(1, 2), std::vector<std::string>{});
    EXPECT_EQ(library.matchCount(), kept.size() + 1);
    EXPECT_LT(library.byteCount(), 2 * kept.size() + 2 + 20);

    // Renumbered, the same pairs answer to their new numbers.
    library.renumber({2, 0, 1});
    EXPECT_EQ(library.length(2), 70002);
    EXPECT_EQ(matches(2, 1), kept);
    EXPECT_EQ(matches(0, 2), (std::vector<std::string>{"4/3=60"}));
}

// The column scores against a plain sum over every residue triple, on sides wide enough that the
// scorer sums their rows in several blocks.
TEST(AccurateParts, ColumnScoresSumDirectAndThirdSequenceEvidence) {
    const std::vector<int> lengths = {620, 600, 45, 30, 500};
    ConsistencyLibrary library(lengths);
    std::mt19937 rng(7);
    std::vector<std::vector<std::vector<LibraryMatch>>> given(lengths.size(),
                                                              std::vector<std::vector<LibraryMatch>>(lengths.size()));
    for (int x = 0; x < 5; ++x)
        for (int y = x + 1; y < 5; ++y) {
            auto &m = given[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            for (int i = 0; i < lengths[static_cast<std::size_t>(x)]; ++i)
                for (int t = static_cast<int>(rng() % 3); t > 0; --t)
                    m.push_back({i,
                                 static_cast<int>(rng() % static_cast<unsigned>(lengths[static_cast<std::size_t>(y)])),
                                 1 + static_cast<int>(rng() % 100)});
            library.setPair(x, y, m);
        }
    // Each member's residues in order over the side's columns, with gaps between at random.
    auto side = [&](std::vector<int> members, int width) {
        ProfileSide s;
        s.members = members;
        for (int x : members) {
            std::vector<int> row(static_cast<std::size_t>(width), -1);
            const int len = lengths[static_cast<std::size_t>(x)];
            int c = 0;
            for (int i = 0; i < len; ++i) {
                c += static_cast<int>(rng() % static_cast<unsigned>(1 + (width - c - (len - i)) / 8 + 1));
                c = std::min(c, width - (len - i));
                row[static_cast<std::size_t>(c++)] = i;
            }
            s.rows.push_back(row);
        }
        return s;
    };
    const ProfileSide a = side({0, 2}, 700), b = side({1, 3}, 650);
    AccurateSettings settings;
    LibraryScorer scorer(library, settings);
    ColumnScores scores;
    scorer.columnScores(a, b, scores);
    ASSERT_EQ(scores.width1, 700);
    ASSERT_EQ(scores.width2, 650);

    std::vector<double> expected(700 * 650, 0.0);
    auto matchesOf = [&](int x, int y) { // (residue of x, residue of y, weight)
        std::vector<std::array<int, 3>> out;
        const bool swapped = x > y;
        for (const auto &e : given[static_cast<std::size_t>(std::min(x, y))][static_cast<std::size_t>(std::max(x, y))])
            out.push_back(swapped ? std::array<int, 3>{e.j, e.i, e.weight} : std::array<int, 3>{e.i, e.j, e.weight});
        return out;
    };
    auto columnOf = [](const ProfileSide &s, std::size_t r, int residue) {
        const auto &row = s.rows[r];
        return static_cast<int>(std::find(row.begin(), row.end(), residue) - row.begin());
    };
    for (std::size_t r = 0; r < a.members.size(); ++r)
        for (std::size_t t = 0; t < b.members.size(); ++t) {
            const int x = a.members[r], y = b.members[t];
            for (const auto &[i, j, w] : matchesOf(x, y))
                expected[static_cast<std::size_t>(columnOf(a, r, i)) * 650 +
                         static_cast<std::size_t>(columnOf(b, t, j))] += w;
            for (int z = 0; z < 5; ++z) {
                if (z == x || z == y)
                    continue;
                for (const auto &[i, k, w1] : matchesOf(x, z))
                    for (const auto &[k2, j, w2] : matchesOf(z, y))
                        if (k == k2)
                            expected[static_cast<std::size_t>(columnOf(a, r, i)) * 650 +
                                     static_cast<std::size_t>(columnOf(b, t, j))] += std::min(w1, w2);
            }
        }
    int checked = 0;
    for (int i = 0; i < 700; ++i)
        for (int j = 0; j < 650; ++j) {
            const double want = expected[static_cast<std::size_t>(i) * 650 + static_cast<std::size_t>(j)] / 4.0;
            ASSERT_NEAR(scores.at(i, j), want, 1e-4 * std::max(1.0, want)) << i << ", " << j;
            checked += want > 0;
        }
    EXPECT_GT(checked, 1000);
}

TEST(AccurateParts, BestPathAndItsScore) {
    // 3 x 4 column scores with one strong diagonal shifted by one column.
    const ColumnScores scores = ColumnScores::fromTable({0, 9, 0, 0, //
                                                         0, 0, 9, 0, //
                                                         0, 0, 0, 9},
                                                        3, 4);
    EXPECT_EQ(scores.values, (std::vector<float>{9, 9, 9})); // each row keeps only its run
    EXPECT_EQ(scores.at(1, 2), 9.0f);
    EXPECT_EQ(scores.at(1, 1), 0.0f);
    EXPECT_EQ(scores.at(1, 3), 0.0f);
    double best = 0;
    const auto path = bestPath(scores, 2.0f, 1.0f, best);
    EXPECT_DOUBLE_EQ(best, 27.0); // the leading gap is at an end and costs nothing
    EXPECT_EQ(path, (std::vector<PathStep>{PathStep::secondOnly, PathStep::both, PathStep::both, PathStep::both}));
    EXPECT_DOUBLE_EQ(pathScore(scores, 2.0f, 1.0f, path), best);
    // An inner gap pays its opening, a longer one its extensions too.
    EXPECT_DOUBLE_EQ(
        pathScore(scores, 2.0f, 1.0f, {PathStep::both, PathStep::secondOnly, PathStep::both, PathStep::both}),
        0.0 - 2.0 + 9.0 + 9.0);
    EXPECT_DOUBLE_EQ(
        pathScore(scores, 2.0f, 1.0f,
                  {PathStep::both, PathStep::firstOnly, PathStep::secondOnly, PathStep::secondOnly, PathStep::both}),
        0.0 - 2.0 - 2.0 - 1.0 + 9.0);
}

TEST(AccurateParts, AverageLinkageJoinsClosestFirst) {
    // a and b close, c and d close, the two pairs far apart.
    const std::vector<std::vector<double>> d = {{0, 1, 6, 6}, {1, 0, 6, 6}, {6, 6, 0, 2}, {6, 6, 2, 0}};
    const JoinTree tree = averageLinkageTree(d);
    ASSERT_EQ(tree.children.size(), 3u);
    EXPECT_EQ(tree.children[0], (std::pair<int, int>{0, 1}));
    EXPECT_EQ(tree.children[1], (std::pair<int, int>{2, 3}));
    EXPECT_EQ(tree.children[2], (std::pair<int, int>{4, 5}));
    EXPECT_EQ(tree.leafOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(tree.heights, (std::vector<double>{0.5, 1.0, 3.0}));
}

TEST(AccurateParts, TreeTextInTheTreeFileLayout) {
    struct Case {
        std::vector<std::vector<double>> d;
        int nameWidth;
        std::string text;
    } cases[] = {
        {{{0, 0.3}, {0.3, 0}}, 10, "(alpha:0.15000,beta:0.15000);"},
        // c joins last, above the pair; its branch reaches the root, the pair's stops at its join.
        {{{0, 0.2, 0.6}, {0.2, 0, 0.8}, {0.6, 0.8, 0}},
         10,
         "(\ngamma:0.35000,\n(\nalpha:0.10000,\nbeta:0.10000)\n:0.25000);\n"},
        {{{0, 0.2, 0.6, 0.6}, {0.2, 0, 0.6, 0.6}, {0.6, 0.6, 0, 0.4}, {0.6, 0.6, 0.4, 0}},
         2,
         "(\n(\nal:0.10000,\nbe:0.10000)\n:0.20000,\n(\nga:0.20000,\nde:0.20000)\n:0.10000);\n"},
    };
    const std::vector<std::string> names = {"alpha", "beta", "gamma", "delta"};
    for (const Case &c : cases)
        EXPECT_EQ(joinTreeText(averageLinkageTree(c.d), names, c.nameWidth), c.text);
    EXPECT_EQ(joinTreeText(averageLinkageTree({{0}}), names, 10), "");
}

// The run's tree file holds the tree the profile steps followed, readable as a guide tree.
TEST(AccurateMode, WritesItsGuideTree) {
    Bench b;
    ASSERT_EQ(b.load(">a\nMKVLAAGIVALLLAAG\n>b\nMKVLSAGIVALLLAAG\n>c\nWWPACDEVYTRHVMTM\n>d\nWWPACDEVYTRHLMTM\n"), 4);
    ASSERT_EQ(runAccurate(b), RunStatus::aligned);
    std::ifstream in(b.engine.workFilePath("_tmp"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // a and b are one pair, c and d the other: "(\na:0.00000,\nb:..." and the same for c and d.
    for (const char *pair : {"ab", "cd"}) {
        const auto first = text.find(std::string("(\n") + pair[0] + ":0.");
        ASSERT_NE(first, std::string::npos) << text;
        EXPECT_EQ(text.compare(first + 11, 4, std::string(",\n") + pair[1] + ":"), 0) << text;
    }
    Bench reader;
    ASSERT_EQ(reader.load(">a\nM\n>b\nM\n>c\nM\n>d\nM\n"), 4);
    GuideTree tree(reader.engine);
    EXPECT_TRUE(tree.readTreeText(text, "_tmp", 4));
    EXPECT_TRUE(tree.treeHasDistances);
}

} // namespace
} // namespace basepad::align
