#include "core/figures/FigureGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace basepad::figures::detail {

bool finite(double value) { return std::isfinite(value); }
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool inside(Point p, const Box &box)
{
    return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
}
double tame(double value) { return std::clamp(value, -kFarAway, kFarAway); }
Point tame(Point p) { return {tame(p.x), tame(p.y)}; }

double pageExtent(double value, double limit)
{
    if (!std::isfinite(value) || value < 1)
        return 1;
    return std::min(value, limit);
}

namespace {

// One edge of the clip box: keeps the side where `inside` holds, and cuts a segment where it crosses.
template <typename Inside, typename Cut>
Polygon clipAgainst(const Polygon &in, Inside inside, Cut cut)
{
    Polygon out;
    if (in.empty())
        return out;
    out.reserve(in.size() + 4);
    Point previous = in.back();
    bool previousInside = inside(previous);
    for (const Point &current : in) {
        const bool currentInside = inside(current);
        if (currentInside != previousInside)
            out.push_back(cut(previous, current));
        if (currentInside)
            out.push_back(current);
        previous = current;
        previousInside = currentInside;
    }
    return out;
}

Point atX(Point a, Point b, double x)
{
    const double t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y)};
}

Point atY(Point a, Point b, double y)
{
    const double t = (y - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), y};
}

// Liang–Barsky: the part of the segment inside the box, if any.
bool clipSegment(Point &a, Point &b, const Box &box)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    double t0 = 0;
    double t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Point start = a;
    a = {start.x + t0 * dx, start.y + t0 * dy};
    b = {start.x + t1 * dx, start.y + t1 * dy};
    return true;
}

bool same(Point a, Point b) { return a.x == b.x && a.y == b.y; }

void orientPositive(Polygon &polygon)
{
    if (signedArea(polygon) < 0)
        std::reverse(polygon.begin(), polygon.end());
}

} // namespace

Polygon clipPolygon(const Polygon &polygon, const Box &box)
{
    Polygon out = clipAgainst(
        polygon, [&](Point p) { return p.x >= box.left; }, [&](Point a, Point b) { return atX(a, b, box.left); });
    out = clipAgainst(
        out, [&](Point p) { return p.x <= box.right; }, [&](Point a, Point b) { return atX(a, b, box.right); });
    out = clipAgainst(
        out, [&](Point p) { return p.y >= box.top; }, [&](Point a, Point b) { return atY(a, b, box.top); });
    out = clipAgainst(
        out, [&](Point p) { return p.y <= box.bottom; }, [&](Point a, Point b) { return atY(a, b, box.bottom); });
    return out;
}

std::vector<Polygon> clipPolyline(const Polygon &points, bool closed, const Box &box)
{
    std::vector<Polygon> pieces;
    const std::size_t count = points.size();
    if (count < 2)
        return pieces;
    const std::size_t segments = closed ? count : count - 1;
    bool joined = false;
    for (std::size_t i = 0; i < segments; ++i) {
        const Point &start = points[i];
        const Point &end = points[(i + 1) % count];
        Point a = start;
        Point b = end;
        if (!clipSegment(a, b, box)) {
            joined = false;
            continue;
        }
        if (!joined || !same(a, start))
            pieces.push_back({a});
        pieces.back().push_back(b);
        joined = same(b, end);
    }
    // A closed outline cut open elsewhere keeps the join at its first point.
    if (closed && pieces.size() > 1 && same(pieces.front().front(), points.front())
        && same(pieces.back().back(), points.front())) {
        Polygon &last = pieces.back();
        last.insert(last.end(), pieces.front().begin() + 1, pieces.front().end());
        pieces.erase(pieces.begin());
    }
    return pieces;
}

Polygon flattenCircle(Point centre, double radius, double tolerance)
{
    Polygon polygon;
    if (!(radius > 0))
        return polygon;
    // The chord of an arc of angle a strays r(1 - cos(a/2)) from the circle.
    const double ratio = std::clamp(1 - tolerance / radius, -1.0, 1.0);
    const double step = 2 * std::acos(ratio);
    const double wanted = step > 0 ? std::ceil(2 * std::numbers::pi / step) : 4096.0;
    const int segments = static_cast<int>(std::clamp(wanted, 8.0, 4096.0));
    polygon.reserve(static_cast<std::size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        const double angle = 2 * std::numbers::pi * i / segments;
        polygon.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return polygon;
}

double signedArea(const Polygon &polygon)
{
    double twice = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Point &a = polygon[i];
        const Point &b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

void strokeOutline(const Polygon &input, bool closed, double width, std::vector<Polygon> &out)
{
    Polygon points;
    points.reserve(input.size());
    for (const Point &p : input)
        if (points.empty() || !same(points.back(), p))
            points.push_back(p);
    if (closed && points.size() > 1 && same(points.front(), points.back()))
        points.pop_back();
    const std::size_t count = points.size();
    if (count < 2 || !(width > 0))
        return;
    const double half = width / 2;
    const std::size_t segments = closed ? count : count - 1;

    struct Direction {
        double x, y;
    };
    auto directionOf = [&](std::size_t i) {
        const Point &a = points[i % count];
        const Point &b = points[(i + 1) % count];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        return Direction{(b.x - a.x) / length, (b.y - a.y) / length};
    };

    for (std::size_t i = 0; i < segments; ++i) {
        const Point &a = points[i];
        const Point &b = points[(i + 1) % count];
        const Direction d = directionOf(i);
        const double nx = -d.y * half;
        const double ny = d.x * half;
        Polygon quad{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
        orientPositive(quad);
        out.push_back(std::move(quad));
    }

    // Joins: fill the wedge on the outer side of each corner.
    const std::size_t firstJoin = closed ? 0 : 1;
    const std::size_t lastJoin = closed ? count : count - 1;
    for (std::size_t j = firstJoin; j < lastJoin; ++j) {
        const Point &p = points[j];
        const Direction d1 = directionOf((j + count - 1) % count);
        const Direction d2 = directionOf(j);
        const double cross = d1.x * d2.y - d1.y * d2.x;
        const double dot = d1.x * d2.x + d1.y * d2.y;
        if (std::abs(cross) < 1e-9 && dot > 0)
            continue;
        const double side = cross > 0 ? -1 : 1;
        const Point n1{-d1.y, d1.x};
        const Point n2{-d2.y, d2.x};
        const Point outer1{p.x + side * n1.x * half, p.y + side * n1.y * half};
        const Point outer2{p.x + side * n2.x * half, p.y + side * n2.y * half};
        Polygon wedge{p, outer1};
        const double normalsDot = n1.x * n2.x + n1.y * n2.y;
        constexpr double kMiterLimit = 4;
        // The miter reaches half / cos(phi / 2) from the corner; 1 + dot = 2 cos^2(phi / 2).
        if (1 + normalsDot > 2 / (kMiterLimit * kMiterLimit)) {
            const double scale = side * half / (1 + normalsDot);
            wedge.push_back({p.x + (n1.x + n2.x) * scale, p.y + (n1.y + n2.y) * scale});
        }
        wedge.push_back(outer2);
        orientPositive(wedge);
        out.push_back(std::move(wedge));
    }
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
    return columns * 0.6 * size;
}

} // namespace basepad::figures
