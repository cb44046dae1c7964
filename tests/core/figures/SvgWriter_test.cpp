/*
 * Checks the SVG writer and extension-based format choice. `sample` builds a figure with a circle,
 * line, closed path, rectangle and two labels. One label holds XML markup characters and the other
 * is non-ASCII and rotated. Escaping, anchoring, rotation and opacity are checked as text in the
 * output. An external renderer, when installed, must accept the file.
 */
#include "core/figures/FigureFile.h"
#include "core/figures/SvgWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace basepad::figures;

namespace {

// Gives a 200 by 100 figure that holds one of each shape kind, with a half-transparent fill and a
// -90 degree label.
Figure sample()
{
    Figure figure;
    figure.width = 200;
    figure.height = 100;
    figure.shapes.push_back(Circle{{100, 50}, 40, std::nullopt, Stroke{kBlack, 2}});
    figure.shapes.push_back(Line{{0, 0}, {200, 100}, Stroke{{200, 0, 0, 255}, 1.5}});
    figure.shapes.push_back(Path{{{10, 10}, {20, 10}, {15, 20}}, true, Colour{0, 128, 0, 128}, std::nullopt});
    figure.shapes.push_back(Rect{5, 5, 10, 10, kWhite, Stroke{}});
    figure.shapes.push_back(Text{{100, 50}, "EcoR I <1&2>", 12, kBlack, TextAnchor::Middle, true, 0});
    figure.shapes.push_back(Text{{10, 90}, "启动子", 10, kBlack, TextAnchor::Start, false, -90});
    return figure;
}

} // namespace

TEST(SvgWriter, WritesEveryLabelAsEscapedTextElement)
{
    const std::string svg = toSvg(sample());
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find(">EcoR I &lt;1&amp;2&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">启动子</text>"), std::string::npos);
    EXPECT_NE(svg.find("text-anchor=\"middle\""), std::string::npos);
    // The rotation is centred on the label's own point, (10, 90).
    EXPECT_NE(svg.find("rotate(-90 10 90)"), std::string::npos);
    // An alpha of 128 out of 255 is written as an opacity of 0.5.
    EXPECT_NE(svg.find("fill-opacity=\"0.5\""), std::string::npos);
    EXPECT_NE(svg.find("<polygon points=\"10,10 20,10 15,20\""), std::string::npos);
}

TEST(SvgWriter, RendersWithAStandardSvgRenderer)
{
    // The test is skipped when `rsvg-convert` is not on the path.
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed";
    const auto folder = std::filesystem::temp_directory_path() / "basepad-svg-test";
    std::filesystem::create_directories(folder);
    const auto svg = (folder / "figure.svg").string();
    const auto png = (folder / "figure.png").string();
    ASSERT_TRUE(writeFigure(sample(), svg));
    const std::string command = "rsvg-convert -o '" + png + "' '" + svg + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // A PNG of over 100 bytes shows that the renderer produced an image, not just an empty file.
    EXPECT_GT(std::filesystem::file_size(png), 100u);
    std::filesystem::remove_all(folder);
}

TEST(FigureFile, FormatFollowsTheExtension)
{
    EXPECT_EQ(figureFormatOf("map.SVG"), FigureFormat::Svg);
    EXPECT_EQ(figureFormatOf("a/b.pdf"), FigureFormat::Pdf);
    EXPECT_EQ(figureFormatOf("x.png"), FigureFormat::Png);
    // Only the last path component's extension counts, and upper-case extensions are accepted.
    EXPECT_EQ(figureFormatOf("x.svg/readme"), FigureFormat::Unknown);
    EXPECT_EQ(figureFormatOf("noextension"), FigureFormat::Unknown);
    // An unknown extension makes `writeFigure` return false.
    EXPECT_FALSE(writeFigure(sample(), "/tmp/basepad-figure.txt"));
}
