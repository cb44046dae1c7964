/*
 * Paints the ruler text given to setRuler on a yellow strip one cell high, one character per cell
 * starting at the left edge.
 */
#include "ui/documents/RulerView.h"

#include <QPainter>
#include <string_view>

#include "ui/documents/SequenceEditor.h"
#include "ui/documents/CellGrid.h"

namespace basepad::ui {

RulerView::RulerView(QWidget *parent) : QWidget(parent) {
    setFixedHeight(kCellHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RulerView::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::yellow);
    p.setFont(cellFont());
    p.setPen(Qt::black);
    // One cell more than fully fits is kept, so a partly visible last column still shows its
    // character. substr stops at the text's end when the ruler is shorter.
    const std::size_t fits = static_cast<std::size_t>(width() / kCellWidth + 1);
    drawCells(p, 0, 0, std::string_view(text_).substr(0, fits));
}

} // namespace basepad::ui
