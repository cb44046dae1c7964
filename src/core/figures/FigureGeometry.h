#pragma once
#include "core/figures/Figure.h"

#include <string>
#include <vector>

// What the figure writers share: sanitising untrusted sizes, and walking labels character by character
// with the same column counting as textWidth.
namespace basepad::figures::detail {

/// A figure dimension usable as a page or image size: at least 1, at most `limit`.
double pageExtent(double value, double limit);

bool finite(double value);
bool finite(Point p);

/// One character of a label: its code point and its offset from the label's start, in columns.
struct Glyph {
    char32_t code = 0;
    int column = 0;
    bool wide = false;
};

/// The label's characters with their columns, the same counting as textWidth: wide East Asian
/// characters take two columns. Malformed UTF-8 gives U+FFFD.
std::vector<Glyph> layoutColumns(const std::string &utf8, int &columns);

/// Offset of the anchor point from the label's start along its baseline, in pixels.
double anchorShift(TextAnchor anchor, double width);

} // namespace basepad::figures::detail
