#include <gtest/gtest.h>

#include <string>

#include "core/primers/PrimerPairs.h"

using namespace basepad::primers;

namespace {

PrimerRow row(int number, long long from, int tm, int length = 20) {
    PrimerRow r;
    r.number = number;
    r.primer = "P" + std::to_string(number);
    r.from = from;
    r.to = from + length;
    r.tm = tm;
    r.length = length;
    r.deltaG = -20;
    return r;
}

TEST(PrimerPairs, BestPairBounds) {
    const std::vector<PrimerRow> fwd = {row(1, 100, 55)};
    const std::vector<PrimerRow> rev = {
        row(1, 550, 55),     // d = 450: not kept
        row(2, 551, 55),     // 451
        row(3, 649, 57),     // 549, Tm 2 apart
        row(4, 650, 55),     // 550: not kept
        row(5, 600, 51),     // Tm 4 apart
        row(6, 600, 58),     // Tm 3 apart
        row(7, 600, 55, 23), // lengths 3 apart
        row(8, 600, 55, 22), // lengths 2 apart
    };
    const std::vector<PrimerPair> want = {{0, 1}, {0, 2}, {0, 5}, {0, 7}};
    EXPECT_EQ(bestPairs(fwd, rev, 500), want);
    // the window is +-Q/10, truncated: Q = 105 keeps 95 < d < 115
    EXPECT_EQ(bestPairs({row(1, 1, 55)}, {row(1, 96, 55), row(2, 116, 55), row(3, 115, 55)}, 105),
              (std::vector<PrimerPair>{{0, 2}}));
}

TEST(PrimerPairs, AllPairsBoundsAndOrder) {
    const std::vector<PrimerRow> fwd = {row(1, 100, 55), row(2, 300, 50)};
    const std::vector<PrimerRow> rev = {
        row(1, 200, 55), // d = 100 from the first: not kept
        row(2, 201, 51), // 101, Tm 4 apart: kept (best would refuse)
        row(3, 250, 47), // Tm 8 apart from the first, 3 from the second (d = -50)
        row(4, 900, 57), // Tm 7 apart from the second
    };
    const std::vector<PrimerPair> want = {{0, 1}, {0, 3}, {1, 3}};
    EXPECT_EQ(allPairs(fwd, rev), want);
}

TEST(PrimerPairs, RowLayout) {
    const auto items = pairRowLayout(row(3, 11, 55), row(7, 511, 51), 11, 1000, 0, 100);
    ASSERT_EQ(items.size(), 11u);
    using K = PairRowItem::Kind;
    EXPECT_EQ(items[0].kind, K::Bar);
    EXPECT_EQ(items[0].x, 20);
    EXPECT_EQ(items[0].y, 117);
    EXPECT_EQ(items[1].x, 20);  // X(11) = 0
    EXPECT_EQ(items[2].x, 220); // X(511) = 500 * 400 / 1000
    auto text = [&](std::size_t i) { return std::tuple(items[i].x, items[i].y, items[i].text); };
    EXPECT_EQ(text(3), std::tuple(15, 102, std::string("11")));
    EXPECT_EQ(text(4), std::tuple(415, 102, std::string("1010"))); // 1000 bases from 11 end at 1010
    EXPECT_EQ(text(6), std::tuple(220, 134, std::string("511")));
    EXPECT_EQ(text(7), std::tuple(450, 110, std::string("F: P3")));
    EXPECT_EQ(text(8), std::tuple(450, 127, std::string("R: P7")));
    EXPECT_EQ(text(9), std::tuple(700, 118, std::string("4")));
    EXPECT_EQ(text(10), std::tuple(725, 118, std::string("500")));

    // X(v) floors: 1 * 400 / 3 = 133
    EXPECT_EQ(pairRowLayout(row(1, 2, 55), row(2, 3, 55), 1, 3, 0, 0)[1].x, 20 + 133);
    // an empty region has no scale, and must not divide by zero
    EXPECT_EQ(pairRowLayout(row(1, 5, 55), row(2, 9, 55), 0, 0, 0, 0)[2].x, 20);
}

TEST(PrimerPairs, PrintedLists) {
    std::vector<PrimerRow> fwd;
    for (int i = 1; i <= 46; ++i)
        fwd.push_back(row(i, i, 55));
    const std::vector<PrimerRow> rev = {row(1, 900, 54)};
    const basepad::PrintJob job = primerListPrintJob(fwd, rev, "2026/1/2 9:05:03");

    // 45 rows (y 210 .. 2850) fill the first page, the 46th goes on a second; reverse on a third
    ASSERT_EQ(job.pages.size(), 3u);
    const auto &first = job.pages[0].texts;
    EXPECT_EQ(first[0].text, "Printed by Basepad, Date: 2026/1/2 9:05:03");
    EXPECT_EQ(std::tuple(first[0].x, first[0].y), std::tuple(80, 50));
    EXPECT_EQ(first[2].text, "Forward Primers");
    EXPECT_EQ(std::tuple(first[2].x, first[2].y), std::tuple(350, 150));
    EXPECT_EQ(first[0].font, "Courier");
    EXPECT_EQ(first[0].pointSize, 12);
    ASSERT_EQ(first.size(), 1u + 6u + 45u * 7u);
    const auto &row0 = first[7];
    EXPECT_EQ(std::tuple(row0.x, row0.y, row0.text), std::tuple(120, 210, std::string("1")));
    const auto &to0 = first[7 + 4];
    EXPECT_EQ(std::tuple(to0.x, to0.y, to0.text), std::tuple(1500, 210, std::string("->  21")));
    EXPECT_EQ(first.back().y, 2850);

    const auto &second = job.pages[1].texts;
    ASSERT_EQ(second.size(), 1u + 6u + 7u);
    EXPECT_EQ(std::tuple(second[7].y, second[7].text), std::tuple(210, std::string("46")));

    const auto &third = job.pages[2].texts;
    EXPECT_EQ(third[2].text, "Reverse Primers");
    EXPECT_EQ(std::tuple(third[7].y, third[7].text), std::tuple(210, std::string("1")));

    // empty lists still print both heads
    EXPECT_EQ(primerListPrintJob({}, {}, "x").pages.size(), 2u);
}

} // namespace
