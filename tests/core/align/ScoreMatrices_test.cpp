#include "core/align/ScoreMatrices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace basepad::align;

namespace {

int code(char residue) { return static_cast<int>(std::string_view(residueAlphabet).find(residue)); }

struct Expanded {
    ScoreTable table{};
    int matAverage = -12345;
    int letters = 0;
    int at(char a, char b) const { return table[code(a)][code(b)]; }
};

Expanded expand(std::string_view name, int scale, bool keepNegative = true) {
    const bool dna = name == "iub" || name == "plain";
    Expanded e;
    e.letters = expandMatrix(builtinMatrix(name).values, matrixIndexFor(dna ? dnaMatrixOrder : protMatrixOrder),
                             e.table, keepNegative, scale, e.matAverage);
    return e;
}

void expectGapCells(const ScoreTable &table) {
    for (int i = 0; i < kGapCode1; ++i) {
        ASSERT_EQ(table[i][kGapCode1], 0) << i;
        ASSERT_EQ(table[kGapCode1][i], 0) << i;
        ASSERT_EQ(table[i][kGapCode2], 0) << i;
        ASSERT_EQ(table[kGapCode2][i], 0) << i;
    }
    EXPECT_EQ(table[kGapCode1][kGapCode1], 1);
    EXPECT_EQ(table[kGapCode2][kGapCode2], 1);
    EXPECT_EQ(table[kGapCode1][kGapCode2], 1);
    EXPECT_EQ(table[kGapCode2][kGapCode1], 1);
}

} // namespace

TEST(ScoreMatrices, IndexTablesFollowTheResidueAlphabet) {
    const IndexTable prot = matrixIndexFor(protMatrixOrder);
    EXPECT_EQ(prot[0], 0);         // A
    EXPECT_EQ(prot[17], code('T'));
    EXPECT_EQ(prot[18], code('V')); // U has no column in the protein order
    EXPECT_EQ(prot[22], code('Z'));
    EXPECT_TRUE(std::all_of(prot.begin() + 23, prot.end(), [](int c) { return c == -1; }));

    const IndexTable dna = matrixIndexFor(dnaMatrixOrder);
    EXPECT_EQ(dna[4], code('G'));
    EXPECT_EQ(dna[12], code('U'));
    EXPECT_EQ(dna[16], code('Y'));
    EXPECT_TRUE(std::all_of(dna.begin() + 17, dna.end(), [](int c) { return c == -1; }));

    const IndexTable odd = matrixIndexFor("A*a");
    EXPECT_EQ(odd[0], 0);
    EXPECT_EQ(odd[1], -1);
    EXPECT_EQ(odd[2], -1);
}

TEST(ScoreMatrices, CatalogueNamesAndSizes) {
    for (const char *name : {"blosum30", "blosum40", "blosum45", "blosum62x2", "blosum80", "pam20", "pam60", "pam120",
                             "pam350", "identity", "gonnet1", "gonnet2", "gonnet3", "gonnet4", "gonnet5", "gonnet6"})
        EXPECT_EQ(builtinMatrix(name).values.size(), 276u) << name;
    EXPECT_EQ(builtinMatrix("iub").values.size(), 153u);
    EXPECT_EQ(builtinMatrix("plain").values.size(), 153u);
    EXPECT_STREQ(builtinMatrix("pam120").name, "pam120");
    for (const char *unknown : {"", "blosum", "BLOSUM30", "gonnet7", "gonnet250"})
        EXPECT_THROW(builtinMatrix(unknown), std::out_of_range) << unknown;
}

// Check values of every stored protein table: A-A, C-C, W-W, A-W, minimum and maximum of the stored values,
// and X-X where the published table has one (the Gonnet tables score X at 0).
TEST(ScoreMatrices, ProteinTablesReproduceTheirCheckValues) {
    struct Case {
        const char *name;
        int aa, cc, ww, aw, min, max, xx;
    };
    const Case cases[] = {
        {"blosum30", 4, 17, 20, -5, -7, 20, -1},
        {"blosum40", 5, 16, 19, -3, -6, 19, -1},
        {"blosum45", 5, 12, 15, -2, -5, 15, -1},
        {"blosum62x2", 8, 18, 22, -6, -8, 22, -2},
        {"blosum80", 7, 13, 16, -5, -8, 16, -2},
        {"pam20", 6, 10, 13, -16, -19, 13, -6},
        {"pam60", 5, 9, 13, -10, -12, 13, -3},
        {"pam120", 3, 9, 12, -7, -8, 12, -2},
        {"pam350", 2, 18, 27, -7, -10, 27, -1},
        {"identity", 10, 10, 10, 0, 0, 10, 10},
        // The shorter-distance Gonnet tables are computed from the one-decimal PAM 250 table, whose rounding
        // keeps a few values off the catalogue: these expect the computed value (catalogue in the comment).
        {"gonnet1", 93 /* catalogue 92 */, 163, 181, -120, -178 /* catalogue -171 */, 181, 0},
        {"gonnet2", 75, 153 /* catalogue 154 */, 173, -87, -125 /* catalogue -124 */, 173, 0},
        {"gonnet3", 59, 144, 166, -67 /* catalogue -68 */, -96, 166, 0},
        {"gonnet4", 46, 135, 158, -55, -78, 158, 0},
        {"gonnet5", 24, 115, 142, -36, -52, 142, 0},
        {"gonnet6", 16, 104, 132, -29, -42, 132, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Expanded e = expand(c.name, 1);
        EXPECT_EQ(e.letters, 24);
        EXPECT_EQ(e.at('A', 'A'), c.aa);
        EXPECT_EQ(e.at('C', 'C'), c.cc);
        EXPECT_EQ(e.at('W', 'W'), c.ww);
        EXPECT_EQ(e.at('A', 'W'), c.aw);
        EXPECT_EQ(e.at('W', 'A'), c.aw);
        EXPECT_EQ(e.at('X', 'X'), c.xx);
        const auto values = builtinMatrix(c.name).values;
        EXPECT_EQ(*std::min_element(values.begin(), values.end()), c.min);
        EXPECT_EQ(*std::max_element(values.begin(), values.end()), c.max);
    }
}

TEST(ScoreMatrices, GonnetSeriesFallsWithDistanceAndIgnoresAmbiguityCodes) {
    int previousAA = 1000;
    for (const char *name : {"gonnet1", "gonnet2", "gonnet3", "gonnet4", "gonnet5", "gonnet6"}) {
        SCOPED_TRACE(name);
        const Expanded e = expand(name, 1);
        EXPECT_LT(e.at('A', 'A'), previousAA);
        previousAA = e.at('A', 'A');
        for (char ambiguous : {'B', 'Z', 'X'})
            for (char other : std::string_view(protMatrixOrder))
                ASSERT_EQ(e.at(ambiguous, other), 0) << ambiguous << other;
    }
}

TEST(ScoreMatrices, IubAndPlainNucleotideTables) {
    const Expanded iub = expand("iub", 100);
    EXPECT_EQ(iub.letters, 18);
    struct Pair {
        char a, b;
        int iub, plain;
    };
    const Pair pairs[] = {
        {'A', 'R', 1000, 0}, {'A', 'C', -900, 0}, {'G', 'U', -900, 0}, {'T', 'U', 1000, 0},  {'U', 'U', 1000, 1000},
        {'A', 'A', 1000, 1000}, {'N', 'N', 1000, 0}, {'X', 'C', 1000, 0}, {'K', 'M', -900, 0}, {'S', 'W', -900, 0},
        {'B', 'A', -900, 0}, {'Y', 'B', 1000, 0},
    };
    const Expanded plain = expand("plain", 100);
    for (const Pair &p : pairs) {
        SCOPED_TRACE((std::string{p.a, p.b}));
        EXPECT_EQ(iub.at(p.a, p.b), p.iub);
        EXPECT_EQ(iub.at(p.b, p.a), p.iub);
        EXPECT_EQ(plain.at(p.a, p.b), p.plain);
    }
    // Letters outside the nucleotide order (E, F, ...) score nothing.
    for (char other : std::string_view(dnaMatrixOrder)) {
        EXPECT_EQ(iub.at('E', other), 0);
        EXPECT_EQ(iub.at(other, 'F'), 0);
    }
    expectGapCells(iub.table);
}

TEST(ScoreMatrices, IdentityScoresEveryLetterAgainstItselfOnly) {
    const Expanded e = expand("identity", 100);
    EXPECT_EQ(e.matAverage, 0);
    for (char a : std::string_view(residueAlphabet).substr(0, kMaxResidueCode + 1))
        for (char b : std::string_view(residueAlphabet).substr(0, kMaxResidueCode + 1)) {
            const int expected = a == b && a != 'U' ? 1000 : 0;
            ASSERT_EQ(e.at(a, b), expected) << a << b;
        }
    expectGapCells(e.table);
}

// The pairwise stage's default gap opening depends on this figure (BLOSUM30 at scale 100).
TEST(ScoreMatrices, MismatchAverageOfBlosum30) {
    EXPECT_EQ(expand("blosum30", 100).matAverage, 113);
    EXPECT_EQ(expand("blosum30", 100, false).matAverage, 113); // measured before the shift
}

TEST(ScoreMatrices, KeepNegativeFalseShiftsTheWholeSquareByTheMinimum) {
    const Expanded kept = expand("blosum30", 100, true);
    const Expanded shifted = expand("blosum30", 100, false);
    for (char a : std::string_view(protMatrixOrder))
        for (char b : std::string_view(protMatrixOrder))
            ASSERT_EQ(shifted.at(a, b), kept.at(a, b) + 700) << a << b;
    EXPECT_EQ(shifted.at('W', 'W'), 2700);
    EXPECT_EQ(shifted.at('A', 'W'), 200);
    // U and the gap codes take no part in the shift.
    for (int c = 0; c < 32; ++c) {
        ASSERT_EQ(shifted.table[code('U')][c], 0) << c;
        ASSERT_EQ(shifted.table[c][code('-')], 0) << c;
    }
    expectGapCells(shifted.table);
}

TEST(ScoreMatrices, UScoresNothingInAnyProteinTable) {
    for (const char *name : {"blosum62x2", "pam20", "gonnet5", "identity"})
        for (bool keepNegative : {true, false}) {
            const Expanded e = expand(name, 100, keepNegative);
            for (int c = 0; c < 32; ++c) {
                ASSERT_EQ(e.table[code('U')][c], 0) << name << ' ' << c;
                ASSERT_EQ(e.table[c][code('U')], 0) << name << ' ' << c;
            }
        }
}

TEST(ScoreMatrices, ExpansionStartsFromAClearedTable) {
    Expanded e;
    for (auto &row : e.table)
        row.fill(77);
    expandMatrix(builtinMatrix("identity").values, matrixIndexFor(protMatrixOrder), e.table, true, 1, e.matAverage);
    EXPECT_EQ(e.at('A', 'C'), 0);
    EXPECT_EQ(e.at('U', 'U'), 0);
    EXPECT_EQ(e.table[25][26], 0);
}

// Small hand-made matrices pin the arithmetic: the average divides the below-diagonal sum by the pair count
// of one letter fewer, truncated toward zero; the minimum scan skips column 0 below [0][0].
TEST(ScoreMatrices, ExpansionArithmeticOnSmallMatrices) {
    struct Case {
        const char *label, *order;
        std::vector<short> packed;
        bool keepNegative;
        int letters, matAverage;
        char a, b;
        int score;
    };
    const Case cases[] = {
        // 4 letters: sum -7 over (9 - 3) / 2 = 3 pairs is -2.33, truncated to -2 (flooring would give 3)
        {"truncation", "ACDE", {5, -1, 5, -2, 0, 5, -3, -1, 0, 5}, true, 5, 2, 'A', 'E', -3},
        // 3 letters: one pair to divide by, so the average is the whole below-diagonal sum
        {"three letters", "ACD", {5, -4, 5, 2, -6, 5}, true, 4, 8, 'C', 'D', -6},
        // 2 letters leave no pair to divide by: no average rather than a division by zero
        {"two letters", "AC", {5, -4, 5}, true, 3, 0, 'C', 'A', -4},
        // minimum -2 comes from D-C; A-C (-9) sits in column 0 and is not scanned, so it stays negative
        {"scan region", "ACD", {5, -9, 5, 0, -2, 5}, false, 4, 11, 'A', 'C', -7},
        {"scan region", "ACD", {5, -9, 5, 0, -2, 5}, false, 4, 11, 'D', 'C', 0},
        // an unknown letter in the order consumes no value
        {"gap in order", "A*C", {5, -1, 6}, true, 3, 0, 'C', 'A', -1},
        // too few values: the rest stays 0 and nothing past the end is read
        {"short input", protMatrixOrder, {4, 1}, true, 2, 0, 'B', 'A', 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Expanded e;
        e.letters = expandMatrix(c.packed, matrixIndexFor(c.order), e.table, c.keepNegative, 1, e.matAverage);
        EXPECT_EQ(e.letters, c.letters);
        EXPECT_EQ(e.matAverage, c.matAverage);
        EXPECT_EQ(e.at(c.a, c.b), c.score);
        EXPECT_EQ(e.at(c.b, c.a), c.score);
        expectGapCells(e.table);
    }
}
