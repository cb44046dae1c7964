#include <gtest/gtest.h>

#include "core/restriction/EnzymeTable.h"
#include "core/restriction/RestrictionMap.h"

using namespace basepad;

namespace {

const std::string kRuler = "         .         .         .         .         .         .         .         .         .         .";
const std::string kBlank(110, ' ');

std::vector<std::string> names(const RestrictionMap &map) {
    std::vector<std::string> v;
    for (const auto &r : map.rows())
        v.push_back(r.name);
    return v;
}

std::vector<std::string> tableNames() {
    std::vector<std::string> v;
    for (const auto &e : enzymeTable())
        v.emplace_back(e.name);
    return v;
}

} // namespace

TEST(BareMap, LaysOutBlocksOfHundredBasesAndAClosingLine) {
    const std::string s100(100, 'A');
    auto lines = bareMap(s100, 2);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], kBlank);
    EXPECT_EQ(lines[1], kBlank);
    EXPECT_EQ(lines[2], kRuler);
    EXPECT_EQ(lines[3], s100 + "  100");
    EXPECT_EQ(lines[4], kBlank);

    lines = bareMap(s100 + "G", 2);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], s100 + "  100");
    EXPECT_EQ(lines[6], kRuler);
    EXPECT_EQ(lines[7], "G  101");
    EXPECT_EQ(lines[8], kBlank);

    EXPECT_EQ(bareMap("", 8), std::vector<std::string>{kBlank});
    EXPECT_EQ(bareMap("ACGT", 8).size(), 11u);
}

TEST(MarkSites, TicksAndNamesStandAboveTheFirstBaseOfEachSite) {
    auto lines = bareMap(std::string(200, 'A'), 2);
    markSites(lines, 2, "Xyz I", {100, 101});
    EXPECT_EQ(lines[2][99], '|');
    EXPECT_EQ(lines[1].substr(99), "Xyz I      ");
    EXPECT_EQ(lines[1].size(), 110u);
    EXPECT_EQ(lines[6][0], '|');
    EXPECT_EQ(lines[5].substr(0, 6), "Xyz I ");
    EXPECT_EQ(lines[0], kBlank);
    EXPECT_EQ(lines[4], kBlank);
}

TEST(MarkSites, CrowdedNamesClimbAndTheEightColumnTestDecides) {
    auto lines = bareMap(std::string(100, 'A'), 6);
    const int ruler = 6;
    for (char k = '1'; k <= '7'; ++k)
        markSites(lines, 6, std::string("E") + k, {40});
    for (int up = 1; up <= 6; ++up)
        EXPECT_EQ(lines[ruler - up].substr(39, 3), std::string("E") + char('0' + up) + " ");
    EXPECT_EQ(lines[ruler][39], '|'); // the seventh name keeps its tick only

    // A two-letter name at 10 blocks a later name at 3: the test spans columns 3..10.
    lines = bareMap(std::string(100, 'A'), 6);
    markSites(lines, 6, "Ab", {10});
    markSites(lines, 6, "Cd", {3});
    EXPECT_EQ(lines[5].substr(0, 12), "         Ab ");
    EXPECT_EQ(lines[4].substr(0, 5), "  Cd ");
    markSites(lines, 6, "Ef", {2}); // columns 2..9 of the lowest line are still blank
    EXPECT_EQ(lines[5].substr(0, 12), " Ef      Ab ");
}

TEST(MapCommands, SameSiteRowsStackInListOrder) {
    RestrictionMap map;
    map.siteSearch("GATC");
    map.mapAllSites();
    EXPECT_EQ(map.layoutMode(), kAllSitesLayoutMode);
    const auto &lines = map.lines();
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[8].substr(0, 2), "| ");
    EXPECT_EQ(lines[7].substr(0, 6), "Mbo I ");
    EXPECT_EQ(lines[6].substr(0, 7), "Sau 3A ");
    EXPECT_EQ(lines[5], kBlank);
    EXPECT_EQ(lines[9], "GATC  4");
}

TEST(MapCommands, SingleAndSelectedMarkOnlyTheirRows) {
    RestrictionMap map;
    // EcoR I at 1, Pvu I at 6, Cla I at 8 once each; Taq I at 5, 9 and Mbo I, Sau 3A at 7, 11 twice.
    map.siteSearch("GAATTCGATCGATC");
    map.mapSingleSites();
    EXPECT_EQ(map.layoutMode(), kChosenSitesLayoutMode);
    const auto &lines = map.lines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[6].substr(0, 12), "|    | | .  ");
    // List order decides: Cla I takes the lowest line, EcoR I then collides with it, Pvu I with both.
    EXPECT_EQ(lines[5].substr(0, 14), "       Cla I  ");
    EXPECT_EQ(lines[4].substr(0, 14), "EcoR I        ");
    EXPECT_EQ(lines[3].substr(0, 14), "     Pvu I    ");
    EXPECT_EQ(lines[2], kBlank);

    std::vector<bool> selected;
    for (const auto &name : names(map))
        selected.push_back(name == "Sau 3A");
    ASSERT_TRUE(map.mapSelectedSites(selected));
    EXPECT_EQ(lines[6].substr(0, 12), "      |  .| ");
    EXPECT_EQ(lines[5].substr(0, 18), "      Sau 3A      ");
    EXPECT_EQ(lines[4].substr(0, 18), "          Sau 3A  ");
}

TEST(MapCommands, SelectedWithNothingSelectedChangesNothing) {
    RestrictionMap map;
    map.siteSearch("ATGGCC");
    const auto before = map.lines();
    EXPECT_FALSE(map.mapSelectedSites(std::vector<bool>(map.rows().size(), false)));
    EXPECT_EQ(map.lines(), before);
    EXPECT_EQ(map.layoutMode(), kSearchLayoutMode);
    // The translation still lands in the search's layout: line 4 is the closing line with n = 2.
    map.addTranslation(1, 6);
    EXPECT_EQ(map.lines()[4].substr(0, 6), " M  A ");
}

TEST(Sorts, ByCutsIsStableAndKeepsCountsOfHundredAndMore) {
    RestrictionMap map;
    std::string s;
    for (int i = 0; i < 150; ++i)
        s += "GATC"; // Mbo I, Sau 3A 150; Taq I, Cla I 149; Pvu I 148
    for (int i = 0; i < 99; ++i)
        s += "AAGCTT"; // Alu I, Hind III 99
    s += "GAATTC";
    map.siteSearch(s);
    map.sortByCuts();
    ASSERT_EQ(map.rows().size(), kEnzymeCount);
    std::vector<std::string> order = names(map);
    const std::vector<std::string> tail = {"Alu I", "Hind III", "Pvu I", "Cla I", "Taq I", "Mbo I", "Sau 3A"};
    EXPECT_EQ(std::vector<std::string>(order.end() - 7, order.end()), tail);
    EXPECT_EQ(order[order.size() - 8], "EcoR I");
    // Rows with no cut keep the table's order among themselves.
    EXPECT_EQ(order[0], "Aat II");
    EXPECT_EQ(order[1], "Acc III");
    for (std::size_t i = 1; i < map.rows().size(); ++i)
        EXPECT_LE(map.rows()[i - 1].positions.size(), map.rows()[i].positions.size());

    map.sortByName();
    EXPECT_EQ(names(map), tableNames());
}

TEST(Translation, WritesLettersUnderMiddleBasesOfWholeCodons) {
    const std::string s = "ATGGCCTAA";
    struct Case {
        long long start, end;
        const char *under; // closing line's first 9 columns
    };
    const std::vector<Case> cases = {
        {1, 9, " M  A  Z "}, {1, 6, " M  A    "}, {1, 5, " M       "}, {0, 9, "   G  L  "},
        {-5, 1000, " M  A  Z "}, {7, 2, "         "}, {9, 99, "         "},
    };
    for (const auto &c : cases) {
        auto lines = bareMap(s, 2);
        addTranslation(lines, s, 2, c.start, c.end);
        EXPECT_EQ(lines[4].substr(0, 9), c.under) << c.start << ".." << c.end;
        EXPECT_EQ(lines[4].size(), 110u);
    }

    // Columns count characters where the user typed multi-byte text into the line.
    auto typed = bareMap(s, 2);
    typed[4] = "\xE5\x9B\xBE\xE5\x9B\xBE"; // two characters, then a short line
    addTranslation(typed, s, 2, 1, 9);
    EXPECT_EQ(typed[4], "\xE5\x9B\xBEM  A  Z");

    // Across a block boundary the letter goes to the next block's first spacer line.
    std::string longer(99, 'C');
    longer += "ATGNCA";
    auto lines = bareMap(longer, 6);
    addTranslation(lines, longer, 6, 99, 106); // codons CAT at 99 and GNC at 102
    EXPECT_EQ(lines[8][99], 'H');
    EXPECT_EQ(lines[16][2], 'X');
    EXPECT_EQ(lines[16].size(), 110u);
}

TEST(MapText, SavesWithCrLfBetweenLinesAndPrintsOnPages) {
    EXPECT_EQ(joinMapLines({"a ", "b", " "}, "\r\n"), "a \r\nb\r\n ");

    RestrictionMap map;
    map.siteSearch(std::string(2500, 'A')); // 25 blocks of 4 lines and the closing line
    PrintJob job = mapPrintJob(map.lines());
    EXPECT_EQ(job.title, "REMap");
    EXPECT_EQ(job.dotsPerInch, 300);
    ASSERT_EQ(job.pages.size(), 2u);
    for (const auto &page : job.pages)
        for (const auto &t : page.texts) {
            EXPECT_EQ(t.x, 100);
            EXPECT_GE(t.y, 100);
            EXPECT_LE(t.y + 36, 2980);
            EXPECT_NE(t.text.back(), ' '); // trailing blanks trimmed
        }
    EXPECT_EQ(job.pages[0].texts[0].y, 100 + 2 * 36); // two blank spacer lines come first
    EXPECT_EQ(job.pages[0].texts[0].text, map.lines()[2]);

    // A typed line wider than the print area wraps without splitting a character.
    std::string wide;
    for (int i = 0; i < 120; ++i)
        wide += "\xE5\x9B\xBE"; // one three-byte character
    job = mapPrintJob({wide});
    ASSERT_EQ(job.pages[0].texts.size(), 2u);
    EXPECT_EQ(job.pages[0].texts[0].text.size() + job.pages[0].texts[1].text.size(), wide.size());
    EXPECT_EQ(job.pages[0].texts[0].text.size() % 3, 0u);
}
