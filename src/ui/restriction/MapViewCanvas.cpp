/*
 * Holds one map figure, paints it antialiased through paintFigure and sizes the widget to the
 * figure. With mouse tracking on, each move hit-tests the figure through figures::hitAt to pick
 * the cursor and tooltip. A left press on a hit emits itemClicked with that hit.
 */
#include "ui/restriction/MapViewCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/common/FigurePainter.h"

namespace basepad::ui {

MapViewCanvas::MapViewCanvas(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mapCanvas"));
    // Without tracking, mouseMoveEvent would fire only while a button is held, so hovering would
    // not change the cursor or tooltip.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void MapViewCanvas::setMap(figures::MapFigure map) {
    map_ = std::move(map);
    // The scroll area around the canvas does not resize it, so the canvas takes the new figure's
    // size here.
    resize(sizeHint());
    update();
}

QSize MapViewCanvas::sizeHint() const {
    // Rounding up keeps the whole figure inside: a width of 400.2 gives 401 pixels.
    return {static_cast<int>(std::ceil(map_.figure.width)), static_cast<int>(std::ceil(map_.figure.height))};
}

void MapViewCanvas::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintFigure(painter, map_.figure);
}

void MapViewCanvas::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (const auto *hit = figures::hitAt(map_, {at.x(), at.y()}))
        emit itemClicked(*hit);
}

void MapViewCanvas::mouseMoveEvent(QMouseEvent *event) {
    const QPointF at = event->position();
    const auto *hit = figures::hitAt(map_, {at.x(), at.y()});
    setCursor(hit ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setToolTip(hit ? QString::fromStdString(hit->name) : QString());
}

} // namespace basepad::ui
