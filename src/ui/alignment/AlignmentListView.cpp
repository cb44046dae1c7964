/*
 * Draws one of the alignment window's two lists, names or aligned residues, from an
 * AlignmentWorkspace that both lists share. Only visible lines and cells are painted. The header
 * lines (ruler, consensus) stay fixed at the top, while sequence lines scroll by whole lines and
 * columns scroll by pixels. refresh must run after every change to the model's lists, because it
 * recomputes the longest row, the consensus and the scroll ranges. Left-button presses and drags
 * in the alignment list go to the model's press, move and release, and a timer scrolls the columns
 * while the pointer is held past either side.
 */
#include "ui/alignment/AlignmentListView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "core/alignment/AlignmentWorkspace.h"

namespace basepad::ui {

namespace {

// The unsigned value is read as a packed QRgb: fromRgb takes its red, green and blue bytes and
// ignores alpha.
QColor rgb(unsigned v) { return QColor::fromRgb(static_cast<QRgb>(v)); }

/// Navy, maroon, purple or blue cells: black letters would barely show on them.
bool isDark(const QColor &c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF() < 0.45; }

} // namespace

// The model is held by reference, so it must outlive the view.
AlignmentListView::AlignmentListView(Kind kind, basepad::AlignmentWorkspace &model, QWidget *parent)
    : QAbstractScrollArea(parent), kind_(kind), model_(model) {
    font_ = QFont(QStringLiteral("Courier New"));
    font_.setStyleHint(QFont::TypeWriter);
    // A 16-pixel font inside 18-pixel lines.
    font_.setPixelSize(16);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(false);
    // The vertical value counts lines, so one step moves one line.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(kAlignCellWidth);
    if (kind_ == Kind::Names) {
        // The name list follows the alignment list; the latter carries the scroll bars.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Fires on every value change, including those made through setTopLine, which is how the
    // window couples the lists.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &AlignmentListView::topLineChanged);
    autoScroll_ = new QTimer(this);
    autoScroll_->setInterval(40);
    connect(autoScroll_, &QTimer::timeout, this, &AlignmentListView::autoScroll);
    refresh();
}

void AlignmentListView::refresh() {
    highlight_ = false;
    longest_ = basepad::longestTextLength(model_.seqTexts);
    // The name list never draws a consensus, so it keeps an empty one.
    consensus_ = kind_ == Kind::Alignment ? model_.consensus() : std::string();
    // The lists are filled anew, so no line stays selected: a second Shift+Del needs a new pick.
    selectedLine_ = -1;
    updateScrollBars();
    viewport()->update();
}

// The header lines plus one line per sequence.
int AlignmentListView::lineCount() const { return basepad::kAlignHeaderLines + model_.count(); }

int AlignmentListView::topLine() const { return verticalScrollBar()->value(); }

void AlignmentListView::setTopLine(int line) {
    if (verticalScrollBar()->maximum() < line)
        verticalScrollBar()->setMaximum(line); // the other list may be taller than this viewport allows
    // QScrollBar emits nothing when the value is unchanged, so the lists' mutual top-line
    // connections stop instead of looping.
    verticalScrollBar()->setValue(line);
}

int AlignmentListView::hScroll() const { return horizontalScrollBar()->value(); }

void AlignmentListView::setSelectedLine(int line) {
    // Any line outside 0..lineCount()-1 means no selection.
    selectedLine_ = line >= 0 && line < lineCount() ? line : -1;
    viewport()->update();
}

QPoint AlignmentListView::cellCentre(int line, int column) const {
    const int row = line < basepad::kAlignHeaderLines ? line : line - topLine();
    // Columns count from 1. Column 1's centre is at x = 5 - hScroll, and row 3's centre is at y =
    // 63.
    return {kAlignCellWidth * (column - 1) + kAlignCellWidth / 2 - hScroll(), row * kAlignLineHeight + kAlignLineHeight / 2};
}

int AlignmentListView::lineAt(int y) const {
    // A y above the viewport counts as row 0, the ruler. y = 40 gives row 2.
    const int row = std::max(0, y) / kAlignLineHeight;
    return row < basepad::kAlignHeaderLines ? row : topLine() + row;
}

void AlignmentListView::updateScrollBars() {
    // At least one line, so a very short viewport still has a nonzero page step.
    const int visible = std::max(1, viewport()->height() / kAlignLineHeight);
    QScrollBar *v = verticalScrollBar();
    v->setPageStep(visible);
    // With 30 lines and 20 visible, the top line can go up to 10.
    v->setRange(0, std::max(0, lineCount() - visible));
    QScrollBar *h = horizontalScrollBar();
    // The name list has no horizontal extent. For the alignment list, a longest row of 100 gives
    // 1120 pixels, so a 600-pixel viewport scrolls 0..520.
    const int extent = kind_ == Kind::Alignment ? kAlignCellWidth * longest_ + 20 : 0;
    h->setPageStep(std::max(1, viewport()->width()));
    h->setRange(0, std::max(0, extent - viewport()->width()));
}

void AlignmentListView::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Nothing is moved pixel by pixel: paintEvent reads both scroll values itself, so a repaint is
// enough.
void AlignmentListView::scrollContentsBy(int, int) { viewport()->update(); }

// row indexes seqTexts; it is -1 for the consensus.
void AlignmentListView::drawRow(QPainter &p, const std::string &text, int y, bool selected, int row) {
    const QPalette &pal = palette();
    const QColor lineText = selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black);
    const int cw = kAlignCellWidth, lh = kAlignLineHeight;
    const int x0 = hScroll();
    const int first = std::max(0, x0 / cw);
    // With hScroll 55 and a 600-pixel viewport, cells 5 up to 59 are drawn, or fewer if the text
    // is shorter.
    const int last = std::min(static_cast<int>(text.size()), (x0 + viewport()->width()) / cw + 1);
    // The consensus (row -1) is never marked.
    const bool marked = highlight_ && row == model_.selRow && row >= 0;
    for (int k = first; k < last; ++k) {
        const char c = text[static_cast<std::size_t>(k)];
        const QRect cell(cw * k - x0, y, cw, lh);
        // selFirst and selLast count columns from 1, while k counts from 0.
        if (marked && k + 1 >= model_.selFirst && k + 1 <= model_.selLast) {
            p.fillRect(cell, QColor(255, 0, 0));
            p.setPen(Qt::black);
        } else if (model_.blockMode) {
            const auto colour = basepad::residueColour(c);
            const QColor background = colour ? rgb(*colour) : QColor(Qt::white);
            p.fillRect(cell, background);
            p.setPen(isDark(background) ? QColor(Qt::white) : lineText);
        } else {
            const auto colour = basepad::residueColour(c);
            p.setPen(colour ? rgb(*colour) : lineText);
        }
        // Space cells show only their background.
        if (c != ' ')
            p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, QString(QChar::fromLatin1(c)));
    }
}

void AlignmentListView::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    p.setFont(font_);
    const QPalette &pal = palette();
    const int width = viewport()->width();
    const int lh = kAlignLineHeight;
    p.fillRect(viewport()->rect(), Qt::white);
    const int top = topLine();
    // One row extra, and the loop's <=, cover lines only partly visible at the bottom.
    const int rows = viewport()->height() / lh + 1;
    for (int r = 0; r <= rows; ++r) {
        const int line = r < basepad::kAlignHeaderLines ? r : top + r;
        // Lines past the last sequence stay white.
        if (line >= lineCount())
            break;
        const int y = r * lh;
        const QRect rect(0, y, width, lh);
        // Only the alignment list paints the selected line.
        const bool selected = kind_ == Kind::Alignment && line == selectedLine_;
        if (selected)
            p.fillRect(rect, pal.color(QPalette::Highlight));
        const int i = line - basepad::kAlignHeaderLines;
        if (kind_ == Kind::Names) {
            // The name list leaves the header rows blank.
            if (i >= 0) {
                p.setPen(Qt::black);
                // Not clipped to the line: the font's descenders reach below its 18 pixels.
                p.drawText(QRect(2, y, width - 2, lh), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                           QString::fromStdString(model_.nameList[static_cast<std::size_t>(i)]));
            }
            continue;
        }
        if (line == 0) {
            p.fillRect(rect, QColor(255, 255, 0));
            p.setPen(selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
            const int x0 = hScroll();
            // The leftmost visible column rounded down to a multiple of ten, at least 10. hScroll
            // 550 gives column 50.
            const int firstNumber = std::max(10, (x0 / kAlignCellWidth) / 10 * 10);
            for (const int n : basepad::rulerNumbers(longest_)) {
                if (n < firstNumber)
                    continue;
                // Number n starts at the left edge of column n, whose cell index is n-1.
                const int x = kAlignCellWidth * n - kAlignCellWidth - x0;
                if (x > width)
                    break;
                p.drawText(QPoint(x, y + p.fontMetrics().ascent()), QString::number(n));
            }
        } else if (line == 1) {
            // Without sequences the consensus line stays blank.
            if (model_.count() > 0)
                drawRow(p, consensus_, y, selected, -1);
        } else if (i >= 0) {
            drawRow(p, model_.seqTexts[static_cast<std::size_t>(i)], y, selected, i);
        }
    }
}

void AlignmentListView::mousePressEvent(QMouseEvent *event) {
    // The name list and buttons other than left go to the base class.
    if (kind_ != Kind::Alignment || event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int line = lineAt(static_cast<int>(event->position().y()));
    // The clicked line is selected whether or not the model begins a drag.
    setSelectedLine(line);
    if (model_.press(line)) {
        highlight_ = true;
        viewport()->update();
    }
}

void AlignmentListView::mouseMoveEvent(QMouseEvent *event) {
    // Mouse tracking is off, so moves arrive only while a button is held, and they act only during
    // the model's drag.
    if (kind_ != Kind::Alignment || !model_.dragging)
        return;
    dragX_ = static_cast<int>(event->position().x());
    // Held left or right of the list, the drag scrolls the columns on and takes them in.
    if (dragX_ < 0 || dragX_ >= viewport()->width())
        autoScroll_->start();
    else
        autoScroll_->stop();
    dragTo(dragX_);
}

void AlignmentListView::dragTo(int x) {
    // The pointer is clamped to the viewport, so the chosen column is always a visible one.
    x = std::clamp(x, 0, std::max(0, viewport()->width() - 1));
    // hScroll 110 with x = 30 gives 140 / 11 = 12, so column 13.
    model_.move((hScroll() + x) / kAlignCellWidth + 1);
    viewport()->update();
    emit selectionDragged();
}

void AlignmentListView::autoScroll() {
    const int width = viewport()->width();
    // The timer stops once the drag ends or the pointer is back over the list.
    if (!model_.dragging || (dragX_ >= 0 && dragX_ < width)) {
        autoScroll_->stop();
        return;
    }
    // A column per tick, and one more per column of distance from the edge.
    const int distance = dragX_ < 0 ? -dragX_ : dragX_ - width + 1;
    // dragX_ of -25 is 25 pixels out, giving a step of 11 × (1 + 2) = 33 pixels to the left.
    // setValue clamps the step at either end of the range.
    const int step = kAlignCellWidth * (1 + distance / kAlignCellWidth);
    QScrollBar *bar = horizontalScrollBar();
    bar->setValue(bar->value() + (dragX_ < 0 ? -step : step));
    dragTo(dragX_);
}

void AlignmentListView::mouseReleaseEvent(QMouseEvent *event) {
    // Any button release stops the timer, but only a left release in the alignment list ends the
    // model's drag.
    autoScroll_->stop();
    if (kind_ == Kind::Alignment && event->button() == Qt::LeftButton)
        model_.release();
}

} // namespace basepad::ui
