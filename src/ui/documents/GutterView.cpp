/*
 * Paints the position gutter: each number in numbers_ is drawn on its own cell row, centred across
 * a strip eight cells wide, on a white background that covers the whole widget.
 */
#include "ui/documents/GutterView.h"

#include <QPainter>
#include <algorithm>

#include "ui/documents/SequenceEditor.h"
#include "ui/documents/CellGrid.h"

namespace basepad::ui {

GutterView::GutterView(QWidget *parent) : QWidget(parent) {
    setFixedWidth(8 * kCellWidth);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GutterView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setFont(cellFont());
    p.setPen(Qt::black);
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        const std::string n = std::to_string(numbers_[i]);
        // Centring example at 9 pixels a cell: "120" in a 72-pixel gutter starts at (72 - 27) / 2
        // = 22. A number wider than the gutter goes negative here and is drawn from 0.
        const int x = (width() - static_cast<int>(n.size()) * kCellWidth) / 2;
        drawCells(p, std::max(0, x), static_cast<int>(i) * kCellHeight, n);
    }
}

} // namespace basepad::ui
