/*
 * Checks that layoutColumns and textWidth agree for wide, half-width, emoji, empty and
 * invalid-UTF-8 labels: every column is 0.6 of the font size, glyph columns follow each other
 * without gaps, wide glyphs take two, and bytes that form no character decode to U+FFFD.
 */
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
