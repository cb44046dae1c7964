#include "core/figures/CairoWriters.h"

#include "core/figures/FigureFonts.h"
#include "core/figures/FigureGeometry.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

namespace basepad::figures {
namespace {

using detail::finite;

// Cairo keeps coordinates in 24.8 fixed point: anything past this is pulled in before drawing, so
// that a figure no layout should make still gives a clean file.
constexpr double kReach = 1e6;
// Readers refuse pages longer than 200 inches (14,400 points): a larger page is drawn smaller.
constexpr double kLongestPage = 14400;
// Past 40 million pixels (160 MB of ARGB), or a side cairo cannot hold, the PNG is drawn smaller.
constexpr double kMostPixels = 40.0 * 1024 * 1024;
constexpr double kLongestSide = 32767;
// Ideographs fill their two columns (1.2 of the size) nearly edge to edge, so that readers of the PDF
// see one word and not letters with blanks between.
constexpr double kIdeographScale = 1.15;
constexpr double kIdeographPad = (1.2 - kIdeographScale) / 2;
// Labels are left out past this size in device units: nothing real comes near.
constexpr double kLargestLabel = 4096;

double reined(double value) { return std::clamp(value, -kReach, kReach); }

/// The label faces, loaded once for the process: cairo's caches may hold a face past any one file,
/// so each lives as long as the program.
class LabelFonts {
public:
    enum Slot { Regular, Bold, Ideographs, SlotCount };

    static LabelFonts &instance() {
        static LabelFonts fonts;
        return fonts;
    }

    cairo_font_face_t *face(Slot slot) const { return cairo_[slot]; }

    /// The face for one character: the monospaced one (bold where asked and installed), else the CJK
    /// face where only it has the character; SlotCount when no face is installed at all.
    Slot choose(char32_t code, bool bold) {
        const Slot primary = bold && cairo_[Bold] ? Bold : Regular;
        if (!cairo_[primary])
            return SlotCount;
        const std::lock_guard lock(mutex_);
        if (FT_Get_Char_Index(ft_[primary], code) == 0 && ft_[Ideographs] &&
            FT_Get_Char_Index(ft_[Ideographs], code) != 0)
            return Ideographs;
        return primary;
    }

    unsigned glyphIndex(Slot slot, char32_t code) {
        const std::lock_guard lock(mutex_);
        return FT_Get_Char_Index(ft_[slot], code);
    }

private:
    LabelFonts() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        const std::array<std::string, SlotCount> paths{detail::monospaceFontPath(false),
                                                       detail::monospaceFontPath(true), detail::ideographFontPath()};
        for (int slot = 0; slot < SlotCount; ++slot) {
            const auto s = static_cast<std::size_t>(slot);
            if (paths[s].empty() || FT_New_Face(library_, paths[s].c_str(), 0, &ft_[s]) != 0) {
                ft_[s] = nullptr;
                continue;
            }
            cairo_[s] = cairo_ft_font_face_create_for_ft_face(ft_[s], 0);
        }
    }

    FT_Library library_ = nullptr;
    std::array<FT_Face, SlotCount> ft_{};
    std::array<cairo_font_face_t *, SlotCount> cairo_{};
    std::mutex mutex_;
};

void setColour(cairo_t *cr, Colour c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

bool usable(const Stroke &stroke) {
    return finite(stroke.width) && stroke.width > 0 && stroke.width < kReach && stroke.colour.a != 0;
}

/// Fills and strokes the path set on the context, as the shape asks.
void paint(cairo_t *cr, const std::optional<Colour> &fill, const std::optional<Stroke> &stroke) {
    const bool stroking = stroke && usable(*stroke);
    if (fill && fill->a != 0) {
        setColour(cr, *fill);
        if (stroking)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (stroking) {
        setColour(cr, stroke->colour);
        cairo_set_line_width(cr, stroke->width);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
}

struct ShapePainter {
    cairo_t *cr;

    void operator()(const Line &line) const {
        if (!finite(line.from) || !finite(line.to) || !usable(line.stroke))
            return;
        cairo_move_to(cr, reined(line.from.x), reined(line.from.y));
        cairo_line_to(cr, reined(line.to.x), reined(line.to.y));
        paint(cr, std::nullopt, line.stroke);
    }
    void operator()(const Path &path) const {
        if (path.points.empty() ||
            !std::all_of(path.points.begin(), path.points.end(), [](const Point &p) { return finite(p); }))
            return;
        for (const Point &p : path.points)
            cairo_line_to(cr, reined(p.x), reined(p.y));
        if (path.closed)
            cairo_close_path(cr);
        paint(cr, path.closed ? path.fill : std::nullopt, path.stroke);
    }
    void operator()(const Rect &rect) const {
        if (!finite(rect.x) || !finite(rect.y) || !finite(rect.width) || !finite(rect.height) || rect.width <= 0 ||
            rect.height <= 0)
            return;
        const double left = reined(rect.x);
        const double top = reined(rect.y);
        cairo_rectangle(cr, left, top, reined(rect.x + rect.width) - left, reined(rect.y + rect.height) - top);
        paint(cr, rect.fill, rect.stroke);
    }
    void operator()(const Circle &circle) const {
        if (!finite(circle.centre) || !finite(circle.radius) || circle.radius <= 0 || circle.radius > kReach ||
            std::abs(circle.centre.x) > kReach || std::abs(circle.centre.y) > kReach)
            return;
        cairo_new_sub_path(cr);
        cairo_arc(cr, circle.centre.x, circle.centre.y, circle.radius, 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        paint(cr, circle.fill, circle.stroke);
    }
    void operator()(const Text &text) const {
        if (text.text.empty() || !finite(text.at) || !finite(text.size) || !finite(text.rotation) || !(text.size > 0) ||
            text.size > kLargestLabel || text.colour.a == 0 || std::abs(text.at.x) > kReach ||
            std::abs(text.at.y) > kReach)
            return;
        // Device size of the label: too small to see or too large to hold is left out.
        double dx = text.size;
        double dy = 0;
        cairo_user_to_device_distance(cr, &dx, &dy);
        const double deviceSize = std::hypot(dx, dy);
        if (deviceSize < 0.3 || deviceSize > kLargestLabel)
            return;

        int columns = 0;
        const auto glyphs = detail::layoutColumns(text.text, columns);
        const double column = 0.6 * text.size;
        LabelFonts &fonts = LabelFonts::instance();

        cairo_save(cr);
        cairo_translate(cr, text.at.x, text.at.y);
        cairo_rotate(cr, std::fmod(text.rotation, 360.0) * std::numbers::pi / 180);
        cairo_translate(cr, detail::anchorShift(text.anchor, columns * column), 0);
        setColour(cr, text.colour);

        // Runs of characters in one face, each glyph at its own column so that every writer puts a
        // character where the layout reserved room for it. The run's text goes along, for search and copy.
        std::size_t i = 0;
        std::vector<cairo_glyph_t> run;
        std::vector<cairo_text_cluster_t> clusters;
        std::string runText;
        while (i < glyphs.size()) {
            const auto slot = fonts.choose(glyphs[i].code, text.bold);
            if (slot == LabelFonts::SlotCount)
                break;
            run.clear();
            clusters.clear();
            runText.clear();
            const bool wide = slot == LabelFonts::Ideographs;
            for (; i < glyphs.size() && fonts.choose(glyphs[i].code, text.bold) == slot; ++i) {
                // Re-encoded from the decoded character: cairo refuses malformed UTF-8 outright.
                const char32_t code = glyphs[i].code < 0x20 ? U' ' : glyphs[i].code;
                const std::size_t before = runText.size();
                appendUtf8(runText, code);
                run.push_back({fonts.glyphIndex(slot, code),
                               glyphs[i].column * column + (wide ? kIdeographPad : 0) * text.size, 0});
                clusters.push_back({static_cast<int>(runText.size() - before), 1});
            }
            cairo_set_font_face(cr, fonts.face(slot));
            cairo_set_font_size(cr, wide ? kIdeographScale * text.size : text.size);
            cairo_show_text_glyphs(cr, runText.data(), static_cast<int>(runText.size()), run.data(),
                                   static_cast<int>(run.size()), clusters.data(), static_cast<int>(clusters.size()),
                                   cairo_text_cluster_flags_t{});
        }
        cairo_restore(cr);
    }

    static void appendUtf8(std::string &out, char32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
};

/// The rows a shape may touch, generously (a label may be turned any way): for leaving out of a
/// page what lies wholly on other pages.
std::pair<double, double> verticalReach(const Shape &shape) {
    struct Reach {
        std::pair<double, double> operator()(const Line &line) const {
            return {std::min(line.from.y, line.to.y) - line.stroke.width,
                    std::max(line.from.y, line.to.y) + line.stroke.width};
        }
        std::pair<double, double> operator()(const Path &path) const {
            double low = kReach;
            double high = -kReach;
            for (const Point &p : path.points) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
            const double w = path.stroke ? path.stroke->width : 0;
            return {low - w, high + w};
        }
        std::pair<double, double> operator()(const Rect &rect) const {
            const double w = rect.stroke ? rect.stroke->width : 0;
            return {rect.y - w, rect.y + rect.height + w};
        }
        std::pair<double, double> operator()(const Circle &circle) const {
            const double w = circle.stroke ? circle.stroke->width : 0;
            return {circle.centre.y - circle.radius - w, circle.centre.y + circle.radius + w};
        }
        std::pair<double, double> operator()(const Text &text) const {
            const double reach = text.size + textWidth(text.text, text.size);
            return {text.at.y - reach, text.at.y + reach};
        }
    };
    return std::visit(Reach{}, shape);
}

void drawShapes(cairo_t *cr, const Figure &figure, double width, double height, double top = -kReach,
                double bottom = kReach) {
    if (figure.background) {
        setColour(cr, *figure.background);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, 4);
    const ShapePainter painter{cr};
    const bool wholeFigure = top <= -kReach && bottom >= kReach;
    for (const Shape &shape : figure.shapes) {
        if (!wholeFigure) {
            const auto [low, high] = verticalReach(shape);
            if (high < top || low > bottom)
                continue;
        }
        std::visit(painter, shape);
    }
}

cairo_status_t appendBytes(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string *>(png_get_io_ptr(png))->append(reinterpret_cast<const char *>(data), length);
}

/// Runs libpng calls, which report failure by a long jump back here: false when they failed. Nothing
/// that needs unwinding lives in this frame.
bool guarded(png_structp png, const std::function<void()> &calls) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    calls();
    return true;
}

/// Cairo's premultiplied pixels as a PNG: RGB where every pixel is opaque, else straight RGBA.
/// Written with fast compression: a genome's map is millions of pixels, and a slide needs no
/// smaller file.
std::string encodePng(const unsigned char *pixels, int columns, int rows, int stride) {
    const auto width = static_cast<std::size_t>(columns);
    bool opaque = true;
    for (int y = 0; y < rows && opaque; ++y) {
        const auto *row = reinterpret_cast<const std::uint32_t *>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::size_t x = 0; x < width && opaque; ++x)
            opaque = (row[x] >> 24) == 0xFF;
    }
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    const std::size_t channels = opaque ? 3 : 4;
    std::vector<unsigned char> line(width * channels);
    const bool written = guarded(png, [&] {
        png_set_write_fn(png, &bytes, appendPngBytes, nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(columns), static_cast<png_uint_32>(rows), 8,
                     opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_write_info(png, info);
        for (int y = 0; y < rows; ++y) {
            const auto *row = reinterpret_cast<const std::uint32_t *>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
            unsigned char *out = line.data();
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t p = row[x];
                const unsigned alpha = p >> 24;
                auto straight = [alpha](std::uint32_t c) {
                    return static_cast<unsigned char>(alpha == 0 ? 0 : (c * 255 + alpha / 2) / alpha);
                };
                *out++ = straight((p >> 16) & 0xFF);
                *out++ = straight((p >> 8) & 0xFF);
                *out++ = straight(p & 0xFF);
                if (!opaque)
                    *out++ = static_cast<unsigned char>(alpha);
            }
            png_write_row(png, line.data());
        }
        png_write_end(png, nullptr);
    });
    png_destroy_write_struct(&png, &info);
    return written ? bytes : std::string();
}

/// The page slices of the figure: [top, bottom) in figure pixels, at least one.
std::vector<std::pair<double, double>> pageSlices(const Figure &figure, double height) {
    std::vector<std::pair<double, double>> slices;
    double top = 0;
    for (const double at : figure.pageBreaks)
        if (finite(at) && at > top && at < height) {
            slices.emplace_back(top, at);
            top = at;
        }
    slices.emplace_back(top, height);
    return slices;
}

} // namespace

std::string toPdf(const Figure &figure) {
    const double width = detail::pageExtent(figure.width, kReach);
    const double height = detail::pageExtent(figure.height, kReach);
    const auto slices = pageSlices(figure, height);
    double tallest = 0;
    for (const auto &[top, bottom] : slices)
        tallest = std::max(tallest, bottom - top);
    const double pointsPerPixel = std::min(0.75, kLongestPage / std::max(width, tallest));

    std::string bytes;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width * pointsPerPixel,
                                                                   slices.front().second * pointsPerPixel);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Basepad");
    cairo_t *cr = cairo_create(surface);
    for (const auto &[top, bottom] : slices) {
        cairo_pdf_surface_set_size(surface, width * pointsPerPixel, (bottom - top) * pointsPerPixel);
        cairo_save(cr);
        cairo_scale(cr, pointsPerPixel, pointsPerPixel);
        cairo_rectangle(cr, 0, 0, width, bottom - top);
        cairo_clip(cr);
        cairo_translate(cr, 0, -top);
        drawShapes(cr, figure, width, height, slices.size() > 1 ? top : -kReach, slices.size() > 1 ? bottom : kReach);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? bytes : std::string();
}

std::string toPng(const Figure &figure, double scale) {
    if (!finite(scale) || scale <= 0)
        scale = 2;
    const double width = detail::pageExtent(figure.width, kReach);
    const double height = detail::pageExtent(figure.height, kReach);
    // Shrink the scale until the picture fits in memory and in cairo's sides.
    scale = std::min({scale, std::sqrt(kMostPixels / (width * height)), kLongestSide / width, kLongestSide / height});
    const int columns = std::max(1, static_cast<int>(std::ceil(width * scale - 1e-9)));
    const int rows = std::max(1, static_cast<int>(std::ceil(height * scale - 1e-9)));

    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns, rows);
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    drawShapes(cr, figure, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string bytes =
        encodePng(cairo_image_surface_get_data(surface), columns, rows, cairo_image_surface_get_stride(surface));
    cairo_surface_destroy(surface);
    return bytes;
}

} // namespace basepad::figures
