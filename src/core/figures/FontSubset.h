#pragma once
#include <string>
#include <vector>

namespace basepad::figures::detail {

/// A TrueType font cut down for embedding in a PDF: the outlines of the given glyphs (and of the
/// glyphs they are built from) and the tables a PDF reader needs to draw them; every other glyph
/// stays at its index with an empty outline. Empty when the font cannot be read.
std::string subsetTrueType(const std::string &font, const std::vector<unsigned> &glyphs);

} // namespace basepad::figures::detail
