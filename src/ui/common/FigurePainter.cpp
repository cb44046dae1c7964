/*
 * Draws a core figure with QPainter by visiting its shapes in order, so later shapes paint over
 * earlier ones. setPaint sets both brush and pen before every shape, so nothing carries over from
 * the shape before. Text is set in a monospaced font sized in pixels and shifted by its measured
 * width for its anchor. Export hands the figure straight to the core's writer.
 */
#include "ui/common/FigurePainter.h"

#include "core/figures/FigureFile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace basepad::ui {
namespace {

QColor toQColor(figures::Colour c) { return QColor(c.r, c.g, c.b, c.a); }

// An absent fill gives no brush and an absent stroke no pen, so a shape with neither draws
// nothing.
void setPaint(QPainter &painter, const std::optional<figures::Colour> &fill,
              const std::optional<figures::Stroke> &stroke)
{
    painter.setBrush(fill ? QBrush(toQColor(*fill)) : QBrush(Qt::NoBrush));
    if (stroke) {
        QPen pen(toQColor(stroke->colour));
        pen.setWidthF(stroke->width);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
}

QFont figureFont(double size, bool bold)
{
    // The layouts reserve 0.6 of the size per character: a monospaced face keeps that promise.
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    // Rounded to whole pixels with a floor of 1: a size of 0.4 rounds to 0 and is raised to 1, so
    // QFont never gets a zero pixel size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size / 1.0))));
    font.setBold(bold);
    return font;
}

// The visitor for std::visit: one overload per shape type, each drawing with the painter it holds
// by reference.
struct ShapePainter {
    QPainter &painter;

    void operator()(const figures::Line &line) const
    {
        setPaint(painter, std::nullopt, line.stroke);
        painter.drawLine(QPointF(line.from.x, line.from.y), QPointF(line.to.x, line.to.y));
    }
    void operator()(const figures::Path &path) const
    {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(path.points.size()));
        for (const auto &p : path.points)
            polygon << QPointF(p.x, p.y);
        setPaint(painter, path.fill, path.stroke);
        // A closed path joins the last point to the first and is filled; an open one is drawn as a
        // polyline, which QPainter never fills.
        if (path.closed)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
    }
    void operator()(const figures::Rect &rect) const
    {
        setPaint(painter, rect.fill, rect.stroke);
        painter.drawRect(QRectF(rect.x, rect.y, rect.width, rect.height));
    }
    void operator()(const figures::Circle &circle) const
    {
        setPaint(painter, circle.fill, circle.stroke);
        painter.drawEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius, circle.radius);
    }
    void operator()(const figures::Text &text) const
    {
        const QString label = QString::fromStdString(text.text);
        const QFont font = figureFont(text.size, text.bold);
        painter.setFont(font);
        painter.setPen(toQColor(text.colour));
        // Anchor offset from the measured width: a label 60 pixels wide gets x = -30 for Middle,
        // so it is centred on its point, and -60 for End, so it ends there.
        const double width = QFontMetricsF(font).horizontalAdvance(label);
        double x = 0;
        if (text.anchor == figures::TextAnchor::Middle)
            x = -width / 2;
        else if (text.anchor == figures::TextAnchor::End)
            x = -width;
        // save and restore keep the translate and rotate to this label; without them every later
        // shape would be moved too.
        painter.save();
        painter.translate(text.at.x, text.at.y);
        if (text.rotation != 0)
            painter.rotate(text.rotation);
        // In drawText with a point, y is the baseline, so text.at is the start of the baseline
        // before the anchor shift.
        painter.drawText(QPointF(x, 0), label);
        painter.restore();
    }
};

} // namespace

void paintFigure(QPainter &painter, const figures::Figure &figure)
{
    // The caller's painter comes back with its hints, pen, brush and font as they were, although
    // setPaint and the text drawing change them.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (figure.background)
        painter.fillRect(QRectF(0, 0, figure.width, figure.height), toQColor(*figure.background));
    const ShapePainter shapePainter{painter};
    for (const auto &shape : figure.shapes)
        std::visit(shapePainter, shape);
    painter.restore();
}

bool exportFigure(const figures::Figure &figure, const QString &path)
{
    // The core's writers, as the command line writes them: SVG labels stay editable text, PDF and PNG
    // are drawn through cairo, and a failed write leaves the old file.
    return figures::writeFigure(figure, path.toStdString());
}

} // namespace basepad::ui
