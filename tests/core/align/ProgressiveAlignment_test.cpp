#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "core/align/Aligner.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

struct Input {
    std::vector<std::string> names, seqs;
    std::string fasta() const {
        std::string f;
        for (std::size_t i = 0; i < names.size(); ++i)
            f += ">" + names[i] + "\n" + seqs[i] + "\n";
        return f;
    }
};

std::string degapped(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
    return s;
}

// Runs a whole alignment and checks what every run must leave: each row degaps to its input, all rows
// have one length, result.outputOrder lists each sequence once, the last status is the alignment score.
void expectSoundRun(Bench &b, const Input &in) {
    const int n = static_cast<int>(in.seqs.size());
    ASSERT_EQ(b.load(in.fasta()), n);
    ASSERT_EQ(runAlignment(b.engine, "_tmp"), RunStatus::aligned);
    ASSERT_EQ(b.engine.sequences.count, n);
    std::vector<int> seen(n + 1, 0);
    for (int p = 1; p <= n; ++p) {
        const int s = b.engine.result.outputOrder[p];
        ASSERT_TRUE(s >= 1 && s <= n);
        ++seen[s];
    }
    for (int s = 1; s <= n; ++s) {
        EXPECT_EQ(seen[s], 1) << "sequence " << s;
        EXPECT_EQ(degapped(b.text(s)), in.seqs[s - 1]);
        EXPECT_EQ(b.engine.sequences.lengths[s], b.engine.sequences.lengths[1]);
        EXPECT_EQ(b.engine.sequences.residues[s][b.engine.sequences.lengths[s] + 1], kEndMarker);
    }
    ASSERT_FALSE(b.messages.of("status").empty());
    EXPECT_EQ(b.messages.of("status").back().rfind("Alignment Score ", 0), 0u);
}

const Input kGlobins = {{"hba", "hbb", "mb", "lgb", "gp"},
                        {"VLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHFDLSHGSAQVKGHGKKVADALTNAVAHV",
                         "VHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDGLAHL",
                         "VLSEGEWQLVLHVWAKVEADVAGHGQDILIRLFKSHPETLEKFDRFKHLKTEAEMKASEDLKKHGVTVLTALGAILK",
                         "GALTESQAALVKSSWEEFNANIPKHTHRFFILVLEIAPAAKDLFSFLKGTSEVPQNNPELQAHAGKVFKLVYEAAIQL",
                         "MKVLAAGIVGLLLAAGCSSSKEESKETPKLSAEQKSQFESLVNQLTSEEEGAKMLEKLRSGA"}};

} // namespace

TEST(ProgressiveAlign, WholeRunsKeepEverySequence) {
    const std::vector<Input> inputs = {
        kGlobins,
        // DNA with an insertion and a repeated sequence (distance 0).
        {{"d1", "d2", "d3", "d4"},
         {"ACGTTGCAAGGCTTACGATCGATCGGA", "ACGTTGCAAGGCTTTTTACGATCGATCGGA", "ACGTTGCAAGGCTTACGATCGATCGGA",
          "TTGCAAGCTTACGATCCATCG"}},
        // Three sequences: the tree is a trichotomy.
        {{"p1", "p2", "p3"}, {"MKVLAAGIVGLWEHKR", "MKVLGIVGLWEHKR", "MRVLAAGLVGLWDHKR"}},
        // Two sequences.
        {{"x", "y"}, {"MKVLAAGIVG", "MKVLGIVG"}},
        // An empty sequence (the pairwise stage puts it at distance 2): it joins as a row of gaps.
        {{"e", "m"}, {"", "MKVLAAGIVG"}},
        // An empty name: its leaf in the tree text is the empty name, and it is found there.
        {{"", "n2", "n3"}, {"MKVLAAGIVG", "MKVLGIVG", "MRVLAAGLVG"}},
    };
    for (const auto &in : inputs) {
        Bench b;
        SCOPED_TRACE(in.names.front());
        expectSoundRun(b, in);
    }
}

TEST(ProgressiveAlign, TreeTiesAndNameCaseDecideTheOrder) {
    struct Case {
        const char *label;
        Input in;
        std::vector<int> order;
    } cases[] = {
        // All distances 0, so every branch of the three-leaf tree is 0 and every node ties at diff 0;
        // the outermost node wins and the tree stays as written: a with b, then c.
        {"identical", {{"a", "b", "c"}, {"MKVLAAGIVG", "MKVLAAGIVG", "MKVLAAGIVG"}}, {0, 1, 2, 3}},
        // One substitution in ten: d(Ab, ab) = d(Ab, c) = 0.1, d(ab, c) = 0, so the tree is
        // (Ab:0.1, ab:0, c:0). Only Ab's branch qualifies (diff 0.1 < 0.2); the root splits it and the
        // steps are ab with c, then Ab. Every name finds its own leaf, so no step is delayed.
        {"names differing in case", {{"Ab", "ab", "c"}, {"MKVLAAGIVG", "MKVLAWGIVG", "MKVLAWGIVG"}}, {0, 2, 3, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Bench b;
        expectSoundRun(b, c.in);
        EXPECT_EQ(b.engine.result.outputOrder, c.order);
        for (const auto &s : b.messages.of("status"))
            EXPECT_EQ(s.find("Delayed"), std::string::npos) << s;
    }
}

TEST(ProgressiveAlign, ARepeatedRunGivesTheSameAlignment) {
    Bench b;
    expectSoundRun(b, kGlobins);
    std::vector<std::string> first;
    for (int s = 1; s <= 5; ++s)
        first.push_back(b.text(s));
    const auto order = b.engine.result.outputOrder;
    // The next run starts again from the ungapped sequences.
    ASSERT_EQ(runAlignment(b.engine, "_tmp"), RunStatus::aligned);
    ASSERT_EQ(b.engine.sequences.count, 5);
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(b.text(s), first[s - 1]);
    EXPECT_EQ(b.engine.result.outputOrder, order);
}

TEST(ProgressiveAlign, SingleSequence) {
    Bench b;
    ASSERT_EQ(b.load(">only\nMKVLAAGIVG\n"), 1);
    ASSERT_EQ(runAlignment(b.engine, "_tmp"), RunStatus::aligned);
    ASSERT_EQ(b.engine.sequences.count, 1);
    EXPECT_EQ(b.engine.result.outputOrder[1], 1);
    EXPECT_EQ(b.text(1), "MKVLAAGIVG");
    auto status = b.messages.of("status");
    ASSERT_GE(status.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(status.end() - 4, status.end()),
              (std::vector<std::string>{"Start of Multiple Alignment", "There are 0 groups", "Aligning...",
                                        "Alignment Score 0"}));
}

TEST(ProgressiveAlign, DivergentSequencesJoinOneByOne) {
    // Unrelated sequences: no group step aligns anything; every sequence after the first joins alone.
    Bench b;
    const Input in = {{"u1", "u2", "u3", "u4"},
                      {"MWYCHPQRNDEIKWWYCH", "GGSTAVLIPFNQGGSTAVL", "KRDEKRDEHHKRDEQQN", "CCCMMMWWWFFFYYYC"}};
    expectSoundRun(b, in);
    const auto status = b.messages.of("status");
    int delayed = 0, joined = 0;
    for (const auto &s : status) {
        if (s.find("Delayed") != std::string::npos)
            ++delayed;
        if (s.rfind("Sequence:", 0) == 0)
            ++joined;
    }
    EXPECT_EQ(delayed, 3); // every group of the four-leaf tree
    EXPECT_EQ(joined, 3);
    EXPECT_NE(std::find(status.begin(), status.end(), "There are 3 groups"), status.end());
}
