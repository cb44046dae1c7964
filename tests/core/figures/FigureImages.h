#pragma once
// Reading back what the figure writers produce: PPM from a PDF renderer, PNG from our own encoder
// (decoded here independently, with zlib and the five row filters), and a few pixel probes.
#include "core/figures/Figure.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace figure_images {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    basepad::figures::Colour at(int x, int y) const
    {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    /// Pixels in [x0, x1) x [y0, y1) darker than mid-grey.
    int darkIn(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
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
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance
        && std::abs(a.a - b.a) <= tolerance;
}

inline std::string readFile(const std::string &path)
{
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
    if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &image.width, &image.height, &maxval, &consumed) != 3
        || maxval != 255)
        return {};
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    if (bytes.size() < start + 3 * pixels)
        return {};
    image.rgba.resize(4 * pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            image.rgba[4 * i + k] = static_cast<std::uint8_t>(bytes[start + 3 * i + k]);
        image.rgba[4 * i + 3] = 255;
    }
    return image;
}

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
    std::string compressed;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= bytes.size() && !ended;) {
        const std::uint32_t length = bigEndian(bytes, at);
        if (at + 12 + length > bytes.size())
            return {};
        const std::string type = bytes.substr(at + 4, 4);
        const std::string data = bytes.substr(at + 8, length);
        const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.data() + at + 4), length + 4);
        if (crc != bigEndian(bytes, at + 8 + length))
            return {};
        if (type == "IHDR") {
            image.width = static_cast<int>(bigEndian(data, 0));
            image.height = static_cast<int>(bigEndian(data, 4));
            if (data[8] != 8 || data[9] != 6 || data[12] != 0)
                return {};
        } else if (type == "IDAT") {
            compressed += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || image.width <= 0 || image.height <= 0)
        return {};
    const std::size_t stride = 4 * static_cast<std::size_t>(image.width);
    uLongf size = static_cast<uLongf>((stride + 1) * static_cast<std::size_t>(image.height));
    std::vector<std::uint8_t> raw(size);
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef *>(compressed.data()), compressed.size()) != Z_OK
        || size != raw.size())
        return {};
    image.rgba.resize(stride * static_cast<std::size_t>(image.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t *in = &raw[y * (stride + 1) + 1];
        std::uint8_t *row = &image.rgba[y * stride];
        const std::uint8_t *above = y > 0 ? &image.rgba[(y - 1) * stride] : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            const int a = x >= 4 ? row[x - 4] : 0;
            const int b = above ? above[x] : 0;
            const int c = above && x >= 4 ? above[x - 4] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: break;
            case 1: predicted = a; break;
            case 2: predicted = b; break;
            case 3: predicted = (a + b) / 2; break;
            case 4: {
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
                break;
            }
            default: return {};
            }
            row[x] = static_cast<std::uint8_t>(in[x] + predicted);
        }
    }
    return image;
}

inline bool haveTool(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace figure_images
