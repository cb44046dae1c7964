#include <gtest/gtest.h>

#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeTable.h"

using namespace basepad;

namespace {

std::size_t enzymeIndex(std::string_view name) {
    for (std::size_t i = 0; i < kEnzymeCount; ++i)
        if (enzymeTable()[i].name == name)
            return i;
    return kEnzymeCount;
}

EnzymeCuts cutsOf(std::string_view name, std::string_view text, bool circular) {
    return findCutSites(text, circular, {enzymeIndex(name)}).front();
}

} // namespace

TEST(CutSites, StrandsOriginAndEnds) {
    // EcoR I G^AATTC across the origin: the site starts at the last base, the cut falls between
    // the last base and the first (CUT 1), and the linear reading has no site at all.
    auto wrapped = cutsOf("EcoR I", "AATTCAAAAG", true);
    ASSERT_EQ(wrapped.sites.size(), 1u);
    EXPECT_EQ(wrapped.sites[0].position, 10u);
    EXPECT_EQ(wrapped.sites[0].cut, 1u);
    EXPECT_EQ(wrapped.fragments, std::vector<std::size_t>{10});
    EXPECT_TRUE(cutsOf("EcoR I", "AATTCAAAAG", false).sites.empty());

    // Fok I GGATG(9/13) read on the bottom strand (CATCC) cuts 13 bases before the site: off the
    // end of a linear sequence (site kept, no cut), around the origin of a circular one.
    const std::string text = std::string(5, 'A') + "catcc" + std::string(10, 'A');
    auto linear = cutsOf("Fok I", text, false);
    ASSERT_EQ(linear.sites.size(), 1u);
    EXPECT_EQ(linear.sites[0].strand, '-');
    EXPECT_EQ(linear.sites[0].position, 6u);
    EXPECT_FALSE(linear.sites[0].cut);
    EXPECT_TRUE(linear.fragments.empty());
    auto circular = cutsOf("Fok I", text, true);
    EXPECT_EQ(circular.sites[0].cut, 13u); // 6 - 13 around a 20-base circle, as Bio.Restriction has it

    // Both expectations above are what Bio.Restriction search gives (linear=False / True).
    // A palindrome is reported once, on the top strand; a site matching no published enzyme has no cut.
    auto both = cutsOf("BamH I", "ttggatccaa", false);
    ASSERT_EQ(both.sites.size(), 1u);
    EXPECT_EQ(both.sites[0].strand, '+');
    EXPECT_EQ(both.sites[0].cut, 4u);
    EXPECT_EQ(both.fragments, (std::vector<std::size_t>{3, 7}));
    auto unknown = cutsOf("Bbu I", "GGATGCxxGCATCC", false);
    EXPECT_EQ(unknown.sites.size(), 2u);
    EXPECT_TRUE(unknown.cuts.empty());
}

TEST(CutSites, AmbiguousBasesAreNoSites) {
    // GAATTC with an R or an N in it is no EcoR I site on either strand; an RNA record's U is its T.
    EXPECT_TRUE(cutsOf("EcoR I", "ccGARTTCccGAATNCcc", false).sites.empty());
    const auto rna = cutsOf("EcoR I", "ccGAAUUCcc", false);
    ASSERT_EQ(rna.sites.size(), 1u);
    EXPECT_EQ(rna.sites[0].position, 3u);
}

TEST(CutSites, FragmentsAlongTheSequence) {
    EXPECT_EQ(fragmentLengths({31, 239}, 240, false), (std::vector<std::size_t>{30, 208, 2}));
    // A circle from the first cut to the next, the piece across the origin last.
    EXPECT_EQ(fragmentLengths({31, 239}, 240, true), (std::vector<std::size_t>{208, 32}));
    EXPECT_EQ(fragmentLengths({5, 50, 90}, 100, true), (std::vector<std::size_t>{45, 40, 15}));
    EXPECT_EQ(fragmentLengths({1}, 240, true), (std::vector<std::size_t>{240}));
    EXPECT_TRUE(fragmentLengths({}, 240, true).empty());
}
