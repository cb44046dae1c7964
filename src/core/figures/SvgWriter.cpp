/*
 * Turns a Figure into SVG text in one pass. toSvg writes the document header and the optional
 * background rectangle, then hands each shape variant to ShapeWriter, whose overloads each emit
 * one element into the shared stream. Every coordinate goes through number and every colour
 * through colour and paint, so all output shares one numeric format. Alpha becomes separate
 * opacity attributes rather than part of the colour.
 */
#include "core/figures/SvgWriter.h"

#include <cstdio>
#include <sstream>

namespace basepad::figures {
namespace {

// Formats with two decimals and then trims. Since "%.2f" always prints a decimal point, only
// fractional zeros are removed, so 100 stays "100". A value such as -0.004 prints as "-0.00",
// trims to "-0" and is returned as "0".
std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    // Trim "12.50" to "12.5" and "3.00" to "3": smaller files, same picture.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string colour(Colour c)
{
    char buffer[8];
    // Only the red, green and blue channels go into "#rrggbb"; alpha is written separately by
    // paint.
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
    return buffer;
}

std::string escaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // Line feeds and carriage returns are below 0x20 as well, so a multi-line label comes out
        // as one line joined by spaces; tabs are kept.
        default:
            // Control characters are not allowed in XML 1.0.
            if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t')
                out += ' ';
            else
                out += ch;
        }
    }
    return out;
}

// A missing fill is written as fill="none" so the shape does not get SVG's default black fill.
// Opacity attributes appear only when alpha differs from 255; alpha 128 gives 128 / 255 = 0.50196,
// written fill-opacity="0.5".
void paint(std::ostringstream &out, const std::optional<Colour> &fill, const std::optional<Stroke> &stroke)
{
    out << " fill=\"" << (fill ? colour(*fill) : "none") << '"';
    if (fill && fill->a != 255)
        out << " fill-opacity=\"" << number(fill->a / 255.0) << '"';
    if (stroke) {
        out << " stroke=\"" << colour(stroke->colour) << "\" stroke-width=\"" << number(stroke->width) << '"';
        if (stroke->colour.a != 255)
            out << " stroke-opacity=\"" << number(stroke->colour.a / 255.0) << '"';
    }
}

struct ShapeWriter {
    std::ostringstream &out;

    void operator()(const Line &line) const
    {
        out << "<line x1=\"" << number(line.from.x) << "\" y1=\"" << number(line.from.y) << "\" x2=\""
            << number(line.to.x) << "\" y2=\"" << number(line.to.y) << '"';
        // A line has no interior, so only its stroke is painted.
        paint(out, std::nullopt, line.stroke);
        out << "/>\n";
    }
    void operator()(const Path &path) const
    {
        // An empty path writes nothing rather than an element without points.
        if (path.points.empty())
            return;
        // Closed paths become polygon, which joins the last point back to the first; open ones
        // become polyline. Points are written as space-separated "x,y" pairs.
        out << '<' << (path.closed ? "polygon" : "polyline") << " points=\"";
        for (std::size_t i = 0; i < path.points.size(); ++i)
            out << (i ? " " : "") << number(path.points[i].x) << ',' << number(path.points[i].y);
        out << '"';
        paint(out, path.fill, path.stroke);
        out << "/>\n";
    }
    void operator()(const Rect &rect) const
    {
        out << "<rect x=\"" << number(rect.x) << "\" y=\"" << number(rect.y) << "\" width=\""
            << number(rect.width) << "\" height=\"" << number(rect.height) << '"';
        paint(out, rect.fill, rect.stroke);
        out << "/>\n";
    }
    void operator()(const Circle &circle) const
    {
        out << "<circle cx=\"" << number(circle.centre.x) << "\" cy=\"" << number(circle.centre.y)
            << "\" r=\"" << number(circle.radius) << '"';
        paint(out, circle.fill, circle.stroke);
        out << "/>\n";
    }
    void operator()(const Text &text) const
    {
        // Indexed by the enum's value, so this table must list the anchors in the same order as
        // the TextAnchor enumerators.
        static const char *const anchors[] = {"start", "middle", "end"};
        out << "<text x=\"" << number(text.at.x) << "\" y=\"" << number(text.at.y) << "\" font-size=\""
            << number(text.size) << "\" text-anchor=\"" << anchors[static_cast<int>(text.anchor)] << '"'
            << " fill=\"" << colour(text.colour) << '"';
        if (text.bold)
            out << " font-weight=\"bold\"";
        // The three-argument rotate turns the label about its own anchor point instead of the
        // canvas origin.
        if (text.rotation != 0)
            out << " transform=\"rotate(" << number(text.rotation) << ' ' << number(text.at.x) << ' '
                << number(text.at.y) << ")\"";
        // xml:space="preserve" stops runs of spaces in a label from being collapsed.
        out << " xml:space=\"preserve\">" << escaped(text.text) << "</text>\n";
    }
};

} // namespace

std::string toSvg(const Figure &figure)
{
    std::ostringstream out;
    // Width and height match the viewBox, so one user unit is one pixel.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << number(figure.width)
        << "\" height=\"" << number(figure.height) << "\" viewBox=\"0 0 " << number(figure.width) << ' '
        << number(figure.height) << "\">\n";
    // The background is an explicit full-size rect, since SVG has no background colour of its own;
    // without it the picture is transparent.
    if (figure.background)
        out << "<rect x=\"0\" y=\"0\" width=\"" << number(figure.width) << "\" height=\""
            << number(figure.height) << "\" fill=\"" << colour(*figure.background) << "\"/>\n";
    // One font for every label: widths in the layout assume a monospaced face.
    out << "<g font-family=\"DejaVu Sans Mono, Courier New, monospace\">\n";
    const ShapeWriter writer{out};
    // Shapes are written in list order, so later shapes paint over earlier ones.
    for (const Shape &shape : figure.shapes)
        std::visit(writer, shape);
    out << "</g>\n</svg>\n";
    return out.str();
}

} // namespace basepad::figures
