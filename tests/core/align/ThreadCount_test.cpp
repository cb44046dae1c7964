// A run gives the same bytes whatever the number of threads: rows, output order, weights, every message
// in its order and the guide tree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "EngineTestSupport.h"
#include "core/align/Aligner.h"
#include "core/align/PairwiseDistances.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

std::string fixture(const std::string &name) {
    std::ifstream in(std::string(BASEPAD_FIXTURES) + "/align-runs/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A sequence window's file (a title line, then the sequence) as one FASTA record.
std::string windowFile(const std::string &name) {
    const std::string text = fixture(name);
    // Drops the title line and keeps everything after the first newline; with no newline, find
    // gives npos, npos + 1 wraps to 0, and the whole text is kept.
    return ">" + name + "\n" + text.substr(text.find('\n') + 1) + "\n";
}

/// A family mutated from one ancestor, with `strangers` unrelated sequences among it (they are delayed and
/// added at the end).
std::string family(bool dna, int count, int length, int strangers, unsigned seed) {
    std::mt19937 rng(seed);
    const std::string letters = dna ? "ACGT" : "ACDEFGHIKLMNPQRSTVWY";
    // Each pick draws from rng, so one seed always yields the same family, which is what lets runs
    // be compared byte for byte.
    auto pick = [&] { return letters[rng() % letters.size()]; };
    std::string ancestor;
    for (int k = 0; k < length; ++k)
        ancestor.push_back(pick());
    std::string fasta;
    for (int i = 1; i <= count + strangers; ++i) {
        std::string s;
        for (char c : ancestor) {
            // For family members, a roll of 0..2 deletes the ancestor's letter, 3..19 substitutes
            // a random one and 20..99 keeps it. A roll of 99 also inserts an extra letter, so
            // lengths vary. Strangers (i > count) take a fresh random letter at every position.
            const auto roll = static_cast<int>(rng() % 100);
            if (i > count)
                s.push_back(pick());
            else if (roll >= 3)
                s.push_back(roll < 20 ? pick() : c);
            if (roll == 99)
                s.push_back(pick());
        }
        fasta += ">seq" + std::to_string(i) + "\n" + s + "\n";
    }
    return fasta;
}

// Everything a run produces that must not depend on the thread count; the defaulted == compares it
// field by field.
struct RunBytes {
    std::vector<std::vector<signed char>> rows;
    std::vector<int> lengths, outputOrder, weights;
    std::vector<std::string> log;
    std::string tree;
    int matAverage;
    bool operator==(const RunBytes &) const = default;
};

RunBytes runWith(int threads, const std::vector<std::string> &inputs, AlignMode mode) {
    // The thread count is set before the Bench is built and reset to 0 before returning, so it
    // does not leak into the next run or test.
    setPairwiseThreads(threads);
    Bench b;
    for (std::size_t k = 0; k < inputs.size(); ++k)
        EXPECT_GT(b.load(inputs[k], k > 0), 0) << inputs[k].substr(0, 40);
    b.engine.options.stripAllGaps = true;
    b.engine.options.mode = mode;
    EXPECT_EQ(runAlignment(b.engine, "_tmp"), RunStatus::aligned);
    // The guide tree is read from the "_tmp" work file that the run just wrote.
    std::ifstream tree(b.engine.workFilePath("_tmp"), std::ios::binary);
    setPairwiseThreads(0);
    return {b.engine.sequences.residues, b.engine.sequences.lengths, b.engine.result.outputOrder,
            b.engine.result.weights, b.messages.log, {std::istreambuf_iterator<char>(tree), {}},
            b.engine.penalties.matAverage};
}

} // namespace

TEST(ThreadCount, SameBytesWithOneTwoOrFourThreads) {
    const std::vector<std::vector<std::string>> inputs = {
        {fixture("globins.fa")},
        {windowFile("d1.dna") + windowFile("d2.dna") + windowFile("d3.dna")},
        {family(false, 40, 120, 3, 1)},
        {family(true, 30, 150, 2, 2)},
        {family(false, 64, 60, 0, 3)},
    };
    // Three modes over five inputs, each run with one, two and four threads: 45 runs in all.
    for (AlignMode mode : {AlignMode::standard, AlignMode::fast, AlignMode::accurate})
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const RunBytes one = runWith(1, inputs[k], mode);
            // Requiring more than three messages keeps the comparison from passing on two
            // near-empty logs.
            ASSERT_GT(one.log.size(), 3u);
            EXPECT_TRUE(runWith(2, inputs[k], mode) == one) << "input " << k;
            EXPECT_TRUE(runWith(4, inputs[k], mode) == one) << "input " << k;
        }
}

TEST(ThreadCount, AMissingScoreTableStopsAtTheFirstStepAsOneThreadDoes) {
    for (int threads : {1, 2}) {
        setPairwiseThreads(threads);
        Bench b;
        ASSERT_EQ(b.load(family(false, 12, 50, 0, 4)), 12);
        // With the matrix set to "none", both thread counts must stop with noScoreTable after the
        // "Aligning..." status.
        b.engine.params.matrix = "none";
        EXPECT_EQ(runAlignment(b.engine, "_tmp"), RunStatus::noScoreTable);
        const auto statuses = b.messages.of("status");
        EXPECT_EQ(statuses.back(), "Aligning...") << threads;
        setPairwiseThreads(0);
    }
}
