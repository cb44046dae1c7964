#pragma once
#include "core/figures/Figure.h"

#include <string>
#include <vector>

// Geometry shared by the PDF and PNG writers: sanitising untrusted coordinates, clipping, flattening
// circles, turning strokes into fillable outlines, and walking labels character by character.
namespace basepad::figures::detail {

using Polygon = std::vector<Point>;

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// Coordinates beyond this are pulled in before any arithmetic, so that differences cannot overflow.
inline constexpr double kFarAway = 1e9;

bool finite(double value);
bool finite(Point p);
bool inside(Point p, const Box &box);
/// Clamps a finite value into [-kFarAway, kFarAway].
double tame(double value);
Point tame(Point p);

/// A figure dimension usable as a page or image size: at least 1, at most `limit`.
double pageExtent(double value, double limit);

/// The polygon clipped to the box (Sutherland–Hodgman); the fill inside the box is unchanged.
Polygon clipPolygon(const Polygon &polygon, const Box &box);
/// The pieces of a polyline that lie in the box, as open polylines; consecutive visible segments
/// stay joined. Meant for outlines that leave the box: one wholly inside needs no clipping.
std::vector<Polygon> clipPolyline(const Polygon &points, bool closed, const Box &box);

/// The circle as a polygon whose chords stray at most `tolerance` from the true curve (counted
/// in the same units as the radius); the number of points is bounded whatever the radius.
Polygon flattenCircle(Point centre, double radius, double tolerance);

/// Signed area (positive when the points run clockwise on a y-down canvas).
double signedArea(const Polygon &polygon);

/// The outline of a stroked polyline as polygons all turning the same way, so that a non-zero
/// fill of their union paints the stroke: butt ends and mitred joins (limit 4, else bevelled).
void strokeOutline(const Polygon &points, bool closed, double width, std::vector<Polygon> &out);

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
