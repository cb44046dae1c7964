#include <gtest/gtest.h>

#include <algorithm>

#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeSets.h"
#include "core/restriction/EnzymeSites.h"

using namespace basepad;

namespace {

const RestrictionEnzyme *named(const char *set, const char *name) { return findEnzyme(*enzymeSet(set), name); }

} // namespace

// Names as people type them: no blanks, any case, a trailing I on a table name without one.
TEST(EnzymeNames, TypedNamesFindTheTablesRows) {
    struct Case {
        const char *set, *typed, *expected;
    } cases[] = {
        {"basic", "EcoRI", "EcoR I"},      {"basic", "bamhi", "BamH I"},   {"basic", "Sau3AI", "Sau 3A"},
        {"basic", "sau 3a", "Sau 3A"},     {"basic", "EcoR I", "EcoR I"},  {"basic", "HINDIII", "Hind III"},
        {"commercial", "EcoR I", "EcoRI"}, {"commercial", "bsai", "BsaI"}, {"commercial", "Sau3AI", "Sau3AI"},
    };
    for (const auto &c : cases) {
        const auto *e = named(c.set, c.typed);
        ASSERT_NE(e, nullptr) << c.set << " " << c.typed;
        EXPECT_EQ(e->name, c.expected) << c.typed;
    }
    // A trailing I is added only to a name without one: EcoRII is no basic enzyme.
    for (const char *unknown : {"EcoRII", "ecor", "Xyz", ""})
        EXPECT_EQ(named("basic", unknown), nullptr) << unknown;
    std::string bad;
    EXPECT_TRUE(enzymesNamed(*enzymeSet("basic"), "EcoRI,bamhi,Nope", bad).empty());
    EXPECT_EQ(bad, "Nope");
}

TEST(EnzymeSets, NamedSetsHoldTheirEnzymes) {
    EXPECT_EQ(enzymeSet("basic")->size(), 59u);
    EXPECT_GT(enzymeSet("commercial")->size(), 600u);
    EXPECT_FALSE(enzymeSet("nothing"));
    const auto neb = *enzymeSet("neb");
    EXPECT_TRUE(findEnzyme(neb, "BsaI"));
    EXPECT_FALSE(findEnzyme(neb, "AanI")); // a Thermo Fisher enzyme only
    const auto unique6 = *enzymeSet("unique6");
    for (const auto *e : unique6)
        EXPECT_GE(std::count_if(e->site.begin(), e->site.end(), [](char c) { return c != 'N'; }), 6) << e->name;
    EXPECT_NE(commercialRelease().find("REBASE"), std::string_view::npos);
    // Two-cut enzymes keep both cuts; BaeI (10/15)ACNNNNGTAYC(12/7).
    const auto *bae = named("commercial", "BaeI");
    ASSERT_EQ(bae->cuts.size(), 2u);
    EXPECT_EQ(bae->cuts[0].top, -10);
    EXPECT_EQ(bae->cuts[0].bottom, -15);
    EXPECT_EQ(bae->cuts[1].top, 23);
    EXPECT_EQ(bae->cuts[1].bottom, 18);
}

// IUPAC sites, both strands, cuts outside the site, Dam/Dcm overlaps and fragments in order.
TEST(EnzymeSites, IupacSitesCutsAndMethylationMarks) {
    const std::string text = "AAGGTCTCAAAAAAAACCAGGAAAGATCCAAAAAAAAAAAAAAGAGACCAATTTTTTT";
    const auto *bsa = named("commercial", "BsaI");
    const auto *bam = named("commercial", "BamHI");
    const auto *bst = named("commercial", "BstNI"); // CCWGG
    const auto found = findEnzymeSites(text, false, {bsa, bam, bst});
    ASSERT_EQ(found[0].sites.size(), 2u);
    EXPECT_EQ(found[0].sites[0].position, 3u);
    EXPECT_EQ(found[0].sites[0].strand, '+');
    EXPECT_EQ(found[0].sites[0].cuts[0].top, 2u + 7); // GGTCTC(1/5)
    EXPECT_EQ(found[0].sites[0].cuts[0].bottomOffset, 4);
    EXPECT_EQ(found[0].sites[1].strand, '-');
    EXPECT_EQ(found[0].sites[1].cuts[0].top, text.find("GAGACC") - 5);
    EXPECT_EQ(found[1].sites.size(), 0u); // GGATCC absent: AGATCC only
    ASSERT_EQ(found[2].sites.size(), 1u);
    EXPECT_TRUE(found[2].sites[0].dcm);
    EXPECT_FALSE(found[0].sites[0].dam);
    // An N in the text matches only a site letter that allows every base.
    EXPECT_TRUE(findEnzymeSites("AAGGNTCCAA", false, {bam})[0].sites.empty());
    // Across the origin of a circle, fragments from the first cut round to it.
    const std::string circle = "ATCCAAAAAAAAGAATTCAAAAAAAAAAGG";
    const auto *eco = named("commercial", "EcoRI");
    const auto both = findEnzymeSites(circle, true, {eco, bam});
    EXPECT_EQ(both[1].sites.at(0).position, 29u);
    EXPECT_TRUE(both[1].sites[0].dam);
    EXPECT_EQ(both[0].cuts, std::vector<std::size_t>{14});
    EXPECT_EQ(fragmentLengths({3, 14}, 30, true), (std::vector<std::size_t>{11, 19}));
    EXPECT_EQ(fragmentLengths({3, 14}, 30, false), (std::vector<std::size_t>{2, 11, 17}));
}
