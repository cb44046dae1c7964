#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace basepad::figures {

/// A picture as a list of shapes in drawing order, in pixels at 96 per inch (y grows downwards).
/// Layouts (maps, alignment figures, trees) build one; the windows paint it with Qt, and the
/// writers turn the same list into SVG, PDF or PNG without any GUI library.

struct Point {
    double x = 0;
    double y = 0;
};

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

inline constexpr Colour kBlack{0, 0, 0, 255};
inline constexpr Colour kWhite{255, 255, 255, 255};

struct Stroke {
    Colour colour = kBlack;
    double width = 1.0;
};

struct Line {
    Point from;
    Point to;
    Stroke stroke;
};

/// A polygon or polyline; arcs and circles are given already flattened into points.
struct Path {
    std::vector<Point> points;
    bool closed = false;
    std::optional<Colour> fill;
    std::optional<Stroke> stroke;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    std::optional<Colour> fill;
    std::optional<Stroke> stroke;
};

struct Circle {
    Point centre;
    double radius = 0;
    std::optional<Colour> fill;
    std::optional<Stroke> stroke;
};

enum class TextAnchor { Start, Middle, End };

/// One label. Figures use a monospaced face so that every writer agrees on widths:
/// a character is 0.6 of the size wide (see textWidth). `at` is the anchor point on the baseline.
struct Text {
    Point at;
    std::string text; ///< UTF-8
    double size = 12;  ///< pixels, from baseline to baseline of a tight line
    Colour colour = kBlack;
    TextAnchor anchor = TextAnchor::Start;
    bool bold = false;
    double rotation = 0; ///< degrees, clockwise, about `at`
};

using Shape = std::variant<Line, Path, Rect, Circle, Text>;

struct Figure {
    double width = 0;
    double height = 0;
    std::optional<Colour> background = kWhite;
    std::vector<Shape> shapes;
    /// Where a paged format (PDF) starts a new page, as y positions in increasing order; the
    /// pictures (SVG, PNG) are one sheet whatever this holds.
    std::vector<double> pageBreaks;
};

/// Width of a figure label in pixels: 0.6 of its size per character (wide East Asian
/// characters count twice), so a layout can keep labels apart without measuring a font.
double textWidth(const std::string &utf8, double size);

} // namespace basepad::figures
