#pragma once
#include "core/figures/FigureGeometry.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace basepad::figures::detail {

/// An RGBA canvas that fills polygons anti-aliased by exact area coverage, for the PNG writer.
/// Coordinates are device pixels, y downwards; anything outside the canvas is cut off.
class Canvas {
public:
    Canvas(int width, int height, std::optional<Colour> background);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints the polygons in one colour, blending over what is there. Coverage is the winding
    /// number clamped to 1, so overlapping polygons that turn the same way paint their union once
    /// (strokes, see strokeOutline) and a polygon turning the other way cuts a hole.
    void fill(const std::vector<Polygon> &polygons, Colour colour);

    /// Blends a coverage mask (0 to 255, `pitch` bytes a row) whose top-left pixel lands at (left, top).
    void blendMask(int left, int top, int width, int rows, int pitch, const unsigned char *mask, Colour colour);

    /// Premultiplied RGBA, row after row.
    const std::vector<std::uint8_t> &pixels() const { return pixels_; }

private:
    void addEdge(Point a, Point b);
    void sweep(Colour colour);
    void accumulate(Point top, Point bottom, float direction);
    void blend(std::size_t pixel, unsigned alpha, Colour colour);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    // Signed area deposits of the polygon being filled, over a band of rows of its bounding box
    // clipped to the canvas; each row is swept left to right and cleared as it is read.
    std::vector<float> cells_;
    std::vector<int> rowFirst_;
    std::vector<int> rowLast_;
    int spanLeft_ = 0;
    int spanTop_ = 0;
    int spanWidth_ = 0;
    int spanHeight_ = 0;
};

} // namespace basepad::figures::detail
