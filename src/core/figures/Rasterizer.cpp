/*
 * Holds a premultiplied RGBA picture and paints anti-aliased polygons and coverage masks onto it.
 * fill works out the polygons' pixel bounds, then sweeps them in bands of rows. For each band,
 * addEdge clips every edge to the band and its sides, accumulate deposits signed areas into a
 * row-by-row cell grid, and sweep sums each row into coverage and blends it. The span fields set
 * by fill are shared with those three methods. The cells and the per-row first and last marks must
 * be zero and empty again after each sweep, and sweep resets them as it reads them. blendMask
 * paints precomputed glyph coverage.
 */
#include "core/figures/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace basepad::figures::detail {

// Each side is at least one pixel. Without a background, or with a transparent one, every byte is
// zero.
Canvas::Canvas(int width, int height, std::optional<Colour> background)
    : width_(std::max(width, 1)), height_(std::max(height, 1))
{
    const std::size_t bytes = 4 * static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (!background || background->a == 0) {
        pixels_.assign(bytes, 0);
        return;
    }
    const unsigned a = background->a;
    // Rounded premultiplication: r = 200 at a = 128 gives (25600 + 127) / 255 = 100.
    const std::uint8_t premultiplied[4] = {static_cast<std::uint8_t>((background->r * a + 127) / 255),
                                           static_cast<std::uint8_t>((background->g * a + 127) / 255),
                                           static_cast<std::uint8_t>((background->b * a + 127) / 255),
                                           static_cast<std::uint8_t>(a)};
    // One row by hand, then whole rows copied: the picture is touched once.
    pixels_.reserve(bytes);
    for (int x = 0; x < width_; ++x)
        pixels_.insert(pixels_.end(), premultiplied, premultiplied + 4);
    const std::size_t row = pixels_.size();
    for (int y = 1; y < height_; ++y)
        pixels_.insert(pixels_.end(), pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(row));
}

// Source-over with a straight colour onto premultiplied pixels: each channel becomes colour ×
// alpha + old × (255 − alpha), rounded and divided by 255. Full alpha simply replaces the pixel.
void Canvas::blend(std::size_t pixel, unsigned alpha, Colour colour)
{
    std::uint8_t *p = &pixels_[4 * pixel];
    if (alpha == 255) {
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
        p[3] = 255;
        return;
    }
    const unsigned keep = 255 - alpha;
    p[0] = static_cast<std::uint8_t>((colour.r * alpha + p[0] * keep + 127) / 255);
    p[1] = static_cast<std::uint8_t>((colour.g * alpha + p[1] * keep + 127) / 255);
    p[2] = static_cast<std::uint8_t>((colour.b * alpha + p[2] * keep + 127) / 255);
    p[3] = static_cast<std::uint8_t>((255 * alpha + p[3] * keep + 127) / 255);
}

void Canvas::fill(const std::vector<Polygon> &polygons, Colour colour)
{
    if (colour.a == 0)
        return;
    // Any non-finite point cancels the whole fill.
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Polygon &polygon : polygons)
        for (const Point &p : polygon) {
            if (!finite(p))
                return;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // Columns left of the canvas still count (their area carries into column 0); rows outside do not.
    const double left = std::max(0.0, std::floor(std::clamp(minX, 0.0, static_cast<double>(width_))));
    const double right = std::ceil(std::clamp(maxX, 0.0, static_cast<double>(width_)));
    const double top = std::floor(std::clamp(minY, 0.0, static_cast<double>(height_)));
    const double bottom = std::ceil(std::clamp(maxY, 0.0, static_cast<double>(height_)));
    // Bounds that clamp to an empty range, such as a shape wholly above or right of the canvas,
    // paint nothing.
    if (!(right > left) || !(bottom > top))
        return;
    spanLeft_ = static_cast<int>(left);
    spanWidth_ = static_cast<int>(right) - spanLeft_;
    const int firstRow = static_cast<int>(top);
    const int endRow = static_cast<int>(bottom);
    // A large shape is swept in bands of rows, so that the cells stay small whatever its size.
    constexpr std::size_t kCellBudget = 1 << 18;
    // Two spare cells per row: accumulate writes one cell past the right end of an edge, and an
    // edge clamped to x = width writes to width + 1.
    const std::size_t stride = static_cast<std::size_t>(spanWidth_) + 2;
    // About 2¹⁸ cells per band: a span 1000 wide has stride 1002 and so 261 rows per band, always
    // at least 1 and at most 65536.
    const int bandRows = static_cast<int>(std::clamp<std::size_t>(kCellBudget / stride, 1, 1 << 16));
    const std::size_t cellsNeeded = stride * static_cast<std::size_t>(bandRows);
    // cells_ and the row marks only grow and are reused across fills; sweep returns them to zero
    // and empty.
    if (cells_.size() < cellsNeeded)
        cells_.resize(cellsNeeded, 0.0f);
    if (rowFirst_.size() < static_cast<std::size_t>(bandRows)) {
        // INT_MAX first and −1 last mark a row that no edge has touched.
        rowFirst_.resize(static_cast<std::size_t>(bandRows), INT_MAX);
        rowLast_.resize(static_cast<std::size_t>(bandRows), -1);
    }
    // Every edge is offered to every band, translated so the band's top-left is the origin;
    // addEdge drops what falls outside the band.
    for (spanTop_ = firstRow; spanTop_ < endRow; spanTop_ += bandRows) {
        spanHeight_ = std::min(bandRows, endRow - spanTop_);
        for (const Polygon &polygon : polygons) {
            const std::size_t n = polygon.size();
            if (n < 3)
                continue;
            for (std::size_t i = 0; i < n; ++i) {
                const Point &a = polygon[i];
                const Point &b = polygon[(i + 1) % n];
                addEdge({a.x - spanLeft_, a.y - spanTop_}, {b.x - spanLeft_, b.y - spanTop_});
            }
        }
        sweep(colour);
    }
}

// Runs a prefix sum along each touched row. Each pixel's coverage is min(1, |sum|), so opposite
// windings cancel and overlaps saturate. Cells are zeroed and row marks reset as they are read,
// ready for the next band or fill.
void Canvas::sweep(Colour colour)
{
    const std::size_t stride = static_cast<std::size_t>(spanWidth_) + 2;
    for (int y = 0; y < spanHeight_; ++y) {
        const auto row = static_cast<std::size_t>(y);
        int first = rowFirst_[row];
        const int last = rowLast_[row];
        rowFirst_[row] = INT_MAX;
        rowLast_[row] = -1;
        if (first > last)
            continue;
        first = std::max(first, 0);
        float *cells = &cells_[row * stride];
        const std::size_t canvasRow = static_cast<std::size_t>(spanTop_ + y) * static_cast<std::size_t>(width_);
        float sum = 0;
        for (int x = first; x <= last; ++x) {
            sum += cells[x];
            cells[x] = 0;
            // The two spare cells are summed and cleared but never painted.
            if (x >= spanWidth_)
                continue;
            const float coverage = std::min(1.0f, std::abs(sum));
            // Coverage scales the colour's alpha, rounded: a half-covered pixel of alpha 200 gets
            // 100.
            const auto alpha = static_cast<unsigned>(coverage * static_cast<float>(colour.a) + 0.5f);
            if (alpha > 0)
                blend(canvasRow + static_cast<std::size_t>(spanLeft_ + x), alpha, colour);
        }
    }
}

// Edges are oriented top to bottom; an edge that ran upwards carries direction −1, so a closed
// polygon's edges cancel outside it. Level edges add no area.
void Canvas::addEdge(Point a, Point b)
{
    if (a.y == b.y)
        return;
    float direction = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        direction = -1;
    }
    const double height = spanHeight_;
    // An edge wholly above or below the band adds nothing, and one crossing its top or bottom is
    // cut there.
    if (b.y <= 0 || a.y >= height)
        return;
    auto atY = [](Point p, Point q, double y) { return Point{p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x), y}; };
    if (a.y < 0)
        a = atY(a, b, 0);
    if (b.y > height)
        b = atY(a, b, height);
    // Split where the edge crosses the left or right side: beyond them it runs along the side,
    // which keeps the area to its left right for every pixel inside.
    const double width = spanWidth_;
    double cuts[2];
    int cutCount = 0;
    for (const double side : {0.0, width})
        if ((a.x - side) * (b.x - side) < 0)
            cuts[cutCount++] = (side - a.x) / (b.x - a.x);
    if (cutCount == 2 && cuts[0] > cuts[1])
        std::swap(cuts[0], cuts[1]);
    Point from = a;
    auto clampX = [&](Point p) { return Point{std::clamp(p.x, 0.0, width), p.y}; };
    // Each piece between cuts is clamped to [0, width]. With width 20, an edge from (−5, 0) to (5,
    // 10) is cut at (0, 5), and its first piece runs down x = 0, so rows 0–4 are covered from
    // column 0 rightwards. Pieces of zero height are skipped.
    for (int i = 0; i <= cutCount; ++i) {
        const Point to = i < cutCount ? Point{a.x + cuts[i] * (b.x - a.x), a.y + cuts[i] * (b.y - a.y)} : b;
        if (to.y > from.y)
            accumulate(clampX(from), clampX(to), direction);
        from = to;
    }
}

// Deposits the signed area between the edge and the right end of each row it crosses: the running
// sum of a row's cells is then the coverage of each pixel.
void Canvas::accumulate(Point top, Point bottom, float direction)
{
    // Walks the edge row by row. dy is the part of its height inside each row, and x runs from
    // where the edge enters the row to where it leaves.
    const double slope = (bottom.x - top.x) / (bottom.y - top.y);
    const double width = spanWidth_;
    const std::size_t stride = static_cast<std::size_t>(spanWidth_) + 2;
    const int firstRow = static_cast<int>(std::floor(top.y));
    const int endRow = std::min(spanHeight_, static_cast<int>(std::ceil(bottom.y)));
    double x = top.x;
    for (int y = std::max(firstRow, 0); y < endRow; ++y) {
        const double dy = std::min(y + 1.0, bottom.y) - std::max(static_cast<double>(y), top.y);
        const double xNext = std::clamp(x + slope * dy, 0.0, width);
        const auto d = static_cast<float>(dy) * direction;
        const double x0 = std::min(x, xNext);
        const double x1 = std::max(x, xNext);
        const double x0Floor = std::floor(x0);
        const int x0i = static_cast<int>(x0Floor);
        const double x1Ceil = std::ceil(x1);
        const int x1i = static_cast<int>(x1Ceil);
        float *row = &cells_[static_cast<std::size_t>(y) * stride];
        if (x1i <= x0i + 1) {
            // Within one pixel: split by where the edge passes on average.
            const auto middle = static_cast<float>(0.5 * (x + xNext) - x0Floor);
            row[x0i] += d - d * middle;
            row[x0i + 1] += d * middle;
        } else {
            // The edge crosses several pixels: its weight spreads as the area right of a sloped
            // line. From 0.5 to 2.5, s = 0.5 and a0 = aLast = 0.0625, so the cells get 0.0625,
            // 0.875 and 0.0625, and the sums are 0.0625, 0.9375, then 1.
            const double s = 1 / (x1 - x0);
            const double x0f = x0 - x0Floor;
            const double a0 = 0.5 * s * (1 - x0f) * (1 - x0f);
            const double x1f = x1 - x1Ceil + 1;
            const double aLast = 0.5 * s * x1f * x1f;
            row[x0i] += d * static_cast<float>(a0);
            if (x1i == x0i + 2) {
                row[x0i + 1] += d * static_cast<float>(1 - a0 - aLast);
            } else {
                const double a1 = s * (1.5 - x0f);
                row[x0i + 1] += d * static_cast<float>(a1 - a0);
                const auto step = d * static_cast<float>(s);
                for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                    row[xi] += step;
                const double a2 = a1 + (x1i - x0i - 3) * s;
                row[x1i - 1] += d * static_cast<float>(1 - a2 - aLast);
            }
            row[x1i] += d * static_cast<float>(aLast);
        }
        const auto r = static_cast<std::size_t>(y);
        rowFirst_[r] = std::min(rowFirst_[r], x0i);
        // The touched range always reaches at least x0i + 1, since the within-one-pixel case
        // writes that cell too.
        rowLast_[r] = std::max(rowLast_[r], std::max(x1i, x0i + 1));
        // The next row starts where this row's part of the edge ended.
        x = xNext;
    }
}

// Clips the mask's rectangle to the canvas and blends each covered pixel with the coverage scaled
// by the colour's alpha, rounded: coverage 128 at alpha 255 gives 128. Rows of the mask lie pitch
// bytes apart.
void Canvas::blendMask(int left, int top, int width, int rows, int pitch, const unsigned char *mask, Colour colour)
{
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + width, width_);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + rows, height_);
    for (int y = y0; y < y1; ++y) {
        const unsigned char *line = mask + static_cast<std::ptrdiff_t>(y - top) * pitch;
        const std::size_t canvasRow = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = x0; x < x1; ++x) {
            const unsigned coverage = line[x - left];
            if (coverage == 0)
                continue;
            blend(canvasRow + static_cast<std::size_t>(x), (coverage * colour.a + 127) / 255, colour);
        }
    }
}

} // namespace basepad::figures::detail
