/*
 * Checks the PNG figure writer by decoding its output and testing pixels. `toPng` renders a
 * `Figure` at a scale, and `decodePng` turns the bytes back into an `Image`. The tests cover image
 * size, straight alpha, edge coverage, malformed figures, many rotated labels, and choosing PNG by
 * file extension. Label pixels are checked only when a monospace label font can be found.
 */
#include "FigureImages.h"

#include "core/figures/CairoWriters.h"
#include "core/figures/FigureFile.h"
#include "core/figures/FigureFonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

using namespace basepad::figures;
using namespace figure_images;

namespace {

// Label drawing needs a font file, so label checks are turned off when no monospace font path is
// found.
bool haveLabelFont() { return !basepad::figures::detail::monospaceFontPath(false).empty(); }

} // namespace

TEST(PngWriter, DrawsShapesAndLabelsAtTwiceTheFiguresPixels)
{
    const std::string png = toPng(placedShapes());
    // Compares the first eight bytes with the PNG file signature before decoding.
    ASSERT_EQ(png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)), 0);
    expectPlacedShapes(decodePng(png), 2, haveLabelFont());
    expectStrokedShapes(decodePng(toPng(strokedShapes())), 2);
}

TEST(PngWriter, ScaleSetsTheImageSize)
{
    struct Case {
        double width, height, scale;
        int columns, rows;
    };
    const Case cases[] = {
        {200, 100, 1, 200, 100}, {200, 100, 3, 600, 300}, {10.2, 5.5, 2, 21, 11},
        {200, 100, -1, 400, 200}, // nonsense scales fall back to twice
        {0, 0, 2, 2, 2},          // an empty figure is one pixel square
    };
    for (const Case &c : cases) {
        Figure figure;
        figure.width = c.width;
        figure.height = c.height;
        const Image image = decodePng(toPng(figure, c.scale));
        EXPECT_EQ(image.width, c.columns) << c.width << " x " << c.scale;
        EXPECT_EQ(image.height, c.rows) << c.height << " x " << c.scale;
    }
}

TEST(PngWriter, WithoutBackgroundOnlyTheShapesAreOpaque)
{
    Figure figure;
    figure.width = 20;
    figure.height = 20;
    figure.background.reset();
    figure.shapes.push_back(Rect{0, 0, 10, 20, Colour{0, 0, 255, 128}, std::nullopt});
    figure.shapes.push_back(Rect{10, 0, 10, 20, Colour{200, 40, 0, 255}, std::nullopt});
    const Image image = decodePng(toPng(figure, 1));
    // A half-transparent blue must decode with its own channels, not ones already multiplied by
    // 128/255.
    EXPECT_TRUE(near(image.at(5, 5), {0, 0, 255, 128}, 2)) << "straight, not premultiplied, colour";
    EXPECT_TRUE(near(image.at(15, 5), {200, 40, 0, 255}, 0));

    figure.shapes.clear();
    // With no background and no shapes, every pixel is fully transparent black.
    EXPECT_TRUE(near(decodePng(toPng(figure, 1)).at(5, 5), {0, 0, 0, 0}, 0));
}

TEST(PngWriter, EdgesAreAntialiasedByCoveredArea)
{
    Figure figure;
    figure.width = 10;
    figure.height = 4;
    // Covers the right half of column 2 and three quarters of column 6; rows 1 and 2 fully.
    figure.shapes.push_back(Rect{2.5, 1, 4.25, 2, kBlack, std::nullopt});
    const Image image = decodePng(toPng(figure, 1));
    EXPECT_EQ(image.at(1, 1).r, 255);
    EXPECT_NEAR(image.at(2, 1).r, 128, 2);
    EXPECT_EQ(image.at(4, 2).r, 0);
    EXPECT_NEAR(image.at(6, 2).r, 64, 2);
    // Rows 0 and 3 lie outside y from 1 to 3, so they stay white.
    EXPECT_EQ(image.at(4, 0).r, 255);
    EXPECT_EQ(image.at(4, 3).r, 255);
}

TEST(PngWriter, HostileFiguresStillGiveImages)
{
    for (const Figure &figure : hostileFigures()) {
        const Image image = decodePng(toPng(figure));
        EXPECT_GT(image.width, 0);
        EXPECT_GT(image.height, 0);
    }
}

TEST(PngWriter, DrawsAMapOfThousandsOfRotatedLabels)
{
    Figure figure;
    figure.width = 1000;
    figure.height = 800;
    figure.shapes.push_back(Circle{{500, 400}, 300, std::nullopt, Stroke{kBlack, 3}});
    for (int i = 0; i < 1500; ++i) {
        const double angle = i * 2 * std::numbers::pi / 1500;
        const Point inner{500 + 300 * std::cos(angle), 400 + 300 * std::sin(angle)};
        const Point outer{500 + 320 * std::cos(angle), 400 + 320 * std::sin(angle)};
        figure.shapes.push_back(Line{inner, outer, Stroke{kBlack, 1}});
        figure.shapes.push_back(Text{outer, "EcoR I (" + std::to_string(i) + ")", 11, kBlack, TextAnchor::Start,
                                     false, angle * 180 / std::numbers::pi});
    }
    // Places 1500 ticks and labels around a circle, each label rotated by its angle in degrees.
    // The 2000-pixel width shows the default scale of 2 on a 1000-wide figure.
    EXPECT_EQ(decodePng(toPng(figure)).width, 2000);
}

TEST(PngWriter, WriteFigureChoosesPngByExtension)
{
    const auto path = std::filesystem::temp_directory_path() / "basepad-png-test.png";
    ASSERT_TRUE(writeFigure(placedShapes(), path.string()));
    EXPECT_EQ(decodePng(readFile(path.string())).width, 400);
    // The temporary file is removed after the check.
    std::filesystem::remove(path);
}
