#include <gtest/gtest.h>

#include "core/documents/EditorLayout.h"

using namespace basepad;

TEST(SelectionLabels, FromToLength) {
    struct Case {
        Selection sel;
        long long from, to, length;
    } cases[] = {{{0, 0}, 1, 1, 0}, {{10, 20}, 11, 30, 20}, {{4, 1}, 5, 5, 1}, {{7, 0}, 8, 8, 0}};
    for (const auto &c : cases) {
        auto l = selectionLabels(c.sel);
        EXPECT_EQ(l.from, c.from);
        EXPECT_EQ(l.to, c.to);
        EXPECT_EQ(l.length, c.length);
    }
}

TEST(SelectFromTo, ClampsAndRefuses) {
    struct Case {
        long long a, b;
        std::size_t L;
        std::optional<std::pair<std::size_t, std::size_t>> sel;
    } cases[] = {
        {5, 5, 10, {{4, 1}}},      {11, 30, 100, {{10, 20}}}, {1, 10, 10, {{0, 10}}},
        {8, 50, 10, {{7, 3}}},     {0, 3, 10, {{0, 3}}},      {-5, 2, 10, {{0, 2}}},
        {6, 5, 10, std::nullopt},  {11, 12, 10, std::nullopt}, {1, 1, 0, std::nullopt},
    };
    for (const auto &c : cases) {
        auto s = selectFromTo(c.a, c.b, c.L);
        ASSERT_EQ(s.has_value(), c.sel.has_value()) << c.a << "-" << c.b;
        if (s) {
            EXPECT_EQ(s->start, c.sel->first);
            EXPECT_EQ(s->length, c.sel->second);
        }
    }
}

TEST(Gutter, NumbersOfTheVisibleRows) {
    EXPECT_EQ(gutterNumbers(0, displayRowCount(120, 60), 20, 60), (std::vector<long long>{1, 61}));
    EXPECT_EQ(gutterNumbers(0, displayRowCount(0, 60), 20, 60), std::vector<long long>{});
    EXPECT_EQ(displayRowCount(121, 60), 3u);
    // Many rows: exactly VisibleRows lines from the first visible row.
    auto lines = gutterNumbers(100, displayRowCount(5'000'000, 60), 20, 60);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front(), 6001);
    EXPECT_EQ(lines.back(), 7141);
    // Near the end only the remaining rows.
    EXPECT_EQ(gutterNumbers(3, 5, 20, 10), (std::vector<long long>{31, 41}));
}

TEST(Ruler, LabelsStandAboveTheirColumns) {
    const std::string r = rulerText(60);
    ASSERT_EQ(r.size(), 400u);
    EXPECT_EQ(r.substr(16, 2), "10");
    EXPECT_EQ(r.substr(66, 2), "60");
    EXPECT_EQ(r.find_first_not_of(' ', 68), std::string::npos); // 60 columns: 6 labels
    EXPECT_EQ(r.find_first_not_of(' '), 16u);
    // From 100 on the label grows to the left and still ends above its column.
    const std::string wide = rulerText(120);
    EXPECT_EQ(wide.substr(105, 3), "100");
    EXPECT_EQ(wide.substr(115, 3), "110");
    EXPECT_EQ(rulerText(11111).size(), 400u);
    EXPECT_EQ(rulerText(0), std::string(400, ' '));
}
