/*
 * Turns a writer's output back into pixels and probes them. readPpm and decodePng each return an
 * Image with row-major four-byte pixels, or a default Image of width 0 for anything they do not
 * accept. darkIn and near then count dark pixels and compare colours within a tolerance.
 * placedShapes and strokedShapes build fixed 200 by 200 figures whose pixels expectPlacedShapes
 * and expectStrokedShapes sample at a given scale, and hostileFigures supplies degenerate figures
 * for every writer to get through.
 */
#pragma once
// Reading back what the figure writers produce: PPM from a PDF renderer, PNG from cairo (decoded
// here independently, with zlib and the five row filters), and a few pixel probes.
#include "core/figures/Figure.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace figure_images {

// Pixels are stored row-major, four bytes each in R, G, B, A order, giving 4 * width * height
// bytes after a successful decode.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    basepad::figures::Colour at(int x, int y) const
    {
        // There is no bounds check, so callers keep 0 <= x < width and 0 <= y < height; pixel (3,
        // 2) in a 10-wide image starts at byte 4 * (2 * 10 + 3) = 92.
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    /// Pixels in [x0, x1) x [y0, y1) darker than mid-grey.
    int darkIn(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        // The rectangle is clipped to the image, so probes may reach past its edges. Dark means
        // alpha over 128 and a channel sum under 384, so pure red (sum 255) counts while grey 128,
        // 128, 128 does not.
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const auto c = at(x, y);
                if (c.a > 128 && c.r + c.g + c.b < 3 * 128)
                    ++count;
            }
        return count;
    }
};

inline bool near(basepad::figures::Colour a, basepad::figures::Colour b, int tolerance = 6)
{
    // All four channels, alpha included, must each be within tolerance.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

inline std::string readFile(const std::string &path)
{
    // Reads the whole file in binary; a missing file yields an empty string, which both decoders
    // reject.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A binary PPM (P6, maxval 255) as opaque RGBA; empty on anything else.
inline Image readPpm(const std::string &path)
{
    const std::string bytes = readFile(path);
    Image image;
    int maxval = 0;
    int consumed = 0;
    // %n records how many bytes the header used and is not counted in the return of 3. Format
    // whitespace matches any run of whitespace, so the header may span lines, but a '#' comment
    // line is not accepted.
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &maxval, &consumed) != 3
        || maxval != 255)
        return {};
    // One whitespace byte separates maxval from the pixel bytes.
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    // Input shorter than three bytes per pixel is rejected; extra trailing bytes are ignored.
    if (bytes.size() < start + 3 * pixels)
        return {};
    image.rgba.resize(4 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            image.rgba[4 * i + k] = static_cast<std::uint8_t>(bytes[start + 3 * i + k]);
        // PPM has no alpha, so every pixel is made opaque.
        image.rgba[4 * i + 3] = 255;
    }
    return image;
}

// The caller must make sure four bytes exist from at.
inline std::uint32_t bigEndian(const std::string &bytes, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8)
        | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

/// An 8-bit RGBA, non-interlaced PNG, checking every chunk's CRC; empty (width 0) on any fault.
inline Image decodePng(const std::string &bytes)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.compare(0, 8, signature) != 0)
        return {};
    Image image;
    std::size_t channels = 4;
    std::string compressed;
    bool ended = false;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, 12 bytes plus the
    // data; the loop stops at IEND or when fewer than 12 bytes remain, and ignores anything after
    // IEND.
    for (std::size_t at = 8; at + 12 <= bytes.size() && !ended;) {
        const std::uint32_t length = bigEndian(bytes, at);
        if (at + 12 + length > bytes.size())
            return {};
        const std::string type = bytes.substr(at + 4, 4);
        const std::string data = bytes.substr(at + 8, length);
        // The CRC covers the type and the data but not the length field.
        const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.data() + at + 4), length + 4);
        if (crc != bigEndian(bytes, at + 8 + length))
            return {};
        if (type == "IHDR") {
            image.width = static_cast<int>(bigEndian(data, 0));
            image.height = static_cast<int>(bigEndian(data, 4));
            // Cairo writes an opaque picture as RGB, one with any transparency as RGBA.
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0)
                return {};
            channels = data[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks, which form one zlib stream only
            // when joined in order.
            compressed += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    // A file with no IHDR keeps width 0 and is rejected here.
    if (!ended || image.width <= 0 || image.height <= 0)
        return {};
    const std::size_t stride = channels * static_cast<std::size_t>(image.width);
    // Every scanline starts with one filter byte, so the inflated size must be exactly (stride +
    // 1) * height: a 2 by 2 RGBA image needs 2 * 9 = 18 bytes.
    uLongf size = static_cast<uLongf>((stride + 1) * static_cast<std::size_t>(image.height));
    std::vector<std::uint8_t> raw(size);
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef *>(compressed.data()), compressed.size()) != Z_OK
        || size != raw.size())
        return {};
    std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t *in = &raw[y * (stride + 1) + 1];
        std::uint8_t *row = &pixels[y * stride];
        const std::uint8_t *above = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            // a is the same channel one pixel to the left, b the byte above, c the byte
            // above-left; bytes beyond the left edge or above the top row count as 0.
            const int a = x >= channels ? row[x - channels] : 0;
            const int b = above ? above[x] : 0;
            const int c = above && x >= channels ? above[x - channels] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            // The average rounds down: a = 5 and b = 10 predict 7.
            case 3: predicted = (a + b) / 2; break;
            case 4: {
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Paeth takes whichever of a, b, c is nearest to a + b - c, preferring a and then
                // b on ties: a = 10, b = 20, c = 15 gives p = 15 and picks c.
                predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default: return {};
            }
            // The sum wraps modulo 256, as PNG filtering requires.
            row[x] = static_cast<std::uint8_t>(in[x] + predicted);
        }
    }
    const std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    image.rgba.resize(4 * count);
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t k = 0; k < 4; ++k)
            image.rgba[4 * i + k] = k < channels ? pixels[channels * i + k] : 255;
    return image;
}

inline bool haveTool(const char *name)
{
    // Runs through the shell; a zero exit status means the command is on the path.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

using basepad::figures::Circle;
using basepad::figures::Colour;
using basepad::figures::Figure;
using basepad::figures::kBlack;
using basepad::figures::kWhite;
using basepad::figures::Line;
using basepad::figures::Path;
using basepad::figures::Rect;
using basepad::figures::Shape;
using basepad::figures::Stroke;
using basepad::figures::Text;
using basepad::figures::TextAnchor;

/// Filled shapes, opacity and labels at known places; see expectPlacedShapes.
inline Figure placedShapes()
{
    Figure figure;
    figure.width = 200;
    figure.height = 200;
    // The red rectangle covers x 10 to 70 and y 10 to 50; the blue one beside it has alpha 128.
    figure.shapes.push_back(Rect{10, 10, 60, 40, Colour{255, 0, 0, 255}, std::nullopt});
    figure.shapes.push_back(Rect{100, 10, 60, 40, Colour{0, 0, 255, 128}, std::nullopt});
    figure.shapes.push_back(Circle{{150, 150}, 30, Colour{0, 160, 0, 255}, std::nullopt});
    figure.shapes.push_back(Line{{10, 100}, {190, 100}, Stroke{kBlack, 4}});
    figure.shapes.push_back(Path{{{10, 120}, {60, 120}, {35, 160}}, true, Colour{255, 200, 0, 255}, std::nullopt});
    // 4 characters of 20 pixels are 48 wide: centred on x = 100, from 76 to 124.
    figure.shapes.push_back(Text{{100, 190}, "WWWW", 20, kBlack, TextAnchor::Middle, false, 0});
    // Turned a quarter anticlockwise, reading upwards from (30, 190) to (30, 142), glyph tops to the left.
    figure.shapes.push_back(Text{{30, 190}, "MMMM", 20, kBlack, TextAnchor::Start, true, -90});
    return figure;
}

/// The picture of placedShapes drawn at `scale` image pixels per figure pixel.
inline void expectPlacedShapes(const Image &image, int scale, bool labels = true)
{
    // The size must match the scale exactly, or the scaled sample points would land on other
    // shapes.
    ASSERT_EQ(image.width, 200 * scale);
    ASSERT_EQ(image.height, 200 * scale);
    auto at = [&](int x, int y) { return image.at(x * scale, y * scale); };
    auto dark = [&](int x0, int y0, int x1, int y1) { return image.darkIn(x0 * scale, y0 * scale, x1 * scale, y1 * scale); };
    EXPECT_TRUE(near(at(2, 2), kWhite));
    EXPECT_TRUE(near(at(40, 30), {255, 0, 0, 255}));
    // Blue at alpha 128 over white blends to about 127, 127, 255, hence the wider tolerance.
    EXPECT_TRUE(near(at(130, 30), {127, 127, 255, 255}, 8)) << "half-transparent blue over white";
    EXPECT_TRUE(near(at(150, 150), {0, 160, 0, 255}));
    // This point is 34 from the centre, past the radius of 30.
    EXPECT_TRUE(near(at(150, 116), kWhite)) << "outside the circle's radius";
    EXPECT_TRUE(near(at(60, 100), kBlack));
    // The 4-wide line covers y 98 to 102, so y 104 is clear.
    EXPECT_TRUE(near(at(60, 104), kWhite));
    EXPECT_TRUE(near(at(35, 130), {255, 200, 0, 255}));
    EXPECT_TRUE(near(at(55, 150), kWhite)) << "outside the triangle";
    if (!labels)
        return;
    // There must be ink inside the centred label's box and none beside its 76 to 124 span, which
    // shows the Middle anchor was applied.
    EXPECT_GT(dark(76, 172, 124, 191), 60);
    EXPECT_EQ(dark(40, 165, 72, 200) + dark(128, 182, 170, 200), 0);
    // The rotated label inks a strip left of x = 31 from y 142 to 191, with nothing right of x =
    // 32 and nothing above y 138.
    EXPECT_GT(dark(12, 142, 31, 191), 60);
    EXPECT_EQ(dark(32, 140, 60, 200) + dark(0, 104, 40, 138), 0);
}

/// Half-transparent strokes with a sharp corner, an outlined ring and an outlined rectangle; see
/// expectStrokedShapes.
inline Figure strokedShapes()
{
    Figure figure;
    figure.width = 200;
    figure.height = 200;
    // A 10-wide black stroke at alpha 128 over white comes out near 127 grey.
    figure.shapes.push_back(Path{{{20, 20}, {100, 20}, {100, 100}}, false, std::nullopt, Stroke{{0, 0, 0, 128}, 10}});
    figure.shapes.push_back(Circle{{50, 150}, 30, std::nullopt, Stroke{kBlack, 4}});
    figure.shapes.push_back(Rect{130, 120, 50, 50, std::nullopt, Stroke{{0, 0, 255, 255}, 6}});
    return figure;
}

// The image size is not checked here and at() does no bounds checks, so callers must pass an image
// at least 200 * scale on each side.
inline void expectStrokedShapes(const Image &image, int scale)
{
    auto at = [&](int x, int y) { return image.at(x * scale, y * scale); };
    const Colour grey{127, 127, 127, 255};
    EXPECT_TRUE(near(at(60, 20), grey, 8));
    EXPECT_TRUE(near(at(100, 60), grey, 8));
    // If the two segments were painted one over the other, the overlap would be near 64 grey; 127
    // means the path was stroked in a single pass.
    EXPECT_TRUE(near(at(99, 21), grey, 8)) << "where the two segments overlap, painted once";
    // This point lies beyond both segments' ends and outside their 5-wide half-bands, so only a
    // mitre join covers it.
    EXPECT_TRUE(near(at(103, 17), grey, 8)) << "the mitred outer corner";
    // This point is 7 below the line's centre, past the half-width of 5.
    EXPECT_TRUE(near(at(60, 27), kWhite));
    EXPECT_TRUE(near(at(20, 150), kBlack));
    EXPECT_TRUE(near(at(50, 150), kWhite)) << "a ring, not a disc";
    // This point is 26 from the centre, inside the ring's inner edge at 28.
    EXPECT_TRUE(near(at(50, 124), kWhite));
    EXPECT_TRUE(near(at(155, 120), {0, 0, 255, 255}));
    // This point is within 3 of the right edge near the bottom-right corner, where the 6-wide
    // stroke still paints.
    EXPECT_TRUE(near(at(182, 168), {0, 0, 255, 255})) << "square outer corner";
    EXPECT_TRUE(near(at(155, 145), kWhite));
}

/// Figures no layout should make, that every writer must still turn into a clean file.
inline std::vector<Figure> hostileFigures()
{
    // The cases cover zero, negative, NaN and infinite sizes, coordinates far off the page,
    // zero-length and single-point geometry, extreme stroke widths, radii and font sizes, a NaN
    // rotation, and text with bytes that are not valid UTF-8.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Sets the fields directly, so no layout step can adjust the values.
    auto figureWith = [](double width, double height, std::vector<Shape> shapes) {
        Figure figure;
        figure.width = width;
        figure.height = height;
        figure.shapes = std::move(shapes);
        return figure;
    };
    return {
        figureWith(0, 0, {}),
        figureWith(-5, nan, {Rect{0, 0, 10, 10, kBlack, std::nullopt}}),
        figureWith(inf, 1e300, {Line{{0, 0}, {10, 10}, Stroke{}}}),
        figureWith(100, 100,
                   {Line{{nan, 0}, {10, 10}, Stroke{}}, Line{{0, 0}, {inf, 10}, Stroke{}},
                    Line{{-1e300, -1e300}, {1e300, 1e300}, Stroke{kBlack, 3}},
                    Line{{0, 50}, {100, 50}, Stroke{kBlack, 1e200}}, Line{{0, 60}, {100, 60}, Stroke{kBlack, nan}},
                    Line{{5, 5}, {5, 5}, Stroke{kBlack, 3}}, Path{{}, true, kBlack, Stroke{}},
                    Path{{{5, 5}}, false, std::nullopt, Stroke{}},
                    Path{{{10, 10}, {20, 10}, {10, 10}, {10, 10}}, false, std::nullopt, Stroke{kBlack, 2}},
                    Path{{{-1e12, 5}, {50, -1e12}, {1e12, 1e12}}, true, Colour{0, 0, 255, 60}, Stroke{kBlack, 2}},
                    Path{{{0, 0}, {nan, 5}, {5, 5}}, true, kBlack, std::nullopt},
                    Rect{-1e300, -1e300, 2e300, 2e300, Colour{200, 200, 200, 40}, Stroke{}},
                    Rect{10, 10, -5, -5, kBlack, std::nullopt}, Rect{10, 10, 0, 5, kBlack, Stroke{}},
                    Circle{{50, 50}, 1e12, std::nullopt, Stroke{kBlack, 2}}, Circle{{50, 50}, -3, kBlack, Stroke{}},
                    Circle{{1e300, 50}, 10, kBlack, std::nullopt}, Circle{{50, 50}, inf, kBlack, std::nullopt},
                    Text{{50, 50}, "", 12, kBlack, TextAnchor::Start, false, 0},
                    Text{{50, 50}, "size", 0, kBlack, TextAnchor::Start, false, 0},
                    Text{{50, 50}, "huge", 1e300, kBlack, TextAnchor::End, false, 1e300},
                    Text{{50, 50}, "turn", 12, kBlack, TextAnchor::Middle, false, nan},
                    Text{{1e300, 50}, "far", 12, kBlack, TextAnchor::Start, false, 0},
                    Text{{-1e300, -1e300}, "far", 12, kBlack, TextAnchor::Start, false, 0},
                    Text{{50, 50}, std::string("bad \xff\xc3 utf8 \xe5\x90"), 12, kBlack, TextAnchor::Start, true,
                         45}}),
    };
}

} // namespace figure_images
