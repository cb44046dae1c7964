#pragma once
#include <QWidget>

#include "core/figures/MapFigure.h"

namespace basepad::ui {

/// Paints a map figure at its own size (the scroll area around it shows the rest) and reports
/// the item under a click.
class MapViewCanvas : public QWidget {
    Q_OBJECT
public:
    explicit MapViewCanvas(QWidget *parent = nullptr);

    void setMap(figures::MapFigure map);
    const figures::MapFigure &map() const { return map_; }
    QSize sizeHint() const override;

signals:
    void itemClicked(const basepad::figures::MapHit &hit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    figures::MapFigure map_;
};

} // namespace basepad::ui
