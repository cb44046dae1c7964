/*
 * Turns a Figure into a one-page PDF document held in a string. toPdf visits each shape with a
 * PageWriter, which appends drawing operators to one content stream in the figure's own pixels.
 * Shapes with non-finite coordinates are dropped, and parts far outside the page are cut against a
 * box around it. The writer remembers the last fill colour, stroke style and opacity it wrote, so
 * repeats are skipped. Labels go through two LabelFonts that hand out character codes as text is
 * encoded. document() must therefore run after every shape: it writes the fonts and the object
 * table last.
 */
#include "core/figures/PdfWriter.h"

#include "core/figures/FigureFonts.h"
#include "core/figures/FigureGeometry.h"
#include "core/figures/FontSubset.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>

namespace basepad::figures {
namespace {

using detail::Box;
using detail::finite;
using detail::Polygon;
using detail::tame;

// Figures larger than this many pixels are cut: nothing real comes near.
constexpr double kLargestFigure = 1e7;
// Readers refuse pages longer than 200 inches: a larger figure is drawn smaller to fit.
constexpr double kLongestPage = 14400;

// Writes value in fixed notation rounded to decimals places, the form PDF operands take; when
// to_chars fails the operand becomes 0 rather than being left out.
void appendNumber(std::string &out, double value, int decimals = 2)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    // Fixed notation always has a point, so trimming zeros stops there: "12.50" -> "12.5", "3.00" -> "3".
    const char *last = end;
    while (last > buffer && last[-1] == '0')
        --last;
    if (last > buffer && last[-1] == '.')
        --last;
    const std::string_view text(buffer, static_cast<std::size_t>(last - buffer));
    // Rounding a small negative value, say -0.001 at 2 decimals, gives "-0.00" and then "-0",
    // which is written as plain "0".
    out += (text.empty() || text == "-0") ? std::string_view("0") : text;
}

// Compresses data with zlib into a buffer of compressBound's worst-case size, then shrinks it to
// the real size; an empty result means compression failed.
std::string deflated(const std::string &data)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
                  data.size(), Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Wraps data as a PDF stream object, deflated where possible; extraKeys is pasted into the
// dictionary as is, so it must begin with a space.
std::string streamObject(const std::string &data, const std::string &extraKeys = {})
{
    const std::string packed = deflated(data);
    // If deflating non-empty data failed, the raw bytes are stored and the FlateDecode filter is
    // left off, so a reader never inflates uncompressed bytes.
    const bool compressed = !packed.empty() || data.empty();
    const std::string &body = compressed ? packed : data;
    // /Length counts exactly the bytes between the newline after "stream" and the one before
    // "endstream".
    std::string out = "<< /Length " + std::to_string(body.size());
    if (compressed)
        out += " /Filter /FlateDecode";
    out += extraKeys + " >>\nstream\n";
    out += body;
    out += "\nendstream";
    return out;
}

// WinAnsiEncoding: Latin-1 from 0xA0 up, plus the typographic marks it keeps in 0x80-0x9F.
int winAnsiByte(char32_t code)
{
    // Printable ASCII and the upper Latin-1 half have the same byte in WinAnsi, so they pass
    // straight through; everything else is looked up in the table below.
    if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))
        return static_cast<int>(code);
    static const std::pair<char32_t, int> marks[] = {
        {U'\u20AC', 0x80}, {U'\u201A', 0x82}, {U'\u0192', 0x83}, {U'\u201E', 0x84}, {U'\u2026', 0x85},
        {U'\u2020', 0x86}, {U'\u2021', 0x87}, {U'\u02C6', 0x88}, {U'\u2030', 0x89}, {U'\u0160', 0x8A},
        {U'\u2039', 0x8B}, {U'\u0152', 0x8C}, {U'\u017D', 0x8E}, {U'\u2018', 0x91}, {U'\u2019', 0x92},
        {U'\u201C', 0x93}, {U'\u201D', 0x94}, {U'\u2022', 0x95}, {U'\u2013', 0x96}, {U'\u2014', 0x97},
        {U'\u02DC', 0x98}, {U'\u2122', 0x99}, {U'\u0161', 0x9A}, {U'\u203A', 0x9B}, {U'\u0153', 0x9C},
        {U'\u017E', 0x9E}, {U'\u0178', 0x9F}};
    for (const auto &[mark, byte] : marks)
        if (mark == code)
            return byte;
    // A tab becomes a space; any other character without a WinAnsi byte becomes '?'.
    return code == U'\t' ? ' ' : '?';
}

/// One face of the labels: DejaVu Sans Mono embedded as a CID-keyed TrueType font when it is
/// installed, else a standard Courier face. CIDs are handed out per character in order of first
/// use, so that each character keeps its own Unicode mapping even where the face has no glyph.
class LabelFont {
public:
    // standard means the face is built from an empty path instead of the installed monospace
    // font's path.
    LabelFont(bool bold, bool standard) : bold_(bold), standard_(standard) {}

    // True once any label has been encoded with this font; only used fonts get written into the
    // document.
    bool used() const { return face_ != nullptr; }

    /// The label as the operand of Tj.
    std::string encode(const std::vector<detail::Glyph> &glyphs)
    {
        // The font file is read only for a figure with labels.
        if (!face_)
            face_ = std::make_unique<detail::FontFace>(standard_ ? std::string() : detail::monospaceFontPath(bold_));
        std::string out;
        // Embedded fonts use Identity-H, so each character is a two-byte CID in hex: the first
        // character of the figure is "<0001>".
        if (embedded()) {
            out += '<';
            for (const auto &glyph : glyphs) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", cidOf(glyph));
                out += hex;
            }
            out += '>';
            return out;
        }
        // Standard fonts take a literal string of WinAnsi bytes: parentheses and backslash are
        // escaped, and bytes from 0x80 up are written as octal, e.g. 0xE9 as "\351".
        out += '(';
        for (const auto &glyph : glyphs) {
            const int byte = winAnsiByte(glyph.code);
            // A wide character the face cannot show still takes its two columns.
            for (int copy = 0; copy < (byte == '?' && glyph.wide ? 2 : 1); ++copy) {
                if (byte == '(' || byte == ')' || byte == '\\') {
                    out += '\\';
                    out += static_cast<char>(byte);
                } else if (byte >= 0x80) {
                    char octal[16];
                    std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(byte & 0xFF));
                    out += octal;
                } else {
                    out += static_cast<char>(byte);
                }
            }
        }
        out += ')';
        return out;
    }

    /// Adds the font's objects and returns the number of the font dictionary.
    template <typename Reserve, typename Set>
    int write(Reserve reserve, Set set) const
    {
        // The Courier fallback needs only one Type1 dictionary, with no font file embedded.
        if (!embedded()) {
            const int font = reserve();
            set(font, std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + (bold_ ? "Courier-Bold" : "Courier")
                          + " /Encoding /WinAnsiEncoding >>");
            return font;
        }
        // All six object numbers are reserved before any body is set, so each dictionary can refer
        // to the others.
        const int font = reserve();
        const int descendant = reserve();
        const int descriptor = reserve();
        const int file = reserve();
        const int cidToGid = reserve();
        const int toUnicode = reserve();
        const FT_Face face = face_->face();
        const char *postscript = FT_Get_Postscript_Name(face);
        std::string name = postscript ? postscript : (bold_ ? "DejaVuSansMono-Bold" : "DejaVuSansMono");
        // Drops whitespace, non-ASCII and PDF delimiter characters so the name can be written as a
        // PDF name object.
        std::erase_if(name, [](char ch) { return ch <= ' ' || ch > '~' || std::string_view("/()<>[]{}%#").find(ch) != std::string_view::npos; });

        // Only the glyphs the labels use go into the file; a subset is named with a tag of six capitals.
        std::string program = detail::subsetTrueType(face_->bytes(), gids_);
        // If subsetting yields nothing, the whole face is embedded and no subset tag is added.
        if (program.empty()) {
            program = face_->bytes();
        } else {
            // FNV-1a hash over the GIDs in CID order, so the same set of glyphs gives the same
            // tag; its low base-26 digits become the six capital letters.
            std::uint32_t hash = 2166136261u;
            for (const unsigned gid : gids_)
                hash = (hash ^ gid) * 16777619u;
            std::string tag;
            for (int i = 0; i < 6; ++i, hash /= 26)
                tag += static_cast<char>('A' + hash % 26);
            name = tag + "+" + name;
        }

        set(font, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
                      + std::to_string(descendant) + " 0 R] /ToUnicode " + std::to_string(toUnicode) + " 0 R >>");

        // Every character is 0.6 em wide, wide East Asian ones twice that: the layout's own rule.
        std::string widths;
        // CID 0 is skipped; characters not listed in /W take the 600 default width from /DW.
        for (std::size_t cid = 1; cid < wide_.size(); ++cid)
            if (wide_[cid])
                widths += std::to_string(cid) + " [1200] ";
        set(descendant, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
                            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                              " /FontDescriptor "
                            + std::to_string(descriptor) + " 0 R /DW 600 /W [" + widths + "] /CIDToGIDMap "
                            + std::to_string(cidToGid) + " 0 R >>");

        // Font units are scaled to the 1000-unit glyph space, e.g. 2048 units per em gives a
        // factor of about 0.488; the max guards against a zero em size.
        const double unit = 1000.0 / std::max<FT_UShort>(face->units_per_EM, 1);
        // Flags 5 sets the FixedPitch and Symbolic bits.
        std::string descriptorText = "<< /Type /FontDescriptor /FontName /" + name + " /Flags 5 /FontBBox [";
        appendNumber(descriptorText, static_cast<double>(face->bbox.xMin) * unit, 0);
        descriptorText += ' ';
        appendNumber(descriptorText, static_cast<double>(face->bbox.yMin) * unit, 0);
        descriptorText += ' ';
        appendNumber(descriptorText, static_cast<double>(face->bbox.xMax) * unit, 0);
        descriptorText += ' ';
        appendNumber(descriptorText, static_cast<double>(face->bbox.yMax) * unit, 0);
        descriptorText += "] /ItalicAngle 0 /Ascent ";
        appendNumber(descriptorText, face->ascender * unit, 0);
        descriptorText += " /Descent ";
        appendNumber(descriptorText, face->descender * unit, 0);
        descriptorText += " /CapHeight ";
        appendNumber(descriptorText, face->ascender * unit, 0);
        descriptorText += std::string(" /StemV ") + (bold_ ? "120" : "80") + " /FontFile2 " + std::to_string(file)
            + " 0 R >>";
        set(descriptor, descriptorText);

        set(file, streamObject(program, " /Length1 " + std::to_string(program.size())));

        // CIDToGIDMap stream: two bytes per CID, high byte first, in CID order, so byte pair n
        // holds the glyph index for CID n.
        std::string map;
        map.reserve(gids_.size() * 2);
        for (const unsigned gid : gids_) {
            map += static_cast<char>((gid >> 8) & 0xFFu);
            map += static_cast<char>(gid & 0xFFu);
        }
        set(cidToGid, streamObject(map));
        set(toUnicode, streamObject(unicodeMap()));
        return font;
    }

private:
    // Looks up the CID for a character, giving each new character the next number and recording
    // its glyph index, wide flag and code in the parallel vectors at that number. A repeated
    // character keeps its first CID and first wide flag.
    unsigned cidOf(const detail::Glyph &glyph)
    {
        const auto found = cids_.find(glyph.code);
        if (found != cids_.end())
            return found->second;
        // CIDs are two bytes; past that (never in a real figure) characters share the last one.
        if (gids_.size() > 0xFFFF)
            return 0xFFFF;
        const auto cid = static_cast<unsigned>(gids_.size());
        // A character the face lacks gets glyph index 0 but still has its own CID, so its
        // ToUnicode entry survives.
        gids_.push_back(static_cast<unsigned>(FT_Get_Char_Index(face_->face(), glyph.code)));
        wide_.push_back(glyph.wide);
        codes_.push_back(glyph.code);
        cids_.emplace(glyph.code, cid);
        return cid;
    }

    // Builds the ToUnicode CMap that lets readers copy and search the labels, one bfchar entry per
    // CID from 1 up, in blocks of at most 100.
    std::string unicodeMap() const
    {
        std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        for (std::size_t first = 1; first < codes_.size(); first += 100) {
            const std::size_t last = std::min(codes_.size(), first + 100);
            out += std::to_string(last - first) + " beginbfchar\n";
            for (std::size_t cid = first; cid < last; ++cid) {
                char line[40];
                const char32_t code = codes_[cid];
                // Characters beyond the BMP are written as UTF-16 surrogate pairs: U+1F600 has
                // offset 0xF600 and becomes <D83DDE00>.
                if (code > 0xFFFF) {
                    const char32_t offset = code - 0x10000;
                    std::snprintf(line, sizeof line, "<%04zX> <%04X%04X>\n", cid, 0xD800u + (offset >> 10),
                                  0xDC00u + (offset & 0x3FFu));
                } else {
                    std::snprintf(line, sizeof line, "<%04zX> <%04X>\n", cid, static_cast<unsigned>(code));
                }
                out += line;
            }
            out += "endbfchar\n";
        }
        out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return out;
    }

    // The font is embedded only when a face has been loaded and reports itself valid; otherwise
    // Courier is used.
    bool embedded() const { return face_ && face_->valid(); }

    bool bold_;
    bool standard_;
    std::unique_ptr<detail::FontFace> face_;
    std::map<char32_t, unsigned> cids_;
    // gids_, wide_ and codes_ are parallel vectors indexed by CID, each starting with the entry
    // for CID 0.
    std::vector<unsigned> gids_{0}; ///< by CID; CID 0 is the missing glyph
    std::vector<bool> wide_{false};
    std::vector<char32_t> codes_{0};
};

// Writes one figure's shapes as PDF content and then assembles the document. It caches the current
// opacity, fill colour and stroke style, and owns the regular and bold label fonts.
class PageWriter {
public:
    PageWriter(const Figure &figure, PdfLabelFont labelFont)
        : width_(detail::pageExtent(figure.width, kLargestFigure)),
          height_(detail::pageExtent(figure.height, kLargestFigure)),
          regular_(false, labelFont == PdfLabelFont::Standard), bold_(true, labelFont == PdfLabelFont::Standard)
    {
        // Shapes may reach past the page; cut them well outside it, where no stroke end can show.
        margin_ = 1000 + std::max(width_, height_);
        box_ = {-margin_, -margin_, width_ + margin_, height_ + margin_};
        content_.reserve(64 * figure.shapes.size() + 256);
        // Draw in the figure's own pixels, y downwards: the page is 72 points to 96 pixels.
        pointsPerPixel_ = std::min(0.75, kLongestPage / std::max(width_, height_));
        // The cm matrix [s 0 0 -s 0 height·s] flips the y axis so pixel y 0 is the top of the
        // page; "4 M" sets the miter limit.
        appendNumber(content_, pointsPerPixel_, 6);
        content_ += " 0 0 ";
        appendNumber(content_, -pointsPerPixel_, 6);
        content_ += " 0 ";
        appendNumber(content_, height_ * pointsPerPixel_);
        content_ += " cm 4 M\n";
        // The background is painted first, under every shape.
        if (figure.background)
            rect(Rect{0, 0, width_, height_, figure.background, std::nullopt});
    }

    void operator()(const Line &line)
    {
        if (!finite(line.from) || !finite(line.to))
            return;
        // A line is stroked only, never filled, and is cut against the box like any outline.
        strokeOutline({tame(line.from), tame(line.to)}, false, line.stroke);
    }

    void operator()(const Path &path)
    {
        Polygon points;
        points.reserve(path.points.size());
        for (const Point &p : path.points) {
            // One non-finite point drops the whole path.
            if (!finite(p))
                return;
            points.push_back(tame(p));
        }
        if (points.empty())
            return;
        paint(points, path.closed, path.fill, path.stroke);
    }

    void operator()(const Rect &shape)
    {
        if (!finite(shape.x) || !finite(shape.y) || !finite(shape.width) || !finite(shape.height))
            return;
        rect(shape);
    }

    void operator()(const Circle &circle)
    {
        // A NaN radius fails the radius > 0 test too, so the circle is dropped.
        if (!finite(circle.centre) || !finite(circle.radius) || !(circle.radius > 0))
            return;
        const Point c = tame(circle.centre);
        const double r = std::min(circle.radius, detail::kFarAway);
        const double reach = r + (circle.stroke ? strokeWidth(*circle.stroke) : 0);
        // A circle that reaches past the cutting box, stroke included, becomes a polygon so it can
        // be clipped like any path; others are drawn as curves.
        if (!detail::inside({c.x - reach, c.y - reach}, box_) || !detail::inside({c.x + reach, c.y + reach}, box_)) {
            paint(detail::flattenCircle(c, r, 0.05), true, circle.fill, circle.stroke);
            return;
        }
        if (!beginPaint(circle.fill, circle.stroke))
            return;
        // Four cubic arcs; the control points sit 0.5523 r out along the tangents.
        const double k = 0.5522847498 * r;
        const double points[][6] = {{c.x + r, c.y + k, c.x + k, c.y + r, c.x, c.y + r},
                                    {c.x - k, c.y + r, c.x - r, c.y + k, c.x - r, c.y},
                                    {c.x - r, c.y - k, c.x - k, c.y - r, c.x, c.y - r},
                                    {c.x + k, c.y - r, c.x + r, c.y - k, c.x + r, c.y}};
        point(c.x + r, c.y);
        content_ += "m\n";
        for (const auto &arc : points) {
            for (int i = 0; i < 6; i += 2)
                point(arc[i], arc[i + 1]);
            content_ += "c\n";
        }
        endPaint(circle.fill, circle.stroke, true);
    }

    void operator()(const Text &text)
    {
        // Empty, non-finite or non-positive-size text is dropped.
        if (text.text.empty() || !finite(text.at) || !finite(text.size) || !finite(text.rotation) || !(text.size > 0))
            return;
        int columns = 0;
        const auto glyphs = detail::layoutColumns(text.text, columns);
        const double size = std::min(text.size, 1e5);
        // Width uses the same rule as the fonts' widths: 0.6 of the size per column, so a
        // 10-column label at size 12 is 72 pixels wide.
        const double width = columns * 0.6 * size;
        const double reach = width + size;
        // A label whose anchor lies farther than its width plus its size beyond the cutting box
        // cannot reach the page and is skipped.
        if (text.at.x < box_.left - reach || text.at.x > box_.right + reach || text.at.y < box_.top - reach
            || text.at.y > box_.bottom + reach)
            return;
        LabelFont &font = text.bold ? bold_ : regular_;
        const double radians = std::fmod(text.rotation, 360.0) * std::numbers::pi / 180;
        // Values within 1e-12 of zero are snapped to 0, so right angles give exact matrix entries.
        const double cosine = std::abs(std::cos(radians)) < 1e-12 ? 0 : std::cos(radians);
        const double sine = std::abs(std::sin(radians)) < 1e-12 ? 0 : std::sin(radians);
        // Only the fill opacity follows the text colour; the current stroke opacity is kept.
        setAlpha(text.colour.a, strokeAlpha_);
        content_ += text.bold ? "BT /F2 " : "BT /F1 ";
        appendNumber(content_, size);
        content_ += " Tf ";
        colour(text.colour);
        content_ += " rg ";
        // The text matrix turns the glyphs upright again on the y-down canvas, then rotates them clockwise.
        appendNumber(content_, cosine, 5);
        content_ += ' ';
        appendNumber(content_, sine, 5);
        content_ += ' ';
        appendNumber(content_, sine, 5);
        content_ += ' ';
        appendNumber(content_, -cosine, 5);
        content_ += ' ';
        point(text.at.x, text.at.y);
        content_ += "Tm ";
        // Moves the start along the rotated baseline by anchorShift's result for this anchor and
        // the label's width.
        appendNumber(content_, detail::anchorShift(text.anchor, width));
        content_ += " 0 Td ";
        content_ += font.encode(glyphs);
        content_ += " Tj ET\n";
        // The rg inside the text block changed the fill colour, so the cached value is cleared and
        // the next fill writes its colour again.
        fillColour_.clear(); // text set its own fill colour
    }

    // Assembles the file. Objects are numbered by their position plus one: 1 is the catalog, 2 the
    // page tree, 3 the page. reserve() appends a slot and returns its number, and set() fills a
    // slot. The fonts are written here, after every label has been encoded, so their CID tables
    // are complete.
    std::string document()
    {
        std::vector<std::string> objects(3);
        auto reserve = [&] {
            objects.emplace_back();
            return static_cast<int>(objects.size());
        };
        auto set = [&](int number, std::string body) { objects[static_cast<std::size_t>(number - 1)] = std::move(body); };
        objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
        objects[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
        const int contents = reserve();
        set(contents, streamObject(content_));

        std::string resources = "<< /ProcSet [/PDF /Text]";
        // Each distinct opacity pair becomes a named graphics state /GSn; the index matches the gs
        // operators already in the content.
        if (!alphaStates_.empty()) {
            resources += " /ExtGState <<";
            for (const auto &[alphas, index] : alphaStates_) {
                resources += " /GS" + std::to_string(index) + " << /Type /ExtGState /ca ";
                appendNumber(resources, alphas.first / 255.0, 3);
                resources += " /CA ";
                appendNumber(resources, alphas.second / 255.0, 3);
                resources += " >>";
            }
            resources += " >>";
        }
        if (regular_.used() || bold_.used()) {
            resources += " /Font <<";
            if (regular_.used())
                resources += " /F1 " + std::to_string(regular_.write(reserve, set)) + " 0 R";
            if (bold_.used())
                resources += " /F2 " + std::to_string(bold_.write(reserve, set)) + " 0 R";
            resources += " >>";
        }
        resources += " >>";

        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
        appendNumber(page, width_ * pointsPerPixel_);
        page += ' ';
        appendNumber(page, height_ * pointsPerPixel_);
        page += "] /Resources " + resources + " /Contents " + std::to_string(contents) + " 0 R >>";
        objects[2] = page;
        const int info = reserve();
        set(info, "<< /Producer (Basepad) >>");

        // The comment line of high bytes marks the file as binary for transfer tools.
        std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        std::vector<std::size_t> offsets;
        offsets.reserve(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t xref = out.size();
        // The cross-reference table starts with the free entry for object 0, then one in-use entry
        // per object in number order.
        out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (const std::size_t offset : offsets) {
            char entry[24];
            // Each entry is exactly 20 bytes: a ten-digit offset, generation 00000, "n", a space
            // and a newline.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out += entry;
        }
        out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R /Info "
            + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    // A non-finite width becomes 0, which beginPaint treats as no stroke; widths are capped at
    // half the margin so a cut edge stays off the page.
    double strokeWidth(const Stroke &stroke) const
    {
        return finite(stroke.width) ? std::clamp(stroke.width, 0.0, margin_ / 2) : 0.0;
    }

    void point(double x, double y)
    {
        appendNumber(content_, x);
        content_ += ' ';
        appendNumber(content_, y);
        content_ += ' ';
    }

    void colour(Colour c)
    {
        appendNumber(content_, c.r / 255.0, 3);
        content_ += ' ';
        appendNumber(content_, c.g / 255.0, 3);
        content_ += ' ';
        appendNumber(content_, c.b / 255.0, 3);
    }

    // Emits a gs operator only when the opacity pair changes, creating a graphics state the first
    // time a pair is used, numbered in order of first use. The starting 255 and 255 match the PDF
    // default, so opaque figures write no state.
    void setAlpha(std::uint8_t fill, std::uint8_t stroke)
    {
        if (fill == fillAlpha_ && stroke == strokeAlpha_)
            return;
        const auto key = std::make_pair(fill, stroke);
        auto found = alphaStates_.find(key);
        if (found == alphaStates_.end())
            found = alphaStates_.emplace(key, static_cast<int>(alphaStates_.size())).first;
        content_ += "/GS" + std::to_string(found->second) + " gs\n";
        fillAlpha_ = fill;
        strokeAlpha_ = stroke;
    }

    /// Sets colours, width and opacity for the path that follows; false when nothing would show.
    bool beginPaint(const std::optional<Colour> &fill, const std::optional<Stroke> &stroke)
    {
        const bool stroked = stroke && strokeWidth(*stroke) > 0;
        if (!fill && !stroked)
            return false;
        // The part that is not painted keeps its current opacity, so it causes no needless state
        // change.
        setAlpha(fill ? fill->a : fillAlpha_, stroked ? stroke->colour.a : strokeAlpha_);
        if (fill) {
            // The colour text is built in a scratch string by swapping it with content_, then
            // compared with the last one written; two red fills in a row write "1 0 0 rg" only
            // once.
            std::string wanted;
            std::swap(wanted, content_);
            colour(*fill);
            std::swap(wanted, content_);
            if (wanted != fillColour_) {
                content_ += wanted + " rg\n";
                fillColour_ = wanted;
            }
        }
        if (stroked) {
            std::string wanted;
            std::swap(wanted, content_);
            colour(stroke->colour);
            content_ += " RG ";
            appendNumber(content_, strokeWidth(*stroke));
            content_ += " w";
            std::swap(wanted, content_);
            if (wanted != strokeStyle_) {
                content_ += wanted + "\n";
                strokeStyle_ = wanted;
            }
        }
        return true;
    }

    // Only called after beginPaint returned true, so at least one of fill or stroke is present; b
    // and s also close the path before painting, B and S do not.
    void endPaint(const std::optional<Colour> &fill, const std::optional<Stroke> &stroke, bool closed)
    {
        const bool stroked = stroke && strokeWidth(*stroke) > 0;
        if (fill && stroked)
            content_ += closed ? "b\n" : "B\n";
        else if (fill)
            content_ += "f\n";
        else
            content_ += closed ? "s\n" : "S\n";
    }

    void polyline(const Polygon &points)
    {
        for (std::size_t i = 0; i < points.size(); ++i) {
            point(points[i].x, points[i].y);
            content_ += i == 0 ? "m\n" : "l\n";
        }
    }

    // When every point is inside the box, the path is drawn as given. Otherwise the fill is
    // clipped as a polygon and the outline separately as pieces, so the cut edges are not stroked.
    void paint(const Polygon &points, bool closed, const std::optional<Colour> &fill,
               const std::optional<Stroke> &stroke)
    {
        const bool whole = std::all_of(points.begin(), points.end(), [&](Point p) { return detail::inside(p, box_); });
        if (whole) {
            if (beginPaint(fill, stroke)) {
                polyline(points);
                endPaint(fill, stroke, closed);
            }
            return;
        }
        if (fill) {
            const Polygon clipped = detail::clipPolygon(points, box_);
            // A clipped polygon with fewer than three corners encloses no area and is not filled.
            if (clipped.size() >= 3 && beginPaint(fill, std::nullopt)) {
                polyline(clipped);
                endPaint(fill, std::nullopt, true);
            }
        }
        if (stroke)
            strokeOutline(points, closed, *stroke);
    }

    void strokeOutline(const Polygon &points, bool closed, const Stroke &stroke)
    {
        const bool whole = std::all_of(points.begin(), points.end(), [&](Point p) { return detail::inside(p, box_); });
        if (whole) {
            if (points.size() >= 2 && beginPaint(std::nullopt, stroke)) {
                polyline(points);
                endPaint(std::nullopt, stroke, closed);
            }
            return;
        }
        // Each piece left after clipping is stroked as an open line, even when the outline was
        // closed.
        for (const Polygon &piece : detail::clipPolyline(points, closed, box_)) {
            if (beginPaint(std::nullopt, stroke)) {
                polyline(piece);
                endPaint(std::nullopt, stroke, false);
            }
        }
    }

    // Handles negative widths and heights: x 10 with width -4 covers 6 to 10. The rectangle is
    // then cut to the box, and nothing is drawn if no area is left.
    void rect(const Rect &shape)
    {
        double left = tame(std::min(shape.x, shape.x + shape.width));
        double right = tame(std::max(shape.x, shape.x + shape.width));
        double top = tame(std::min(shape.y, shape.y + shape.height));
        double bottom = tame(std::max(shape.y, shape.y + shape.height));
        if (!(right > left) || !(bottom > top))
            return;
        left = std::max(left, box_.left);
        right = std::min(right, box_.right);
        top = std::max(top, box_.top);
        bottom = std::min(bottom, box_.bottom);
        if (!(right > left) || !(bottom > top) || !beginPaint(shape.fill, shape.stroke))
            return;
        point(left, top);
        // The re operator takes a corner followed by the width and height, not a second corner.
        point(right - left, bottom - top);
        content_ += "re\n";
        endPaint(shape.fill, shape.stroke, true);
    }

    double width_;
    double height_;
    double margin_ = 0;
    double pointsPerPixel_ = 0.75;
    Box box_;
    std::string content_;
    std::uint8_t fillAlpha_ = 255;
    std::uint8_t strokeAlpha_ = 255;
    // Maps each (fill, stroke) opacity pair to the number of its /GS state.
    std::map<std::pair<std::uint8_t, std::uint8_t>, int> alphaStates_;
    // Last colour and stroke strings written; empty means nothing is known yet, so the next paint
    // writes its own.
    std::string fillColour_;
    std::string strokeStyle_;
    LabelFont regular_;
    LabelFont bold_;
};

} // namespace

// Shapes are drawn in list order, so later shapes cover earlier ones.
std::string toPdf(const Figure &figure, PdfLabelFont labelFont)
{
    PageWriter page(figure, labelFont);
    for (const Shape &shape : figure.shapes)
        std::visit(page, shape);
    return page.document();
}

} // namespace basepad::figures
