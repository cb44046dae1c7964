#include "core/align/GapPenalties.h"
#include "core/align/Profiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace basepad::align;

namespace {

// Rows from letters: "-" is an inserted gap, "." a gap read from a file.
StepRows rowsOf(const std::vector<std::string> &texts, std::vector<int> weights = {}) {
    StepRows rows;
    const std::string_view alphabet(residueAlphabet);
    for (std::size_t r = 0; r < texts.size(); ++r) {
        std::vector<signed char> row;
        for (char c : texts[r])
            row.push_back(static_cast<signed char>(c == '-' ? kGapCode1 : c == '.' ? kGapCode2 : alphabet.find(c)));
        row.push_back(kRowEnd);
        row.push_back(0);
        rows.lengths.push_back(static_cast<int>(texts[r].size()));
        rows.rows.push_back(std::move(row));
        rows.weights.push_back(weights.empty() ? 100 : weights[r]);
    }
    return rows;
}

struct Penalties {
    std::vector<int> gaps, open, ext; // open/ext by profile row 0..L
};

Penalties penaltiesOf(const GapRules &rules, const std::vector<std::string> &texts, int baseOpen, int baseExt) {
    const StepRows rows = rowsOf(texts);
    const int L = static_cast<int>(texts.front().size());
    Profile profile(static_cast<std::size_t>(L) + 2, ProfileRow{});
    Penalties p;
    p.gaps.assign(static_cast<std::size_t>(L) + 1, -7);
    columnGapPenalties(rules, rows, 0, static_cast<int>(texts.size()), L, baseOpen, baseExt, p.gaps, profile);
    p.gaps.resize(static_cast<std::size_t>(L));
    for (int c = 0; c <= L; ++c) {
        p.open.push_back(profile[c][kGapOpenEntry]);
        p.ext.push_back(profile[c][kGapExtEntry]);
    }
    return p;
}

GapRules protein() { return GapRules{}; }
GapRules dna() {
    GapRules r;
    r.isDna = true;
    return r;
}

} // namespace

TEST(GapDistanceMarks, WindowsAroundGappedRuns) {
    struct Case {
        const char *gapped; // 'g' marks a gapped column
        std::vector<int> marks;
    };
    const std::vector<Case> cases = {
        // 7 columns before a run, 8 after; column 8 before gets nothing.
        {"........g.........",
         {0, -7, -6, -5, -4, -3, -2, -1, 1, -1, -2, -3, -4, -5, -6, -7, -8, 0}},
        // Between two close runs a column carries the distance to the following run; the window before a
        // run passes over gapped columns, so column 1 takes its distance to the run at 8.
        {"..gg....g..", {-2, -7, 1, 1, -4, -3, -2, -1, 1, -1, -2}},
        // Run at the very start and at the very end.
        {"g..g", {1, -2, -1, 1}},
    };
    for (const auto &c : cases) {
        const std::string pattern = c.gapped;
        std::vector<int> gaps;
        for (char ch : pattern)
            gaps.push_back(ch == 'g' ? 1 : 0);
        const int L = static_cast<int>(gaps.size());
        auto marks = gapDistanceMarks(gaps, L, 8);
        marks.resize(static_cast<std::size_t>(L));
        EXPECT_EQ(marks, c.marks) << pattern;
    }
}

TEST(ColumnGapPenalties, ProteinRulesAndFreeEnds) {
    // One row: "GSNDA" has a hydrophilic run of 4 (halved opening), "A" columns use the residue factor
    // (180 - 87 = 93 percent), W (180 - 77 = 103 percent).
    const auto p = penaltiesOf(protein(), {"GSNDAWA"}, 1000, 50);
    EXPECT_EQ(p.gaps, (std::vector<int>{0, 0, 0, 0, 0, 0, 0}));
    // Rows 0 and L (the last column) are free.
    EXPECT_EQ(p.open, (std::vector<int>{0, 500, 500, 500, 500, 930, 1030, 0}));
    EXPECT_EQ(p.ext, (std::vector<int>{0, 50, 50, 50, 50, 50, 50, 0}));

    // A run of 3 hydrophilic residues is not a stretch.
    const auto three = penaltiesOf(protein(), {"GSNAAAA"}, 1000, 50);
    EXPECT_EQ(three.open[1], (180 - 139) * 10); // G by its residue factor
    EXPECT_EQ(three.open[4], 930);
}

TEST(ColumnGapPenalties, GappedColumnsAndTheirNeighbours) {
    // Two rows; column 3 is gapped in both (opening 0.3 x 0 -> raised to 1), column 4 in one row.
    // Leading and trailing gaps are not counted.
    GapRules rules = protein();
    rules.noPositionGaps = rules.noHydrophilicGaps = true; // local opening = base, so only the distance rule acts
    const auto p = penaltiesOf(rules, {"-AA--AAAAAAA", "AAA-AAAAAAA."}, 1000, 50);
    EXPECT_EQ(p.gaps, (std::vector<int>{0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.open[4], 1);  // column 3: every row gapped
    EXPECT_EQ(p.ext[4], 25);
    EXPECT_EQ(p.open[5], 150);  // column 4: half the rows gapped, 1000 x 0.3 x 1/2
    EXPECT_EQ(p.open[3], 3750); // right before the run: 2 x 7/8 + 2
    EXPECT_EQ(p.open[6], 3750); // right after it
    EXPECT_EQ(p.open[11], 2500); // column 10, 6 after the run: 2 x 2/8 + 2

    // DNA skips every protein rule: gap-free columns get the base values.
    const auto d = penaltiesOf(dna(), {"ACGT-ACGT"}, 1500, 665);
    EXPECT_EQ(d.open, (std::vector<int>{0, 1500, 1500, 1500, 1500, 1, 1500, 1500, 1500, 0}));
    EXPECT_EQ(d.ext[5], 332);
}

TEST(Profiles, ScoreAndFrequencyProfiles) {
    ScoreTable table{};
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            table[i][j] = i == j ? 10 : 1;
    table[kGapCode1][0] = 3; // a gap against A
    // Column 0: A (w 300) and C (w 100); column 1: gapped in both rows (inside residues); column 2: A, gap.
    const StepRows rows = rowsOf({"A-AA", "C-.C"}, {300, 100});
    const int L = 4;
    std::vector<int> gaps(5, 0);
    Profile prof(L + 2, ProfileRow{});
    columnGapPenalties(GapRules{}, rows, 0, 2, L, 1000, 50, gaps, prof);
    buildScoreProfile(prof, rows, 0, 2, L, gaps, table);
    EXPECT_EQ(prof[1][0], (300 * 10 + 100 * 1) / 400);    // A: 7 (7.75 truncated)
    EXPECT_EQ(prof[1][2], (300 * 1 + 100 * 10) / 400);    // C: 3 (3.25)
    EXPECT_EQ(prof[2][0], 1);                             // all-gap column: table[A][gap]
    EXPECT_EQ(prof[2][kGapCode1], 10);                    // table[gap][gap]
    EXPECT_EQ(prof[3][0], 3); // half the rows gapped: 7.75 x 0.5

    Profile freq(L + 2, ProfileRow{});
    buildFrequencyProfile(freq, rows, 0, 2, L);
    EXPECT_EQ(freq[1][0], 7); // 300 x 10 / 400 = 7.5
    EXPECT_EQ(freq[1][2], 2);
    EXPECT_EQ(freq[2][kGapCode1], 10);
    EXPECT_EQ(freq[3][kGapCode2], 2);
}
