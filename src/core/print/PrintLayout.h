#pragma once
#include <string>
#include <vector>

namespace basepad {

/// One text drawn on a printed page at a position in printer device units.
struct PrintText {
    int x = 0;
    int y = 0;
    std::string text; ///< UTF-8
    std::string font = "Courier";
    int pointSize = 12;
    bool bold = false;
};

/// A filled rectangle on a printed page (shaded alignment blocks), device units.
struct PrintRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned rgb = 0xC0C0C0; ///< 0xRRGGBB
};

struct PrintPage {
    std::vector<PrintRect> rects; ///< drawn first, under the texts
    std::vector<PrintText> texts;
};

/// A whole print job as the core lays it out; the windows only draw it.
/// Coordinates are printer device units at `dotsPerInch`.
struct PrintJob {
    std::string title;
    int dotsPerInch = 300;
    std::vector<PrintPage> pages;
};

} // namespace basepad
