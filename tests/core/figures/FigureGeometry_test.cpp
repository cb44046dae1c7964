#include "core/figures/FigureGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace basepad::figures;
using namespace basepad::figures::detail;

TEST(FigureGeometry, CharacterColumnsAgreeWithTextWidth)
{
    const std::string labels[] = {"EcoR I", "启动子 promoter", "ｶﾀｶﾅ＆ＡＢ", "Ω→é", "😀x",
                                  std::string("\xff\xc3 cut \xe5\x90"), ""};
    for (const std::string &label : labels) {
        int columns = -1;
        const auto glyphs = layoutColumns(label, columns);
        EXPECT_DOUBLE_EQ(columns * 0.6 * 10, textWidth(label, 10)) << label;
        int next = 0;
        for (const Glyph &glyph : glyphs) {
            EXPECT_EQ(glyph.column, next) << label;
            EXPECT_LE(glyph.code, 0x10FFFFu);
            next += glyph.wide ? 2 : 1;
        }
        EXPECT_EQ(next, columns) << label;
    }
    int columns = 0;
    EXPECT_EQ(layoutColumns("启a", columns)[1].column, 2);
    EXPECT_EQ(layoutColumns(std::string("\xe5\x90", 2), columns)[0].code, U'\uFFFD');
}

TEST(FigureGeometry, ClippingKeepsWhatIsInsideTheBox)
{
    const Box box{0, 0, 10, 10};
    // A triangle with half its area left of the box: the area inside is what remains.
    const Polygon triangle{{-10, 0}, {10, 0}, {10, 10}};
    EXPECT_DOUBLE_EQ(std::abs(signedArea(clipPolygon(triangle, box))), 75.0);
    EXPECT_TRUE(clipPolygon({{20, 20}, {30, 20}, {30, 30}}, box).empty());

    // A polyline leaving and re-entering the box gives two pieces, cut at the edges.
    const auto pieces = clipPolyline({{5, 5}, {15, 5}, {15, 8}, {5, 8}}, false, box);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_DOUBLE_EQ(pieces[0].back().x, 10);
    EXPECT_DOUBLE_EQ(pieces[1].front().x, 10);
    EXPECT_DOUBLE_EQ(pieces[1].back().x, 5);
    // A closed outline cut open keeps the corner at its first point joined.
    const auto ring = clipPolyline({{5, 5}, {15, 5}, {15, 8}, {5, 8}}, true, box);
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_EQ(ring[0].size(), 4u); // (10,8) (5,8) (5,5) (10,5)
    EXPECT_DOUBLE_EQ(ring[0][2].x, 5);
    EXPECT_DOUBLE_EQ(ring[0][2].y, 5);
}

TEST(FigureGeometry, CirclesAreFlattenedWithinToleranceAndBoundedInPoints)
{
    const Polygon small = flattenCircle({0, 0}, 50, 0.1);
    for (std::size_t i = 0; i < small.size(); ++i) {
        const Point a = small[i];
        const Point b = small[(i + 1) % small.size()];
        EXPECT_NEAR(std::hypot(a.x, a.y), 50, 1e-9);
        EXPECT_GE(std::hypot((a.x + b.x) / 2, (a.y + b.y) / 2), 50 - 0.1);
    }
    EXPECT_LE(flattenCircle({0, 0}, 1e12, 0.1).size(), 4096u);
    EXPECT_TRUE(flattenCircle({0, 0}, 0, 0.1).empty());
}
