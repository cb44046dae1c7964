#include <gtest/gtest.h>

#include "core/tools/VectorRemoval.h"

using namespace basepad;

TEST(VectorRemoval, Cuts) {
    struct Case {
        const char *text, *left, *right, *result;
    } cases[] = {
        {"ttGAATTCatgcccAAGCTTgg", "GAATTC", "AAGCTT", "atgccc"},
        {"ttGAATTCatgccc", "gaattc", "", "atgccc"},           // lower-case site matches upper-case text
        {"ttgaattcatgccc", "GAATTC", "", "atgccc"},           // and the other way round
        {"ttGaAttcatgccc", "gaattc", "", "ttGaAttcatgccc"},   // mixed-case text matches neither form
        {"AAGCTTxxGAATTCinsert", "GAATTC", "AAGCTT", "insert"}, // right site only before the left one
        {"ACGTACGT", "", "", "ACGTACGT"},                     // empty sites cut nothing, on either side
        {"ACGTACGT", "", "ACG", ""},                          // first occurrence of the right site
        {"ACGTACGT", "CGT", "", "ACGT"},                      // first occurrence of the left site
        {"ACGTGG", "GG", "", ""},                             // a site ending at the last base
        {"ACGTGG", "", "GG", "ACGT"},
        {"ACGT", "TTT", "CCC", "ACGT"},                       // absent sites
        {"AC", "ACGT", "ACGT", "AC"},                         // sites longer than the text
        {"xxINSyyINSzz", "xx", "INS", ""},                    // right site inside the insert ends it
    };
    for (const auto &c : cases)
        EXPECT_EQ(removeVector(c.text, c.left, c.right), c.result) << c.text << " / " << c.left << " / " << c.right;
}

TEST(VectorRemoval, SitesAreRememberedOnlyOnOk) {
    VectorSites sites;
    sites.confirm(false, "GAATTC", "AAGCTT");
    EXPECT_EQ(sites.left, "");
    EXPECT_EQ(sites.right, "");
    sites.confirm(true, "gaattc", "AAGCTT");
    sites.confirm(false, "x", "y");
    EXPECT_EQ(sites.left, "gaattc");
    EXPECT_EQ(sites.right, "AAGCTT");
}
