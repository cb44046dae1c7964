#pragma once
#include <string>

// Where the figure writers find their fonts. Labels are laid out for a monospaced face, so the PDF
// and the PNG draw DejaVu Sans Mono, falling back to a CJK face for ideographs.
namespace basepad::figures::detail {

/// The regular or bold monospaced face; empty when it is not installed.
std::string monospaceFontPath(bool bold);
/// A face with CJK ideographs for characters the monospaced face lacks; empty when none is installed.
std::string ideographFontPath();
} // namespace basepad::figures::detail
