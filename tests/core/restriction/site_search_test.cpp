#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/restriction/EnzymeTable.h"
#include "core/restriction/RestrictionMap.h"
#include "core/restriction/SiteSearch.h"

using namespace basepad;

namespace {

const EnzymeRow &row(const RestrictionMap &map, std::string_view name) {
    for (const auto &r : map.rows())
        if (r.name == name)
            return r;
    throw std::runtime_error("no row " + std::string(name));
}

} // namespace

TEST(EnzymeTable, HoldsFiftyNineRowsOfPlainBasesInNameOrder) {
    const auto &t = enzymeTable();
    EXPECT_EQ(t.front().name, "Aat II");
    EXPECT_EQ(t[30].name, "Kpn I");
    EXPECT_EQ(t[30].site, "GGTACC");
    EXPECT_EQ(t.back().name, "Xho I");
    EXPECT_EQ(t.back().site, "CTCGAG");
    std::set<std::string_view> names;
    for (const auto &e : t) {
        names.insert(e.name);
        EXPECT_EQ(e.site.find_first_not_of("ACGT"), std::string_view::npos) << e.name;
    }
    EXPECT_EQ(names.size(), kEnzymeCount);
}

// Each case: searched text, then the rows that must report something; every other row reports "0" and "".
struct SearchCase {
    const char *text;
    std::vector<std::tuple<const char *, const char *, const char *>> hits; // name, cuts, positions
};

TEST(SiteSearch, ReportsOverlappingOneStrandExactOccurrences) {
    const std::vector<SearchCase> cases = {
        {"GATCGATC",
         {{"Cla I", "1", "2,"}, {"Mbo I", "2", "1,5,"}, {"Sau 3A", "2", "1,5,"},
          {"Taq I", "1", "3,"}}},
        {"gaattc", {{"EcoR I", "1", "1,"}}},
        {"AAGAATTC", {{"EcoR I", "1", "3,"}}},      // site ending on the last base
        {"GCGCGC", {{"BssH II", "1", "1,"}, {"Cfo I", "2", "1,3,"}, {"Hha I", "2", "1,3,"}}},
        {"GATCC", {{"Mbo I", "1", "1,"}, {"Sau 3A", "1", "1,"}}}, // GGATC read on the other strand only
        {"GANTTCAGAATNC", {}},                      // N matches nothing, nothing is expanded
        {"GAT", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        RestrictionMap map;
        map.siteSearch(c.text);
        ASSERT_EQ(map.rows().size(), kEnzymeCount);
        for (const auto &r : map.rows()) {
            std::string cuts = "0", positions;
            for (const auto &[name, hc, hp] : c.hits)
                if (r.name == name)
                    cuts = hc, positions = hp;
            EXPECT_EQ(r.cutsText(), cuts) << c.text << " " << r.name;
            EXPECT_EQ(r.positionsText(), positions) << c.text << " " << r.name;
        }
    }
}

TEST(SiteSearch, KeepsAnUpperCasedCopyAndReportsPositionsInIt) {
    RestrictionMap map;
    map.siteSearch("ccgaattcgg-x");
    EXPECT_EQ(map.sequence(), "CCGAATTCGG-X");
    EXPECT_EQ(row(map, "EcoR I").positionsText(), "3,");
    EXPECT_EQ(map.layoutMode(), kSearchLayoutMode);
}

TEST(SiteSearch, ManyPositionsAreCommaTerminated) {
    EXPECT_EQ(cutPositionsText({12, 345}), "12,345,");
    EXPECT_EQ(cutPositionsText({}), "");
    EXPECT_EQ(cutCountText(0), "0");
    EXPECT_EQ(cutCountText(1234), "1234");
}

// The one-pass search must report exactly what a plain scan of each site reports.
TEST(SiteSearch, OnePassSearchAgreesWithPlainScan) {
    std::vector<std::string_view> sites;
    for (const auto &e : enzymeTable())
        sites.push_back(e.site);
    sites.push_back("GAN");          // not plain bases: scanned on its own
    sites.push_back("GATCGATCGATC"); // longer than the k-mer tables
    sites.push_back("");

    std::mt19937 rng(7);
    for (const char *alphabet : {"ACGT", "ACGTNacgt-", "GC"}) {
        const std::string letters(alphabet);
        std::string text(20000, 'A');
        for (char &ch : text)
            ch = letters[rng() % letters.size()];
        const auto all = findAllSites(text, sites);
        ASSERT_EQ(all.size(), sites.size());
        for (std::size_t i = 0; i < sites.size(); ++i) {
            std::vector<std::size_t> plain;
            for (std::size_t p = 0; !sites[i].empty() && p + sites[i].size() <= text.size(); ++p)
                if (text.compare(p, sites[i].size(), sites[i]) == 0)
                    plain.push_back(p + 1);
            EXPECT_EQ(all[i], plain) << alphabet << " " << sites[i];
        }
    }
}

// A site of plain bases never matches an ambiguous base of a record; a site written with ambiguity
// letters matches a base only where the site's letter allows every reading of it.
TEST(SiteSearch, AmbiguousBasesMatchOnlyWhatTheSiteAllows) {
    const std::string text = "GAATTC.GARTTC.GANTTC.GCAGC.GCRGC.GCNGC.GGACC.GGWCC";
    const auto plain = findAllSites(text, {"GAATTC", "GGACC"});
    EXPECT_EQ(plain[0], (std::vector<std::size_t>{1}));                                    // not GARTTC nor GANTTC
    EXPECT_EQ(plain[1], (std::vector<std::size_t>{40}));                                   // not GGWCC
    EXPECT_EQ(findDegenerateSites(text, "GCNGC"), (std::vector<std::size_t>{22, 28, 34})); // N allows A, R, N
    EXPECT_EQ(findDegenerateSites(text, "GGWCC"), (std::vector<std::size_t>{40, 46}));     // W allows A and W
    EXPECT_EQ(findDegenerateSites(text, "GARTTC"), (std::vector<std::size_t>{1, 8}));      // R allows A, R; not N
    EXPECT_EQ(findDegenerateSites("gcrgc", "GCNGC"), std::vector<std::size_t>{1});         // either case
}
