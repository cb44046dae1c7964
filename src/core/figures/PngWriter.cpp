/*
 * Renders a figure into PNG bytes. toPng settles the scale and canvas size, then visits every
 * shape in order with one ShapePainter. The painter turns lines, paths, rectangles and circles
 * into polygons in image pixels for the canvas to fill, with strokes drawn as filled outlines, and
 * it hands labels to a LabelPainter that blends FreeType glyph masks. That painter lives for one
 * export and holds fonts opened on first use, the size last set on each face, a cache of rendered
 * glyphs and a reused outline buffer. encodePng then turns the canvas's premultiplied pixels into
 * filtered, deflated straight-alpha rows inside PNG chunks.
 */
#include "core/figures/PngWriter.h"

#include "core/figures/FigureFonts.h"
#include "core/figures/FigureGeometry.h"
#include "core/figures/Rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace basepad::figures {
namespace {

using detail::Canvas;
using detail::finite;
using detail::Polygon;

// Past 64 million pixels (256 MB of RGBA), or a side longer than many programs open, the picture
// is drawn at a smaller scale.
constexpr double kMostPixels = 64.0 * 1024 * 1024;
constexpr double kLongestSide = 65535;
// Labels larger than this many image pixels are left out: their glyphs alone would fill memory.
constexpr double kLargestGlyph = 2048;

/// Draws labels glyph by glyph with FreeType, each character at its own column of the layout's
/// 0.6-per-size rule. Rendered glyphs are kept by face, size, angle and quarter-pixel position:
/// a map repeats the same few characters thousands of times.
class LabelPainter {
public:
    // Each glyph is placed along the rotated baseline at the anchor shift plus its column times
    // 0.6 × size, in figure units, then scaled to image pixels. It is drawn from a cached bitmap
    // rendered at the glyph's quarter-pixel fraction and blended at the whole-pixel floor.
    void draw(const Text &text, Canvas &canvas, double scale)
    {
        // Nothing is drawn for an empty string, a non-finite position, size or rotation, a size
        // that is not positive, or a fully transparent colour.
        if (text.text.empty() || !finite(text.at) || !finite(text.size) || !finite(text.rotation)
            || !(text.size > 0) || text.colour.a == 0)
            return;
        // The label's size in image pixels: a size of 12 at scale 2 gives 24. Labels under half a
        // pixel are left out as well as over-large ones.
        const double pixels = text.size * scale;
        if (pixels > kLargestGlyph || pixels < 0.5)
            return;
        int columns = 0;
        const auto glyphs = detail::layoutColumns(text.text, columns);
        const double column = 0.6 * text.size;
        // columns is the label's width in layout columns, so the anchor shift is measured against
        // columns × 0.6 × size.
        const double shift = detail::anchorShift(text.anchor, columns * column);
        // Folds any rotation into [0, 360): −90 gives fmod −90, plus 360 is 270; 450 gives 90.
        const double degrees = std::fmod(std::fmod(text.rotation, 360.0) + 360.0, 360.0);
        const double radians = degrees * std::numbers::pi / 180;
        const double cosine = std::cos(radians);
        const double sine = std::sin(radians);
        // FreeType's 26.6 fixed point, sixty-fourths of a unit: 24 pixels become 1536. With the 72
        // dpi set in render, one point is one pixel.
        const auto size = static_cast<long>(std::lround(pixels * 64));
        // Hundredths of a degree. The modulo maps a rounding up to 36000 (from 359.996) back to 0,
        // so both give one cache key.
        const auto angle = static_cast<long>(std::lround(degrees * 100)) % 36000;
        // A glyph reaches at most its size plus a column from its pen position.
        const double reach = 2 * pixels;
        for (const auto &glyph : glyphs) {
            // Spaces and control characters draw nothing, but they still occupy their columns,
            // because offsets come from glyph.column rather than from a count of drawn glyphs.
            if (glyph.code == U' ' || glyph.code < 0x20)
                continue;
            const double offset = shift + glyph.column * column;
            // y grows downwards, so a positive rotation turns the baseline clockwise: at 90°, an
            // offset of 10 leaves x alone and moves y down by 10 × scale.
            const double x = scale * (text.at.x + offset * cosine);
            const double y = scale * (text.at.y + offset * sine);
            // Glyphs whose pen position lies more than reach outside the canvas cannot touch it
            // and are skipped before any font work.
            if (x < -reach || y < -reach || x > canvas.width() + reach || y > canvas.height() + reach)
                continue;
            const auto [faceIndex, glyphIndex] = choose(glyph.code, text.bold);
            // choose gives −1 only when the regular face is unavailable, which holds for every
            // later glyph too, so the rest of the label is abandoned.
            if (faceIndex < 0)
                return; // no font installed: no labels
            const double xFloor = std::floor(x);
            const double yFloor = std::floor(y);
            // The pixel fraction in quarters, 0 to 3: x = 10.8 gives 0.8 × 4 = 3.2, so 3. The min
            // guards against a product reaching 4. Positions within the same quarter share one
            // bitmap.
            const int quarterX = std::min(3, static_cast<int>((x - xFloor) * 4));
            const int quarterY = std::min(3, static_cast<int>((y - yFloor) * 4));
            const Bitmap *bitmap = render(faceIndex, glyphIndex, size, angle, quarterX, quarterY);
            if (!bitmap || bitmap->width == 0)
                continue;
            // bitmap_top counts rows above the baseline (FreeType's y runs up), so it is
            // subtracted. The mask pitch is the width because render packs the rows.
            canvas.blendMask(static_cast<int>(xFloor) + bitmap->left, static_cast<int>(yFloor) - bitmap->top,
                             bitmap->width, bitmap->rows, bitmap->width, bitmap->coverage.data(), text.colour);
        }
    }

private:
    // One rendered glyph. left and top are its offset from the pen position; coverage holds width
    // × rows bytes, row after row. A width of 0 marks a glyph that failed to load or has no ink,
    // and draw skips it.
    struct Bitmap {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        std::vector<unsigned char> coverage;
    };
    // Indexes faces_ and sizes_; FaceCount is their length.
    enum Face { Regular, Bold, Ideographs, FaceCount };

    // Opens a face on first request and keeps it. The slot is filled even when opening yields no
    // face, so a missing font is looked up only once, and callers test the returned handle for
    // null.
    FT_Face face(int index)
    {
        auto &slot = faces_[static_cast<std::size_t>(index)];
        if (!slot) {
            const std::string path = index == Ideographs ? detail::ideographFontPath()
                                                         : detail::monospaceFontPath(index == Bold);
            slot = std::make_unique<detail::FontFace>(path);
        }
        return slot->face();
    }

    /// The face and glyph for a character: the bold or regular monospaced face, else the CJK face
    /// for what it lacks; face -1 when no face is installed at all.
    std::pair<int, FT_UInt> choose(char32_t code, bool bold)
    {
        // Bold falls back to the regular face when no bold face can be opened.
        int primary = bold && face(Bold) ? Bold : Regular;
        if (!face(primary))
            return {-1, 0};
        const FT_UInt glyph = FT_Get_Char_Index(face(primary), code);
        // Index 0 is FreeType's missing glyph. Only then is the ideograph face asked, and if it
        // lacks the character too, the primary face's glyph 0 is drawn.
        if (glyph == 0 && face(Ideographs)) {
            const FT_UInt ideograph = FT_Get_Char_Index(face(Ideographs), code);
            if (ideograph != 0)
                return {Ideographs, ideograph};
        }
        return {primary, glyph};
    }

    // Returns the cached bitmap or renders one. The key packs the face into bits 62–63, the glyph
    // into 42–61, the 26.6 size into 20–41 (the 2048-pixel limit needs 18 bits), the angle into
    // 4–19 (at most 35999) and the two quarters into 0–3.
    const Bitmap *render(int faceIndex, FT_UInt glyph, long size, long angle, int quarterX, int quarterY)
    {
        const std::uint64_t key = (static_cast<std::uint64_t>(faceIndex) << 62)
            | (static_cast<std::uint64_t>(glyph & 0xFFFFFu) << 42) | (static_cast<std::uint64_t>(size) << 20)
            | (static_cast<std::uint64_t>(angle) << 4) | (static_cast<std::uint64_t>(quarterX) << 2)
            | static_cast<std::uint64_t>(quarterY);
        const auto found = cache_.find(key);
        if (found != cache_.end())
            return &found->second;
        // Labels at ever new angles would each add glyphs: start afresh rather than grow without end.
        if (cache_.size() >= 20000)
            cache_.clear();
        // The entry is made before rendering, so a glyph that fails below stays cached as an empty
        // bitmap and is not retried.
        Bitmap &bitmap = cache_[key];
        const FT_Face f = face(faceIndex);
        // sizes_ remembers the size last set on each face, so FT_Set_Char_Size is called only when
        // a label of a new size arrives. At 72 dpi the 26.6 value is in pixels.
        if (sizes_[static_cast<std::size_t>(faceIndex)] != size) {
            if (FT_Set_Char_Size(f, 0, size, 72, 72) != 0)
                return nullptr;
            sizes_[static_cast<std::size_t>(faceIndex)] = size;
        }
        // FreeType's y runs upwards: a clockwise turn on the canvas is an anticlockwise one there.
        const double radians = -static_cast<double>(angle) / 100 * std::numbers::pi / 180;
        FT_Matrix matrix;
        // A rotation matrix in 16.16 fixed point, where 65536 is 1.0.
        matrix.xx = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 65536));
        matrix.xy = static_cast<FT_Fixed>(std::lround(-std::sin(radians) * 65536));
        matrix.yx = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 65536));
        matrix.yy = matrix.xx;
        // The quarter-pixel shift in 26.6 units (16 is a quarter of 64), negated in y because
        // FreeType's y runs up while the canvas's runs down.
        FT_Vector delta{quarterX * 16, -quarterY * 16};
        FT_Set_Transform(f, &matrix, &delta);
        // Embedded bitmap strikes are refused because FreeType's transform applies only to
        // outlines. Light hinting is the target.
        if (FT_Load_Glyph(f, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0
            || FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return &bitmap;
        const FT_Bitmap &source = f->glyph->bitmap;
        // Only 8-bit grey coverage is copied; any other mode leaves the entry empty.
        if (source.pixel_mode != FT_PIXEL_MODE_GRAY)
            return &bitmap;
        bitmap.left = f->glyph->bitmap_left;
        bitmap.top = f->glyph->bitmap_top;
        bitmap.width = static_cast<int>(source.width);
        bitmap.rows = static_cast<int>(source.rows);
        bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.rows));
        for (int row = 0; row < bitmap.rows; ++row) {
            // FreeType rows lie pitch bytes apart, which may exceed the width; copying row by row
            // packs them so width serves as the pitch in blendMask.
            const unsigned char *line = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
            std::copy(line, line + bitmap.width,
                      bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(row) * bitmap.width);
        }
        return &bitmap;
    }

    // Opened on first use by face().
    std::unique_ptr<detail::FontFace> faces_[FaceCount];
    // 0 means no size has been set on that face yet.
    long sizes_[FaceCount] = {0, 0, 0};
    // Rendered glyphs by packed key; cleared at 20000 entries.
    std::unordered_map<std::uint64_t, Bitmap> cache_;
};

// Passed to std::visit for each shape: maps points to image pixels, drops shapes with non-finite
// coordinates and fills polygons on the canvas. Strokes become filled outlines, and labels go to
// one LabelPainter whose caches last for the export.
class ShapePainter {
public:
    ShapePainter(Canvas &canvas, double scale) : canvas_(canvas), scale_(scale) {}

    void operator()(const Line &line)
    {
        // A non-finite endpoint drops the whole line.
        if (!finite(line.from) || !finite(line.to))
            return;
        stroke({device(line.from), device(line.to)}, false, line.stroke);
    }

    void operator()(const Path &path)
    {
        Polygon points;
        points.reserve(path.points.size());
        for (const Point &p : path.points) {
            // One non-finite point drops the whole path, fill and stroke alike.
            if (!finite(p))
                return;
            points.push_back(device(p));
        }
        // The fill goes first so that the stroke lies over it. Canvas::fill ignores polygons with
        // fewer than three points, so an open two-point path gets only its stroke.
        if (path.fill)
            canvas_.fill({points}, *path.fill);
        if (path.stroke)
            stroke(points, path.closed, *path.stroke);
    }

    void operator()(const Rect &rect)
    {
        // A zero side draws nothing; a negative one is allowed, and the min/max below order the
        // corners: x = 10 with width −4 spans 6 to 10.
        if (!finite(rect.x) || !finite(rect.y) || !finite(rect.width) || !finite(rect.height) || rect.width == 0
            || rect.height == 0)
            return;
        const Point a = device({std::min(rect.x, rect.x + rect.width), std::min(rect.y, rect.y + rect.height)});
        const Point b = device({std::max(rect.x, rect.x + rect.width), std::max(rect.y, rect.y + rect.height)});
        if (rect.fill)
            canvas_.fill({box(a.x, a.y, b.x, b.y)}, *rect.fill);
        if (rect.stroke) {
            const double half = strokeWidth(*rect.stroke) / 2;
            if (half <= 0)
                return;
            // The outer outline minus the inner one: a stroke with mitred corners.
            std::vector<Polygon> ring{box(a.x - half, a.y - half, b.x + half, b.y + half)};
            // The inner box, wound the other way, cancels the outer one's coverage, leaving a hole
            // (the canvas takes the absolute winding sum). For half = 1 on a box from 0 to 10, the
            // ring runs from −1 to 11 outside and 1 to 9 inside. A box no wider than the stroke
            // gets no hole and fills solid.
            if (b.x - a.x > 2 * half && b.y - a.y > 2 * half) {
                Polygon inner = box(a.x + half, a.y + half, b.x - half, b.y - half);
                std::reverse(inner.begin(), inner.end());
                ring.push_back(std::move(inner));
            }
            canvas_.fill(ring, rect.stroke->colour);
        }
    }

    void operator()(const Circle &circle)
    {
        if (!finite(circle.centre) || !finite(circle.radius) || !(circle.radius > 0))
            return;
        const Point centre = device(circle.centre);
        // The radius is capped at detail::kFarAway, as stroke widths are. flattenCircle is given
        // 0.1 for every circle, fill and ring alike.
        const double radius = std::min(circle.radius * scale_, detail::kFarAway);
        if (circle.fill)
            canvas_.fill({detail::flattenCircle(centre, radius, 0.1)}, *circle.fill);
        if (circle.stroke) {
            const double half = strokeWidth(*circle.stroke) / 2;
            if (half <= 0)
                return;
            std::vector<Polygon> ring{detail::flattenCircle(centre, radius + half, 0.1)};
            // As with rectangles: a reversed inner circle cuts the hole, and a radius no larger
            // than half the stroke width gives a solid disc.
            if (radius > half) {
                Polygon inner = detail::flattenCircle(centre, radius - half, 0.1);
                std::reverse(inner.begin(), inner.end());
                ring.push_back(std::move(inner));
            }
            canvas_.fill(ring, circle.stroke->colour);
        }
    }

    void operator()(const Text &text) { labels_.draw(text, canvas_, scale_); }

private:
    // Multiplies by the scale, then passes the point through detail::tame.
    Point device(Point p) const { return detail::tame({p.x * scale_, p.y * scale_}); }

    // Non-finite, zero or negative widths give 0, which every caller treats as no stroke.
    double strokeWidth(const Stroke &stroke) const
    {
        return finite(stroke.width) && stroke.width > 0 ? std::min(stroke.width * scale_, detail::kFarAway) : 0.0;
    }

    static Polygon box(double left, double top, double right, double bottom)
    {
        return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    }

    void stroke(const Polygon &points, bool closed, const Stroke &stroke)
    {
        const double width = strokeWidth(stroke);
        if (width <= 0 || stroke.colour.a == 0)
            return;
        // Segments far outside the canvas are cut first, so that a huge shape costs no more than a small one.
        const double margin = width + 2;
        // A segment within the stroke width (plus two pixels) of an edge can still paint the
        // canvas, so only what lies beyond that margin is cut away.
        const detail::Box visible{-margin, -margin, canvas_.width() + margin, canvas_.height() + margin};
        outlines_.clear();
        // When every point is inside, the polyline is outlined whole and a closed shape keeps its
        // joins. Otherwise clipping breaks it into pieces, each outlined as an open line.
        if (std::all_of(points.begin(), points.end(), [&](Point p) { return detail::inside(p, visible); })) {
            detail::strokeOutline(points, closed, width, outlines_);
        } else {
            for (const Polygon &piece : detail::clipPolyline(points, closed, visible))
                detail::strokeOutline(piece, false, width, outlines_);
        }
        canvas_.fill(outlines_, stroke.colour);
    }

    Canvas &canvas_;
    double scale_;
    LabelPainter labels_;
    // Reused by every stroke so that its storage is not reallocated per shape.
    std::vector<Polygon> outlines_;
};

// PNG stores its integers most significant byte first.
void appendBigEndian(std::string &out, std::uint32_t value)
{
    out += static_cast<char>((value >> 24) & 0xFFu);
    out += static_cast<char>((value >> 16) & 0xFFu);
    out += static_cast<char>((value >> 8) & 0xFFu);
    out += static_cast<char>(value & 0xFFu);
}

// A PNG chunk: the data's length, the four-letter type, the data, then a CRC-32 over type and data
// only, which is why the CRC starts at start, after the length.
void appendChunk(std::string &out, const char *type, const std::string &data)
{
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    // crc32(0, nullptr, 0) is zlib's starting value.
    const auto crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(out.data() + start),
                           static_cast<uInt>(out.size() - start));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

/// Straight-alpha RGBA rows, each behind the "up" filter (the first "sub"), deflated as they are
/// made: no second copy of the picture is kept.
std::string encodePng(const Canvas &canvas, double pixelsPerInch)
{
    // Returns an empty string whenever zlib reports a failure.
    const auto width = static_cast<std::size_t>(canvas.width());
    const auto height = static_cast<std::size_t>(canvas.height());
    const std::size_t stride = 4 * width;
    const std::vector<std::uint8_t> &premultiplied = canvas.pixels();
    std::vector<std::uint8_t> previous(stride, 0);
    std::vector<std::uint8_t> current(stride);
    std::vector<std::uint8_t> line(stride + 1);
    // deflate's output goes here in 256 KB pieces and is appended to compressed.
    std::vector<std::uint8_t> buffer(256 * 1024);
    std::string compressed;

    z_stream stream{};
    // A fast level: the filtered rows of a figure are mostly runs, and the best levels take half
    // again the time for a tenth off the size.
    if (deflateInit2(&stream, 3, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // Calls deflate until it stops filling the whole buffer, appending what each call wrote. It
    // returns the last status: Z_OK while streaming, Z_STREAM_END once Z_FINISH completes.
    auto pump = [&](int flush) {
        int status = Z_OK;
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&stream, flush);
            compressed.append(reinterpret_cast<const char *>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0 && status == Z_OK);
        return status;
    };
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t *in = &premultiplied[y * stride];
        for (std::size_t x = 0; x < stride; x += 4) {
            const unsigned alpha = in[x + 3];
            for (std::size_t k = 0; k < 3; ++k)
                current[x + k] = alpha == 255 ? in[x + k]
                    : alpha == 0              ? 0
                                              : static_cast<std::uint8_t>(std::min(255u, (in[x + k] * 255u + alpha / 2) / alpha));
            current[x + 3] = static_cast<std::uint8_t>(alpha);
        }
        if (y == 0) {
            // Filter type 1 (sub) subtracts the byte four places left, that is the same channel of
            // the previous pixel. Type 2 (up) subtracts the row above. Both wrap modulo 256, as
            // PNG decoders expect.
            line[0] = 1;
            for (std::size_t x = 0; x < stride; ++x)
                line[x + 1] = static_cast<std::uint8_t>(current[x] - (x >= 4 ? current[x - 4] : 0));
        } else {
            line[0] = 2;
            for (std::size_t x = 0; x < stride; ++x)
                line[x + 1] = static_cast<std::uint8_t>(current[x] - previous[x]);
        }
        // The row just built becomes the row above for the next one; current is overwritten in
        // full on the next pass.
        std::swap(previous, current);
        stream.next_in = line.data();
        stream.avail_in = static_cast<uInt>(line.size());
        if (pump(Z_NO_FLUSH) != Z_OK) {
            deflateEnd(&stream);
            return {};
        }
    }
    // Z_FINISH flushes everything left; only Z_STREAM_END means the stream is complete.
    const int status = pump(Z_FINISH);
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return {};

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no interlace
    appendChunk(png, "IHDR", header);
    // The physical size, so that the picture prints at the figure's own size.
    std::string physical;
    // Pixels per metre, with unit byte 1 meaning metres: at scale 2, 192 per inch gives 192 /
    // 0.0254 ≈ 7559.
    const auto perMetre = static_cast<std::uint32_t>(std::lround(pixelsPerInch / 0.0254));
    appendBigEndian(physical, perMetre);
    appendBigEndian(physical, perMetre);
    physical += '\x01';
    appendChunk(png, "pHYs", physical);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

// An unusable scale becomes 2 and is then held to 1/64 … 64. It is then cut so that the image
// stays within 64 Mi pixels: a 10000 × 10000 figure at scale 2 would be 4 × 10⁸, so the scale
// becomes √(67108864 / 10⁸) ≈ 0.819. It is also cut so the longer side stays within 65535: a side
// of 100000 at scale 2 gives 0.655.
std::string toPng(const Figure &figure, double scale)
{
    if (!finite(scale) || scale <= 0)
        scale = 2;
    scale = std::clamp(scale, 1.0 / 64, 64.0);
    // The figure's size passes through detail::pageExtent with a bound of 1e7.
    const double width = detail::pageExtent(figure.width, 1e7);
    const double height = detail::pageExtent(figure.height, 1e7);
    if (width * height * scale * scale > kMostPixels)
        scale = std::sqrt(kMostPixels / (width * height));
    scale = std::min(scale, kLongestSide / std::max(width, height));
    // The small subtraction keeps a product that should be whole but lands just above it from
    // adding a column: 800 × 2 computed as 1600.0000000002 stays 1600. Each side has at least one
    // pixel.
    const int columns = std::max(1, static_cast<int>(std::ceil(width * scale - 1e-9)));
    const int rows = std::max(1, static_cast<int>(std::ceil(height * scale - 1e-9)));
    Canvas canvas(columns, rows, figure.background);
    ShapePainter painter(canvas, scale);
    // Shapes are painted in the figure's order, so later ones lie over earlier ones.
    for (const Shape &shape : figure.shapes)
        std::visit(painter, shape);
    // 96 figure pixels per inch times the scale, so the printed size matches the figure's.
    return encodePng(canvas, 96 * scale);
}

} // namespace basepad::figures
