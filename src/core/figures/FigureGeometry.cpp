/*
 * Geometry shared by the figure writers: bounding page sizes, decoding label text into characters
 * with column offsets, and shifting text for its anchor. textWidth uses layoutColumns' count too,
 * so the room reserved for a label and where its characters are drawn agree.
 */
#include "core/figures/FigureGeometry.h"

#include <algorithm>
#include <cmath>

namespace basepad::figures::detail {

bool finite(double value) { return std::isfinite(value); }
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

double pageExtent(double value, double limit)
{
    // NaN, infinities and anything under one pixel become 1; e.g. pageExtent(0.3, 5000) is 1 and
    // pageExtent(9000, 5000) is 5000.
    if (!std::isfinite(value) || value < 1)
        return 1;
    return std::min(value, limit);
}

std::vector<Glyph> layoutColumns(const std::string &utf8, int &columns)
{
    // textWidth counts with this too, so every writer places characters where the layout reserved
    // room for them.
    std::vector<Glyph> glyphs;
    columns = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 1;
        char32_t code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        }
        // Stray continuation bytes, the leads 0xC0 and 0xC1, and leads above 0xF4 are marked
        // invalid, but each still advances by the length chosen above.
        bool valid = lead < 0x80 || (lead >= 0xC2 && lead <= 0xF4);
        for (std::size_t k = 1; k < length; ++k) {
            if (i + k >= utf8.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF)
            || (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF)
            || (code >= 0xFF00 && code <= 0xFF60) || (code >= 0xFFE0 && code <= 0xFFE6);
        // Surrogates and values above U+10FFFF are replaced even when their bytes are well formed.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            valid = false;
        glyphs.push_back({valid ? code : U'\uFFFD', columns, wide});
        columns += wide ? 2 : 1;
        i += length;
    }
    return glyphs;
}

double anchorShift(TextAnchor anchor, double width)
{
    switch (anchor) {
    case TextAnchor::Middle:
        return -width / 2;
    case TextAnchor::End:
        return -width;
    case TextAnchor::Start:
        break;
    }
    return 0;
}

} // namespace basepad::figures::detail

namespace basepad::figures {

double textWidth(const std::string &utf8, double size) {
    // The writers' own decoder, so the room reserved here is the room they draw in.
    int columns = 0;
    detail::layoutColumns(utf8, columns);
    // Each column is 0.6 of the size; e.g. "ab" plus one wide ideograph is four columns, so at
    // size 10 it measures 4 × 0.6 × 10 = 24.
    return columns * 0.6 * size;
}

} // namespace basepad::figures
