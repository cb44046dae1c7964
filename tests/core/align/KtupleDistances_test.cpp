#include <gtest/gtest.h>

#include <random>
#include <string_view>

#include "EngineTestSupport.h"
#include "core/align/Aligner.h"
#include "core/align/KtupleDistances.h"
#include "core/align/PairwiseDistances.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

std::vector<signed char> codes(std::string_view letters) {
    const std::string_view alphabet(residueAlphabet);
    std::vector<signed char> out;
    for (char c : letters)
        out.push_back(static_cast<signed char>(c == '-' ? kGapCode1 : static_cast<int>(alphabet.find(c))));
    return out;
}

// The identity ktupleDistances finds for the pair (a, b): b's words against a's index.
float ktupleIdentity(std::string_view a, std::string_view b, bool dna) {
    const std::vector<signed char> ca = codes(a), cb = codes(b);
    KtupleIndex index(dna);
    index.build(ktupleWords(ca.data(), static_cast<int>(ca.size()), dna));
    return index.identity(ktupleWords(cb.data(), static_cast<int>(cb.size()), dna));
}

std::string randomSequence(std::mt19937 &rng, std::string_view letters, int length) {
    std::string s;
    for (int k = 0; k < length; ++k)
        s.push_back(letters[rng() % letters.size()]);
    return s;
}

/// count sequences mutated from one ancestor: substitutions and a few short insertions and deletions.
std::string family(bool dna, int count, int length, unsigned seed) {
    std::mt19937 rng(seed);
    const std::string_view letters = dna ? "ACGT" : "ACDEFGHIKLMNPQRSTVWY";
    const std::string ancestor = randomSequence(rng, letters, length);
    std::string fasta;
    for (int i = 1; i <= count; ++i) {
        std::string s;
        for (char c : ancestor) {
            const auto roll = static_cast<unsigned>(rng() % 100);
            if (roll < 3)
                continue; // deletion
            s.push_back(roll < 25 ? letters[rng() % letters.size()] : c);
            if (roll == 99)
                s += randomSequence(rng, letters, 1 + static_cast<int>(rng() % 4u));
        }
        fasta += ">s" + std::to_string(i) + "\n" + s + "\n";
    }
    return fasta;
}

/// Every row of the run holds the sequence it was loaded with, in order, gaps aside; all rows are equally long.
void expectValidAlignment(const Bench &aligned, const Bench &original) {
    const int n = original.engine.sequences.count;
    ASSERT_EQ(aligned.engine.sequences.count, n);
    for (int i = 1; i <= n; ++i) {
        std::string row = aligned.text(i);
        EXPECT_EQ(row.size(), aligned.text(1).size()) << i;
        std::erase(row, '-');
        EXPECT_EQ(row, original.text(i)) << i;
    }
    std::vector<int> order(aligned.engine.result.outputOrder.begin() + 1,
                           aligned.engine.result.outputOrder.begin() + 1 + n);
    std::sort(order.begin(), order.end());
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(order[static_cast<std::size_t>(k)], k + 1);
}

} // namespace

TEST(KtupleIdentity, EstimatesOnTheIdentityScale) {
    struct Case {
        const char *a, *b;
        bool dna;
        float low, high;
    } cases[] = {
        {"MKVLAAGIVGLLLAHWEPRTSC", "MKVLAAGIVGLLLAHWEPRTSC", false, 100.0f, 100.0f},
        {"ACGTTGCAAGGCTTACCGATAGCT", "ACGTTGCAAGGCTTACCGATAGCT", true, 100.0f, 100.0f},
        {"ACGUUGCAAGGCUUACCGAUAGCU", "ACGTTGCAAGGCTTACCGATAGCT", true, 100.0f, 100.0f}, // U reads as T
        // An insertion of three moves the rest of the hits three diagonals over: still in the band.
        {"MKVLAAGIVGLLLAHWEPRTSC", "MKVLAAGIVGQQQLLLAHWEPRTSC", false, 95.0f, 100.0f},
        // Every other residue changed: no shared pair of neighbours is left.
        {"MKVLAAGIVGLLLAHWEPRTSC", "MRVEAQGWVNLSLCHYEFRKSD", false, 0.0f, 0.0f},
        // Gaps and letters outside the word alphabet break words rather than match: MK and VL are shared
        // out of four word positions, f = 0.5, and the estimate is its square root.
        {"MK-VL", "MKXVL", false, 70.7f, 70.72f},
        {"M", "M", false, 0.0f, 0.0f}, // shorter than a word
        {"", "MKV", false, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        const float identity = ktupleIdentity(c.a, c.b, c.dna);
        EXPECT_GE(identity, c.low) << c.a << " / " << c.b;
        EXPECT_LE(identity, c.high) << c.a << " / " << c.b;
    }
}

TEST(KtupleIdentity, CloserRelativesScoreHigher) {
    std::mt19937 rng(5);
    const std::string_view letters = "ACDEFGHIKLMNPQRSTVWY";
    const std::string ancestor = randomSequence(rng, letters, 300);
    float previous = 101.0f;
    for (int changed : {0, 10, 25, 45, 70}) {
        std::string s = ancestor;
        for (std::size_t k = 0; k < s.size(); ++k)
            if (static_cast<int>(rng() % 100) < changed)
                s[k] = letters[(letters.find(s[k]) + 1 + rng() % 19) % 20];
        const float identity = ktupleIdentity(ancestor, s, false);
        EXPECT_LT(identity, previous) << changed;
        previous = identity;
    }
}

TEST(FastMode, AlignsEveryRowAndNamesItsOwnStage) {
    for (bool dna : {false, true}) {
        const std::string input = family(dna, 12, 120, dna ? 3u : 4u);
        Bench original, fast;
        ASSERT_EQ(original.load(input), 12);
        ASSERT_EQ(fast.load(input), 12);
        fast.engine.options.stripAllGaps = true;
        fast.engine.options.mode = AlignMode::fast;
        ASSERT_EQ(runAlignment(fast.engine, "_tmp"), RunStatus::aligned);
        expectValidAlignment(fast, original);

        const auto statuses = fast.messages.of("status");
        const std::string start = dna ? "Start of k-tuple distances (word length 4)"
                                      : "Start of k-tuple distances (word length 2)";
        ASSERT_GE(statuses.size(), 4u);
        EXPECT_EQ(statuses[2], start);
        EXPECT_EQ(statuses[3], "K-tuple distances of 66 pairs done");
        for (const auto &s : statuses)
            EXPECT_EQ(s.find("Aligned. Score"), std::string::npos) << s;
        EXPECT_EQ(statuses.back().rfind("Alignment Score ", 0), 0u);
    }
}

TEST(FastMode, DistancesDoNotDependOnTheThreadCount) {
    const std::string input = family(false, 30, 150, 9);
    std::vector<std::vector<double>> byThreads[2];
    for (int threads : {1, 2}) {
        setPairwiseThreads(threads);
        Bench b;
        ASSERT_EQ(b.load(input), 30);
        ktupleDistances(b.engine);
        byThreads[threads - 1] = b.engine.result.distances;
    }
    setPairwiseThreads(0);
    EXPECT_EQ(byThreads[0], byThreads[1]);
    for (int i = 1; i <= 30; ++i)
        for (int j = 1; j <= 30; ++j)
            if (i != j) {
                EXPECT_EQ(byThreads[0][i][j], byThreads[0][j][i]);
                EXPECT_GE(byThreads[0][i][j], 0.0);
                EXPECT_LT(byThreads[0][i][j], 0.6) << i << "," << j; // siblings about 57 % identical
            }
}
