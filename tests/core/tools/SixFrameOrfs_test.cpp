#include <gtest/gtest.h>

#include "core/tools/GeneticCodes.h"
#include "core/tools/SixFrameOrfs.h"

using namespace basepad;

namespace {

std::vector<ReadingFrame> orfs(std::string_view text, std::size_t min, bool circular, int table = 1) {
    OrfOptions o;
    o.minCodons = min;
    o.circular = circular;
    return findSixFrameOrfs(text, *geneticCode(table), o);
}

} // namespace

TEST(SixFrameOrfs, StartsStopsStrandsAndOrigin) {
    // ATG AAA ATG TAA: the first ATG after the frame start gives the one ORF of this stop.
    auto plus = orfs("ccATGAAAATGTAAcc", 1, false);
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_EQ(plus[0].from, 3u);
    EXPECT_EQ(plus[0].to, 14u);
    EXPECT_EQ(plus[0].codons, 3u);
    EXPECT_EQ(plus[0].strand, '+');
    EXPECT_TRUE(orfs("ccATGAAAATGTAAcc", 4, false).empty()); // 3 codons < 4

    // The same ORF on the bottom strand, in top-strand positions (from > to).
    auto minus = orfs("ggTTACATTTTCATgg", 1, false);
    ASSERT_EQ(minus.size(), 1u);
    EXPECT_EQ(minus[0].from, 14u);
    EXPECT_EQ(minus[0].to, 3u);
    EXPECT_EQ(minus[0].strand, '-');

    // Across the origin: AAA TAA | cc ATG AAA -> only a circle joins the ATG to the stop.
    const std::string circle = "AAATAAccATGAAA";
    EXPECT_TRUE(orfs(circle, 1, false).empty());
    auto across = orfs(circle, 1, true);
    ASSERT_EQ(across.size(), 1u);
    EXPECT_EQ(across[0].from, 9u);
    EXPECT_EQ(across[0].to, 6u);
    EXPECT_EQ(across[0].codons, 3u);

    // A codon with N is neither start nor stop; another table's stops end ORFs elsewhere.
    EXPECT_TRUE(orfs("ATNAAATAA", 1, false).empty());
    // Ambiguity letters start and stop an ORF only where every reading does: TAR (TAA, TAG) stops,
    // TRA (TAA, TGA) too; RTG (ATG, GTG) does not start one, and TAY (TAC, TAT) is Y.
    EXPECT_EQ(orfs("ATGAAATAR", 1, false).front().to, 9u);
    EXPECT_EQ(orfs("ATGAAATRAcc", 1, false).front().to, 9u);
    EXPECT_TRUE(orfs("RTGAAATAA", 1, false).empty());
    EXPECT_EQ(orfs("ATGTAYAAATAA", 1, false).front().codons, 3u);
    EXPECT_EQ(orfs("ATGAAAUAA", 1, false).front().to, 9u); // U reads as T
    // The bottom strand reads the complements: TTA reversed-complemented is TAA, YTA is TAR.
    EXPECT_EQ(orfs("YTATTTCAT", 1, false).front().from, 9u);
    EXPECT_EQ(orfs("ATGAAATGAAGATAA", 1, false, 1).front().to, 9u);  // TGA stops the standard code
    EXPECT_EQ(orfs("ATGAAATGAAGATAA", 1, false, 2).front().to, 12u); // TGA is W, AGA a stop there
}

TEST(GeneticCodes, PublishedTables) {
    EXPECT_FALSE(geneticCode(7));
    EXPECT_FALSE(geneticCode(0));
    const auto standard = geneticCode(1);
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->letters, "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG");
    EXPECT_EQ(translateFrameWith(*standard, "ATGNCCTAAgc", 1, 11, 1), "MXZ");
    EXPECT_EQ(translateFrameWith(*geneticCode(6), "TAATAGTGA", 1, 9, 1), "QQZ"); // ciliate code
}
