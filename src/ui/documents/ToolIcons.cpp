/*
 * Paints each tool-bar picture of the sequence windows into a transparent 20 by 20 pixmap, with
 * antialiasing and a dark one-pixel outline pen, and wraps it as an icon. The shapes are built
 * from rectangles, polygons, paths and ellipses. The page helper draws a sheet with a folded
 * corner, which New, Copy and Paste reuse.
 */
#include "ui/documents/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace basepad::ui {

namespace {

// Draws a white sheet whose top-right corner is cut off by 4 pixels, then the two fold lines. It
// leaves the brush white for whatever is drawn next.
void page(QPainter &p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 4, r.top()), QPointF(r.right() - 4, r.top() + 4));
    p.drawLine(QPointF(r.right() - 4, r.top() + 4), QPointF(r.right(), r.top() + 4));
}

} // namespace

QIcon toolIcon(ToolIcon which) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    switch (which) {
    // Rectangle edges sit on half pixels so the one-pixel outline covers whole pixels instead of
    // blurring across two.
    case ToolIcon::New: page(p, QRectF(4.5, 2.5, 11, 15)); break;
    case ToolIcon::Open:
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(2.5, 6.5, 14, 10));
        p.drawRect(QRectF(2.5, 4.5, 6, 2));
        p.setBrush(QColor(250, 220, 120));
        // The lighter, slanted flap is drawn last so it covers the lower part of the folder body.
        p.drawPolygon(QPolygonF({QPointF(4.5, 9.5), QPointF(18.5, 9.5), QPointF(16.5, 16.5), QPointF(2.5, 16.5)}));
        break;
    case ToolIcon::SaveAs:
        p.setBrush(QColor(60, 90, 170));
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(5.5, 11.5, 9, 6));
        break;
    case ToolIcon::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 2.5, 9, 6));
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(QRectF(2.5, 8.5, 15, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 12.5, 9, 5));
        break;
    case ToolIcon::Exit:
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(3.5, 2.5, 9, 15));
        p.setPen(QPen(QColor(190, 30, 30), 2));
        p.drawLine(QPointF(9, 10), QPointF(18, 10));
        p.drawLine(QPointF(15, 7), QPointF(18, 10));
        p.drawLine(QPointF(15, 13), QPointF(18, 10));
        break;
    case ToolIcon::Undo: {
        p.setPen(QPen(QColor(30, 80, 160), 2));
        QPainterPath arc;
        arc.moveTo(5, 8);
        arc.cubicTo(10, 3, 18, 6, 16, 14);
        p.drawPath(arc);
        // Two short lines from the curve's start at (5, 8) form the arrowhead.
        p.drawLine(QPointF(5, 8), QPointF(5, 3));
        p.drawLine(QPointF(5, 8), QPointF(10, 9));
        break;
    }
    case ToolIcon::Cut:
        p.drawLine(QPointF(6, 2), QPointF(13, 13));
        p.drawLine(QPointF(14, 2), QPointF(7, 13));
        // No brush is set, so the two handles are drawn as rings.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(160, 30, 30), 1.5));
        p.drawEllipse(QPointF(6, 15), 2.8, 2.8);
        p.drawEllipse(QPointF(14, 15), 2.8, 2.8);
        break;
    case ToolIcon::Copy:
        page(p, QRectF(2.5, 2.5, 10, 12));
        // The second sheet, 5 right and 4 down, is drawn over the first.
        page(p, QRectF(7.5, 6.5, 10, 12));
        break;
    case ToolIcon::Paste:
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2.5, 3.5, 12, 14));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(5.5, 2.5, 6, 3));
        page(p, QRectF(9.5, 8.5, 8, 10));
        break;
    case ToolIcon::About:
        p.setBrush(QColor(40, 100, 200));
        p.drawEllipse(QPointF(10, 10), 8, 8);
        p.setPen(QPen(Qt::white, 2));
        p.drawPoint(QPointF(10, 6));
        p.drawLine(QPointF(10, 9), QPointF(10, 15));
        break;
    }
    // The painter is ended before the pixmap becomes an icon, so all drawing is finished in it. A
    // value the switch has no case for leaves the icon transparent.
    p.end();
    return QIcon(pm);
}

} // namespace basepad::ui
