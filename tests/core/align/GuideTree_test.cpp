#include <gtest/gtest.h>

#include <fstream>

#include "EngineTestSupport.h"
#include "core/align/GuideTree.h"
#include "core/align/NeighbourJoining.h"
#include "core/align/ProfileAlignment.h"

using namespace basepad::align;
using basepad::align::testing::Recorder;

namespace {

/// An engine holding named sequences and a distance matrix, as the pairwise stage leaves them.
struct Held {
    Recorder messages;
    Engine engine{messages};
    Held(std::vector<std::string> names, std::vector<std::vector<double>> upper = {}) {
        engine.init();
        int n = static_cast<int>(names.size());
        engine.sequences.count = n;
        engine.sequences.names.assign(1, "");
        engine.sequences.names.insert(engine.sequences.names.end(), names.begin(), names.end());
        engine.sequences.maxNameLength = 10;
        for (auto &s : names)
            engine.sequences.maxNameLength = std::max(engine.sequences.maxNameLength, static_cast<int>(s.size()));
        engine.result.distances.assign(n + 1, std::vector<double>(n + 1, 0.0));
        engine.result.weights.assign(n + 1, 100);
        for (size_t i = 0; i < upper.size(); ++i)
            for (size_t k = 0; k < upper[i].size(); ++k) {
                size_t j = i + 2 + k;
                engine.result.distances[i + 1][j] = engine.result.distances[j][i + 1] = upper[i][k];
            }
    }
    std::vector<int> weights() const {
        return {engine.result.weights.begin(), engine.result.weights.begin() + engine.sequences.count};
    }
};

int countOf(const std::string &text, const std::string &word) {
    int n = 0;
    for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1))
        ++n;
    return n;
}

} // namespace

TEST(GuideTreeText, SmallTreesByteForByte) {
    Held two({"A", "B"}, {{0.25}});
    EXPECT_EQ(guideTreeText(two.engine, 1, 2), "(A:0.25000,B:0.25000);");

    // Three sequences: no joining cycle, one trichotomy; the branch below 0.0001 is written as zero.
    Held three({"A", "B", "C"}, {{0.3, 0.15005}, {0.15005}});
    EXPECT_EQ(guideTreeText(three.engine, 1, 3), "(\nA:0.15000,\nB:0.15000,\nC:0.00000);\n");

    // Four: the pairs A-B and C-D tie in exact arithmetic; evaluated as written, A-B comes out smaller.
    Held four({"A", "B", "C", "D"}, {{0.2, 0.6, 0.7}, {0.6, 0.7}, {0.5}});
    EXPECT_EQ(guideTreeText(four.engine, 1, 4),
              "(\n(\nA:0.10000,\nB:0.10000)\n:0.30000,\nC:0.20000,\nD:0.30000);\n");
    EXPECT_EQ(four.engine.result.distances[1][2], 0.2); // the joining works on its own copy
}

TEST(GuideTreeText, IdenticalSequencesStillFormAClusterAndNegativeBranchesStay) {
    // A and B at distance 0 join first; their cluster must still be recognised when it joins again.
    Held five({"A", "B", "C", "D", "E"}, {{0.0, 0.4, 0.6, 0.7}, {0.4, 0.6, 0.7}, {0.5, 0.6}, {0.3}});
    std::string text = guideTreeText(five.engine, 1, 5);
    for (auto name : {"A:", "B:", "C:", "D:", "E:"})
        EXPECT_EQ(countOf(text, name), 1) << text;
    EXPECT_NE(text.find("(\nA:0.00000,\nB:0.00000)\n"), std::string::npos) << text;
    EXPECT_EQ(countOf(text, "("), 3);

    GuideTree tree(five.engine);
    ASSERT_TRUE(tree.readTreeText(text, "_tmp", 5)) << five.messages.log.front();
    tree.buildGroups(5);
    ASSERT_EQ(tree.groupCount, 4);
    bool pairStep = false; // the A-B pair is a step of its own
    for (int g = 1; g <= 4; ++g)
        pairStep = pairStep || tree.groupRows[g] == std::vector<int>{0, 1, 2, 0, 0, 0};
    EXPECT_TRUE(pairStep);
    for (int k = 1; k <= 5; ++k)
        EXPECT_NE(tree.groupRows[4][k], 0); // the root's step holds everyone
}

TEST(GuideTreeReadBack, UnrootedTreeIsRootedWeightedAndGrouped) {
    Held h({"A", "B", "C"});
    GuideTree tree(h.engine);
    ASSERT_TRUE(tree.readTreeText("(A:0.1,B:0.2,C:0.5);", "_tmp", 3));
    EXPECT_FALSE(tree.isRooted);
    EXPECT_TRUE(tree.treeHasDistances);
    // The root goes on C's branch, 0.325 from C: the mean distances of both sides then agree.
    const TreeNode *root = tree.root();
    ASSERT_TRUE(root->left && root->right);
    EXPECT_EQ(root->left->name, "C");
    EXPECT_FLOAT_EQ(root->left->dist, 0.325f);
    EXPECT_FLOAT_EQ(root->right->dist, 0.175f);
    EXPECT_EQ(root->right->leafCount, 2);
    EXPECT_EQ(root->leafCount, 3);

    tree.computeWeights(3);
    EXPECT_EQ(h.weights(), (std::vector<int>{23, 35, 41})); // raw 18, 28, 32 out of 78

    tree.buildGroups(3);
    ASSERT_EQ(tree.groupCount, 2);
    EXPECT_EQ(tree.groupRows[1], (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(tree.groupRows[2], (std::vector<int>{0, 2, 2, 1}));

    ASSERT_TRUE(tree.computeSimilarities(3));
    const auto &d = h.engine.result.distances;
    EXPECT_NEAR(d[1][2], 70.0, 1e-4);
    EXPECT_NEAR(d[1][3], 40.0, 1e-4);
    EXPECT_NEAR(d[3][2], 30.0, 1e-4);
    EXPECT_EQ(d[2][2], 0.0);
    EXPECT_TRUE(h.messages.log.empty());
}

TEST(GuideTreeRooting, TiesKeepTheTreeAndOnlyALoneOutermostCandidateFallsBack) {
    // Nodes in creation order: 0 the outermost "(" (A, B), 1 A, 2 B, 3 the top above it (node 0, C), 4 C.
    // A node qualifies at diff 0, or at 0 < diff < 2 x its length; the first wins unless a later one has
    // a strictly smaller far.
    struct Case {
        const char *label;
        const char *text;
        std::vector<int> step1, step2;
    } cases[] = {
        // Identical sequences: every node has diff 0 and far 0, so the outermost node wins the tie; the
        // others qualified too, and the tree stays rooted at the top: A with B, then C.
        {"all lengths 0", "(\nA:0.00000,\nB:0.00000,\nC:0.00000);\n", {0, 1, 2, 0}, {0, 1, 1, 2}},
        // Equidistant: each leaf has diff 0.125 + 0.125 = 0.25, not below 2 x 0.125; the outermost node
        // (diff 0, far 0.125) and the top (diff 0) qualify. The outermost wins and the tree is kept.
        {"all lengths 0.125", "(\nA:0.12500,\nB:0.12500,\nC:0.12500);\n", {0, 1, 2, 0}, {0, 1, 1, 2}},
        // Nothing qualifies (diffs: outermost 0.15, A -0.225, B -0.025, top -0.15, C -0.05): the root goes
        // above the outermost node's second child, B, which leaves A with C.
        {"no candidate", "(\nA:-0.30000,\nB:0.10000,\nC:0.05000);\n", {0, 1, 0, 2}, {0, 2, 1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Held h({"A", "B", "C"});
        GuideTree tree(h.engine);
        ASSERT_TRUE(tree.readTreeText(c.text, "_tmp", 3));
        tree.buildGroups(3);
        ASSERT_EQ(tree.groupCount, 2);
        EXPECT_EQ(tree.groupRows[1], c.step1);
        EXPECT_EQ(tree.groupRows[2], c.step2);
    }
}

TEST(GuideTreeRooting, SplitBranchPartsAddUpToItsLength) {
    // C qualifies (diff = mean(0.005 + 0.115, 0.085 + 0.115) = 0.16 < 2 x 0.115) with the smallest far
    // (0.085), so the root splits C's branch: C keeps 0.16 x 0.5 = 0.08, as a float 0.0799999982. Its old
    // parent gets 0.115f - 0.08f = 0.0350000039, exact in float, so the B-C path is 0.085f + 0.115f =
    // 0.2000000030 and the step sits just below 80 (blosum62x2). Subtracting the unrounded 0.0800000012
    // would round to 0.0350000001, one float step short: 80.00000007, and blosum80 instead.
    Held h({"A", "B", "C"});
    GuideTree tree(h.engine);
    ASSERT_TRUE(tree.readTreeText("(\nA:0.00500,\nB:0.08500,\nC:0.11500);\n", "_tmp", 3));
    ASSERT_EQ(tree.root()->left->name, "C");
    EXPECT_EQ(tree.root()->left->dist, 0.08f);
    EXPECT_EQ(tree.root()->right->dist, 0.115f - 0.08f);
    ASSERT_TRUE(tree.computeSimilarities(3));
    const double bc = h.engine.result.distances[2][3];
    EXPECT_EQ(bc, 100.0 - 100.0 * (static_cast<double>(0.085f) + static_cast<double>(0.115f)));
    EXPECT_STREQ(proteinMatrixFor(true, bc).name, "blosum62x2");
}

TEST(GuideTreeReadBack, NamesDifferingOnlyInCaseAreTwoLeaves) {
    Held h({"Ab", "ab", "c"});
    GuideTree tree(h.engine);
    ASSERT_TRUE(tree.readTreeText("(\nAb:0.10000,\nab:0.20000,\nc:0.30000);\n", "_tmp", 3));
    EXPECT_EQ(tree.seqLeaf()[0]->name, "Ab");
    EXPECT_EQ(tree.seqLeaf()[1]->name, "ab");
    tree.buildGroups(3);
    ASSERT_EQ(tree.groupCount, 2);
    EXPECT_EQ(tree.groupRows[2], (std::vector<int>{0, 2, 2, 1})); // every sequence in the last step
}

TEST(GuideTreeReadBack, TwoSequenceTreeWithItsOwnText) {
    Held h({"Alpha", "beta"}, {{0.25}});
    std::ofstream(h.engine.workFilePath("_tmp")) << guideTreeText(h.engine, 1, 2);
    GuideTree tree(h.engine);
    ASSERT_TRUE(tree.readTree("_tmp", 2));
    EXPECT_TRUE(tree.isRooted);
    EXPECT_EQ(tree.root()->left->name, "Alpha"); // already rooted: not moved
    tree.computeWeights(2);
    EXPECT_EQ(h.weights(), (std::vector<int>{50, 50}));
    tree.buildGroups(2);
    EXPECT_EQ(tree.groupCount, 1);
    ASSERT_TRUE(tree.computeSimilarities(2));
    EXPECT_DOUBLE_EQ(h.engine.result.distances[1][2], 50.0);
}

TEST(GuideTreeReadBack, WeightsFloorAndFallback) {
    struct Case {
        const char *text;
        std::vector<int> weights;
    } cases[] = {
        {"(A:0.0,B:1.0);", {1, 100}},   // a leaf on a zero branch still weighs 1
        {"(A:0.0,B:0.0);", {50, 50}},   // all zero: every raw weight taken as 1
        {"(A,B);", {50, 50}},           // no distances: 100 / n
        {"(A:0.3,B:0.1);", {75, 25}},
        {"(A:-0.1,B:0.1);", {1, 1}},    // raws -10 and 10: a sum of 0 gives every weight 1
        {"(A:-0.2,B:0.1);", {1, 1}},    // raws -20 and 10: a negative sum likewise
    };
    for (const auto &c : cases) {
        Held h({"A", "B"});
        GuideTree tree(h.engine);
        ASSERT_TRUE(tree.readTreeText(c.text, "t", 2)) << c.text;
        tree.computeWeights(2);
        EXPECT_EQ(h.weights(), c.weights) << c.text;
    }
}

TEST(GuideTreeReadBack, SimilarityClampsAndDivergencePrompt) {
    struct Case {
        const char *text;
        char answer;
        bool result;
        double similarity;
        bool prompted;
    } cases[] = {
        {"(A:0.002,B:0.002);", 'y', true, 99.0, false}, // below 0.01: clamped up
        {"(A:0.525,B:0.525);", 'y', true, 0.0, false},  // 1.05: clamped, not listed
        {"(A:0.6,B:0.6);", 'y', true, 0.0, true},       // 1.2: clamped and listed
        {"(A:0.6,B:0.6);", 'n', false, -1.0, true},     // declined: the run ends
    };
    for (const auto &c : cases) {
        Held h({"A", "B"});
        h.messages.answer = c.answer;
        h.engine.result.distances[1][2] = h.engine.result.distances[2][1] = -1.0;
        GuideTree tree(h.engine);
        ASSERT_TRUE(tree.readTreeText(c.text, "t", 2));
        EXPECT_EQ(tree.computeSimilarities(2), c.result) << c.text;
        EXPECT_NEAR(h.engine.result.distances[1][2], c.similarity, 1e-4) << c.text;
        auto prompts = h.messages.of("prompt");
        ASSERT_EQ(prompts.size(), c.prompted ? 1u : 0u) << c.text;
        if (c.prompted) {
            EXPECT_EQ(prompts[0], "The following sequences are too divergent to be aligned:\n"
                                  "           B and A (distance 1.200)\n"
                                  "(All distances should be between 0.0 and 1.0)\n"
                                  "This may not be fatal but you have been warned!\n"
                                  "SUGGESTION: Remove one or more problem sequences and try again");
        }
    }

    // At most five pairs are named, later sequence first.
    Held many({"A", "B", "C", "D"});
    GuideTree tree(many.engine);
    ASSERT_TRUE(tree.readTreeText("((A:0.7,B:0.7):0.7,(C:0.7,D:0.7):0.7);", "t", 4));
    ASSERT_TRUE(tree.computeSimilarities(4));
    std::string prompt = many.messages.of("prompt").at(0);
    EXPECT_EQ(countOf(prompt, "(distance "), 5);
    EXPECT_NE(prompt.find("B and A (distance 1.400)\n           C and A (distance 2.800)\n"), std::string::npos);
    EXPECT_EQ(prompt.find("D and C"), std::string::npos);
}

TEST(GuideTreeReadBack, NamesAndBadTrees) {
    const std::string longName(34, 'x');
    {
        Held h({"Seq_One", longName.substr(0, 30)});
        GuideTree tree(h.engine);
        EXPECT_TRUE(tree.readTreeText("(Seq_One:0.1,\n" + longName + ":0.2);", "t", 2));
        EXPECT_EQ(tree.seqLeaf()[1]->name, longName.substr(0, 30));
        EXPECT_TRUE(h.messages.log.empty());
    }
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"A:0.1;", "Wrong format in tree file t"},
        {"", "Wrong format in tree file t"},
        {"(A:0.1,B:0.2", "Wrong format in tree file t"},
        {"(A:0.1,B:0.2,C:0.3);", "tree not compatible with alignment\n(2 sequences in alignment and 3 in tree"},
        {"(A:0.1,C:0.2);", "tree not compatible with alignment:\nB not found"},
        {"(a:0.1,B:0.2);", "tree not compatible with alignment:\nA not found"}, // case counts
        {"(A,B,C);", "input tree is unrooted and has no distances.\nCannot align sequences"},
    };
    for (const auto &c : cases) {
        bool three = c.text.starts_with("(A,B,C");
        Held h(three ? std::vector<std::string>{"A", "B", "C"} : std::vector<std::string>{"A", "B"});
        GuideTree tree(h.engine);
        EXPECT_FALSE(tree.readTreeText(c.text, "t", three ? 3 : 2)) << c.text;
        EXPECT_EQ(h.messages.of("error"), std::vector<std::string>{c.error}) << c.text;
    }
    Held h({"A", "B"});
    GuideTree tree(h.engine);
    EXPECT_FALSE(tree.readTree("nothing-here", 2));
    EXPECT_EQ(h.messages.of("error"), std::vector<std::string>{"cannot open nothing-here"});
}
