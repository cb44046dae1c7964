#include <gtest/gtest.h>

#include <fstream>

#include "core/tools/GeneticCodes.h"
#include "core/tools/SequenceTools.h"

using namespace basepad;

TEST(ReverseTools, ReverseAndComplementTable) {
    struct Case {
        const char *in, *reversed, *complement;
    } cases[] = {
        {"AACGTn", "nTGCAA", "nACGTT"},
        {"ACG", "GCA", "CGT"},
        {"", "", ""},
        {"acgtnACGTN", "NTGCAntgca", "NACGTnacgt"},
        {"A1 C", "C 1A", "GT"}, // characters outside the table are left out of the complement only
        // Ambiguity letters (records keep them) complement as their sets of bases: R=AG <-> Y=CT, ...
        {"RYKMSWBDHVU", "UVHDBWSMKYR", "ABDHVWSKMRY"},
        {"rykmswbdhvu", "uvhdbwsmkyr", "abdhvwskmry"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(reverseText(c.in), c.reversed) << c.in;
        EXPECT_EQ(reverseComplement(c.in), c.complement) << c.in;
    }
}

TEST(Translation, CodonTableCoversAllSixtyFourCodons) {
    const std::string bases = "TCAG";
    const std::string expected = "FFLLSSSSYYZZCCZWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";
    std::string got, gotLower;
    for (char a : bases)
        for (char b : bases)
            for (char c : bases) {
                got += translateCodon(std::string{a, b, c});
                gotLower += translateCodon(std::string{char(a + 32), char(b + 32), char(c + 32)});
            }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gotLower, expected);
}

TEST(Translation, PartialCodonsAndN) {
    struct Case {
        const char *codon;
        char letter;
    } cases[] = {
        // U reads as T; a character that is no base gives nothing.
        {"NAA", 'X'}, {"AnA", 'X'}, {"AAN", 'X'}, {"n", 'X'},   {"An", 'X'}, {"AA", 0},
        {"A", 0},     {"", 0},      {"AUG", 'M'}, {"A1N", 'X'}, {"A1G", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translateCodon(c.codon), c.letter) << c.codon;
}

TEST(Translation, WholeTextOneFrame) {
    struct Case {
        const char *text, *protein;
    } cases[] = {
        {"ATGGCCTAAGGN", "MAZX"}, {"atgaa", "M"}, {"atgan", "MX"}, {"", ""}, {"TAATAGTGA", "ZZZ"},
    };
    for (const auto &c : cases) {
        auto r = translateCommand(c.text, Selection{0, 0}, "Untitled", false);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].protein, c.protein) << c.text;
        EXPECT_EQ(r[0].header, "Translation of Untitled ");
    }
}

TEST(Translation, ThreeFramesOfWholeText) {
    auto r = translateCommand("ATGAAATGA", Selection{0, 0}, "x.dna", true);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].header, "Translation of x.dna Frame1");
    EXPECT_EQ(r[0].protein, "MKZ");
    EXPECT_EQ(r[1].header, "Translation of x.dna Frame2");
    EXPECT_EQ(r[1].protein, "ZN");
    EXPECT_EQ(r[2].header, "Translation of x.dna Frame3");
    EXPECT_EQ(r[2].protein, "EM");
}

TEST(Translation, SelectionFramesReadPastTheSelection) {
    // Bases 4 to 9 of CCCATGAAAGGG: frames 2 and 3 take bases 10 and 11 after the selection.
    const Selection sel{3, 6};
    auto one = translateCommand("CCCATGAAAGGG", sel, "Untitled", false);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].header, "Translation of Untitled 4->9 ");
    EXPECT_EQ(one[0].protein, "MK");
    auto three = translateCommand("CCCATGAAAGGG", sel, "Untitled", true);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].protein, "MK");
    EXPECT_EQ(three[1].header, "Translation of Untitled 4->9 Frame2");
    EXPECT_EQ(three[1].protein, "ZK");
    EXPECT_EQ(three[2].protein, "ER");
    // At the end of the text the last codon is partial, and an N in it still gives X.
    EXPECT_EQ(translateCommand("CCCATGAAAN", Selection{3, 6}, "U", true)[2].protein, "EX");
    EXPECT_EQ(translateCommand("CCCATGAAA", Selection{3, 6}, "U", true)[2].protein, "E");
}

// Every codon written with the ambiguity letters of records (N aside) translates to the amino acid all
// its readings agree on, else X, as Biopython translates it (tools/translation_expected.py), in the
// window's one-frame translation and in the numbered codes.
TEST(Translation, AmbiguityLettersAsBiopythonResolvesThem) {
    std::ifstream in(std::string(BASEPAD_FIXTURES) + "/tools/ambiguous_codons.bio");
    ASSERT_TRUE(in);
    const std::string letters = "ACGTRYKMSWBDHV";
    std::string codons;
    for (char a : letters)
        for (char b : letters)
            for (char c : letters)
                codons += std::string{a, b, c};
    std::string line;
    int tables = 0;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        const int number = std::stoi(line.substr(0, tab));
        // Biopython names the pairs D/N, E/Q and I/L by B, Z and J; the protein alphabet has no J and
        // its Z is the stop, so those codons are X here.
        std::string expected = line.substr(tab + 1);
        for (char &c : expected)
            c = c == 'B' || c == 'Z' || c == 'J' ? 'X' : c == '*' ? 'Z' : c;
        EXPECT_EQ(translateFrameWith(*geneticCode(number), codons, 1, codons.size(), 1), expected) << number;
        if (number == 1) {
            EXPECT_EQ(translateFrame(codons, 1, codons.size(), 1), expected);
        }
        ++tables;
    }
    EXPECT_EQ(tables, 3);
    // N keeps the window's rule: X before the table, even where every reading agrees (GCN is A).
    EXPECT_EQ(translateFrame("GCNGCBtar", 1, 9, 1), "XAZ");
}
