/*
 * Implements the sequence editor: a scroll area whose viewport draws the buffer's text in fixed
 * cells, wrapped at charsPerRow, where the scroll bar's value is the first visible row. Every edit
 * changes the SequenceBuffer first. recordStep then takes the buffer's last change and pushes it
 * onto the QUndoStack as a TextEditStep, and changed() updates the scroll range, repaints and
 * emits textChanged. Keys, mouse, drag-and-drop and the context menu all end in moveCaret, a
 * buffer edit or pasteHandler. latestEdit_ points at the step the latest edit created or extended,
 * so callers can attach a StepExtra to it.
 */
#include "ui/documents/SequenceEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>
#include <QTimer>
#include <algorithm>

#include "core/documents/EditorLayout.h"
#include "ui/common/UiText.h"
#include "ui/documents/CellGrid.h"

namespace basepad::ui {

namespace {

// The cell font and the baseline offset within a cell. It is built once and shared by cellFont and
// drawCells, which also serve the gutter and the ruler.
struct CellFont {
    QFont font;
    int ascent = 12;
    bool exactPitch = false; // every character advances exactly one cell: rows draw in one call
};

CellFont makeCellFont() {
    CellFont cf;
    QFont f;
    // The first family the font database has is used. If none is present, the default family with
    // a typewriter style hint is used.
    const QStringList families = {"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Courier"};
    for (const QString &family : families) {
        if (QFontDatabase::hasFamily(family)) {
            f.setFamily(family);
            break;
        }
    }
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // The largest pixel size whose characters fit the 9 x 16 cell.
    for (int px = 15; px >= 6; --px) {
        f.setPixelSize(px);
        QFontMetrics fm(f);
        if (fm.horizontalAdvance(QLatin1Char('W')) <= kCellWidth && fm.height() <= kCellHeight + 1)
            break;
    }
    const QFontMetricsF fmf(f);
    // Letter spacing pads each character out to a whole cell: an 'M' measuring 7.6 px gets 1.4 px
    // extra at 9 px a cell. A font wider than the cell gets no negative spacing.
    const qreal extra = kCellWidth - fmf.horizontalAdvance(QLatin1Char('M'));
    if (extra > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, extra);
    const QFontMetricsF check(f);
    // Twenty 'M's must measure within half a pixel of twenty cells for a row to be drawn with one
    // drawText call. If they do not, drawCells places each character on its own.
    cf.exactPitch = qAbs(check.horizontalAdvance(QStringLiteral("MMMMMMMMMMMMMMMMMMMM")) - 20 * kCellWidth) < 0.5;
    const QFontMetrics fm(f);
    // The baseline is the font's ascent plus half of any spare cell height, so a 14-pixel-high
    // font in a 16-pixel cell sits one pixel lower.
    cf.ascent = fm.ascent() + std::max(0, (kCellHeight - fm.height()) / 2);
    cf.font = f;
    return cf;
}

const CellFont &cellFontInfo() {
    // The font is built on the first call only, so the font database is searched just once.
    static const CellFont cf = makeCellFont();
    return cf;
}

} // namespace

const QFont &cellFont() { return cellFontInfo().font; }

void drawCells(QPainter &p, int x, int y, std::string_view text) {
    const CellFont &cf = cellFontInfo();
    if (cf.exactPitch) {
        // Each byte becomes one Latin-1 character, drawn on the baseline at y plus the ascent.
        p.drawText(x, y + cf.ascent, QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        return;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        p.drawText(x + static_cast<int>(i) * kCellWidth, y + cf.ascent, QString(QLatin1Char(text[i])));
}

/// One change of the editor's text in its history. The change is already made when the step is
/// pushed, so the first redo does nothing.
class TextEditStep : public QUndoCommand {
public:
    // typed gives typing steps the shared id kTyped so QUndoStack may merge them. Every other step
    // returns -1, which the stack never merges.
    TextEditStep(SequenceEditor &editor, const QString &name, basepad::TextChange change, bool typed)
        : QUndoCommand(name), editor_(editor), change_(std::move(change)), typed_(typed) {}

    int id() const override { return typed_ ? kTyped : -1; }
    // Example: typing "A" at 10 and then "C" at 11 gives a next.pos of 11, which equals 10 + 1.
    // The step then inserts "AC" and takes the later caret and anchor, so a single undo removes
    // both characters.
    bool mergeWith(const QUndoCommand *other) override {
        // A typed character that continues the run joins the run's step (the history offers no
        // merge across the saved state).
        const basepad::TextChange &next = static_cast<const TextEditStep *>(other)->change_;
        if (!next.extendsTyping || next.pos != change_.pos + change_.inserted.size())
            return false;
        change_.inserted += next.inserted;
        change_.anchorAfter = next.anchorAfter;
        change_.caretAfter = next.caretAfter;
        // QUndoStack deletes the command it has just merged in, so latestEdit_ must move from the
        // step recordStep created to this one, which survives.
        editor_.latestEdit_ = this;
        return true;
    }
    // latestEdit_ is cleared so nothing gets attached to a step that is no longer the latest. The
    // text is reverted and refreshed before the step's extra is undone.
    void undo() override {
        editor_.latestEdit_ = nullptr;
        editor_.buf_.revert(change_);
        editor_.changed();
        if (extra_)
            extra_->undo();
        editor_.scrollToCaret();
    }
    void redo() override {
        // push calls redo at once, but the buffer has already made the change, so the first call
        // only clears pushed_.
        if (pushed_) {
            pushed_ = false;
            return;
        }
        editor_.latestEdit_ = nullptr;
        editor_.buf_.reapply(change_);
        editor_.changed();
        if (extra_)
            extra_->redo();
        editor_.scrollToCaret();
    }

    // The extra is made on the first request and then reused, so one step carries at most one
    // extra.
    SequenceEditor::StepExtra *extra(const std::function<std::unique_ptr<SequenceEditor::StepExtra>()> &make) {
        if (!extra_)
            extra_ = make();
        return extra_.get();
    }
    const basepad::TextChange &change() const { return change_; }

private:
    static constexpr int kTyped = 1;
    SequenceEditor &editor_;
    basepad::TextChange change_;
    bool typed_;
    bool pushed_ = true;
    std::unique_ptr<SequenceEditor::StepExtra> extra_;
};

SequenceEditor::SequenceEditor(basepad::SequenceBuffer &buffer, QWidget *parent)
    : QAbstractScrollArea(parent), buf_(buffer), history_(new QUndoStack(this)) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    viewport()->setBackgroundRole(QPalette::Base);
    // The scroll value counts rows, so a single step scrolls one row.
    verticalScrollBar()->setSingleStep(1);
    updateScrollRange();
    autoScroll_ = new QTimer(this);
    // While a drag holds the pointer outside the viewport, autoScroll runs every 40 ms.
    autoScroll_->setInterval(40);
    connect(autoScroll_, &QTimer::timeout, this, &SequenceEditor::autoScroll);
}

int SequenceEditor::charsPerRow() const { return charsPerRowFor(viewport()->width()); }

int SequenceEditor::visibleRows() const { return visibleRowsFor(viewport()->height()); }

std::size_t SequenceEditor::firstVisibleRow() const {
    return static_cast<std::size_t>(std::max(0, verticalScrollBar()->value()));
}

std::size_t SequenceEditor::rowCount() const { return displayRowCount(buf_.size(), charsPerRow()); }

void SequenceEditor::updateScrollRange() {
    // One row more than the text fills when the caret may stand at the start of a fresh row.
    const std::size_t rows = buf_.size() / static_cast<std::size_t>(charsPerRow()) + 1;
    const long long max = std::max<long long>(0, static_cast<long long>(rows) - visibleRows());
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::min<long long>(max, INT_MAX)));
    bar->setPageStep(std::max(1, visibleRows()));
}

void SequenceEditor::changed() {
    updateScrollRange();
    viewport()->update();
    emit textChanged();
}

void SequenceEditor::recordStep(const QString &step, bool typed) {
    // A typed character merged into its run's step leaves that step the latest edit (mergeWith).
    latestEdit_ = new TextEditStep(*this, step, buf_.takeLastChange(), typed);
    history_->push(latestEdit_);
}

// Null after an undo, a redo or startText, and then make is never called.
SequenceEditor::StepExtra *SequenceEditor::latestEditExtra(const std::function<std::unique_ptr<StepExtra>()> &make) {
    return latestEdit_ ? latestEdit_->extra(make) : nullptr;
}

const basepad::TextChange *SequenceEditor::latestEditChange() const {
    return latestEdit_ ? &latestEdit_->change() : nullptr;
}

// Replaces the whole text as one undoable step and scrolls back to the top.
void SequenceEditor::setText(const std::string &text, const QString &step) {
    buf_.setText(text);
    recordStep(step);
    verticalScrollBar()->setValue(0);
    changed();
}

// Loads text without any history. The buffer's change is taken and dropped rather than pushed, and
// the stack is cleared, so undo cannot reach back past this text.
void SequenceEditor::startText(const std::string &text) {
    buf_.setText(text);
    (void)buf_.takeLastChange();
    latestEdit_ = nullptr;
    history_->clear();
    verticalScrollBar()->setValue(0);
    changed();
}

// Changes the selection only: no history step is recorded and textChanged is not emitted.
void SequenceEditor::setSelection(basepad::Selection sel) {
    buf_.setSelection(sel);
    viewport()->update();
}

void SequenceEditor::replaceSelection(const std::string &text, const QString &step) {
    buf_.replaceSelection(text);
    recordStep(step);
    changed();
}

void SequenceEditor::replaceRange(basepad::Selection range, const std::string &text, const QString &step) {
    buf_.replace(range.start, range.length, text);
    recordStep(step);
    changed();
}

void SequenceEditor::undo() { history_->undo(); }

// With an empty selection the clipboard is left untouched. The text is stored as Latin-1, one
// character per byte.
void SequenceEditor::copy() {
    if (buf_.selection().length == 0)
        return;
    const std::string s = buf_.selectedText();
    QApplication::clipboard()->setText(QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())));
}

// The selected text is copied first and then replaced by nothing, which records one "剪切" step.
void SequenceEditor::cut() {
    if (buf_.selection().length == 0)
        return;
    copy();
    buf_.replaceSelection({});
    recordStep(trUi("剪切"));
    changed();
}

// Clipboard text is never inserted here directly. pasteHandler decides what enters the text, and
// without one paste does nothing.
void SequenceEditor::paste() {
    const std::string clip = QApplication::clipboard()->text().toStdString();
    if (pasteHandler)
        pasteHandler(clip);
}

void SequenceEditor::deleteSelection() {
    if (buf_.selection().length == 0)
        return;
    buf_.replaceSelection({});
    recordStep(trUi("删除"));
    changed();
}

void SequenceEditor::selectAll() {
    buf_.selectAll();
    viewport()->update();
}

// Scrolls only when the caret's row is off screen. Example: caret 250 at 10 per row is row 25.
// With rows 10 to 17 visible, the bar goes to 25 - 8 + 1 = 18, which puts row 25 on the bottom
// line.
void SequenceEditor::scrollToCaret() {
    const auto cpr = static_cast<std::size_t>(charsPerRow());
    const auto row = static_cast<long long>(buf_.caret() / cpr);
    const long long first = static_cast<long long>(firstVisibleRow());
    const int rows = std::max(1, visibleRows());
    QScrollBar *bar = verticalScrollBar();
    if (row < first)
        bar->setValue(static_cast<int>(row));
    else if (row >= first + rows)
        bar->setValue(static_cast<int>(row - rows + 1));
}

void SequenceEditor::moveCaret(std::size_t pos, bool extend) {
    buf_.moveCaret(pos, extend);
    scrollToCaret();
    viewport()->update();
}

// Columns round to the nearest cell boundary: at 9 px a cell, x = 13 gives (13 + 4) / 9 = 1, so a
// click on a cell's right half puts the caret after that cell. A negative y counts as the row
// above the first one. The result is capped at the text's length, so clicks past the end land at
// the end.
std::size_t SequenceEditor::hitTest(QPoint p) const {
    const long long cpr = charsPerRow();
    const long long row = std::max(0LL, static_cast<long long>(firstVisibleRow()) + p.y() / kCellHeight -
                                            (p.y() < 0 ? 1 : 0));
    const long long col = std::clamp<long long>((p.x() + kCellWidth / 2) / kCellWidth, 0, cpr);
    return static_cast<std::size_t>(std::min<long long>(row * cpr + col, static_cast<long long>(buf_.size())));
}

void SequenceEditor::paintEvent(QPaintEvent *) {
    QPainter p(viewport());
    p.setFont(cellFont());
    const auto cpr = static_cast<std::size_t>(charsPerRow());
    const std::size_t first = firstVisibleRow();
    // One row more than fully fits, so a partly visible bottom row is still drawn.
    const int rowsOnScreen = viewport()->height() / kCellHeight + 1;
    const std::string &t = buf_.text();
    const basepad::Selection sel = buf_.selection();
    const std::size_t selEnd = sel.start + sel.length;
    const QColor highlight = palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::Highlight);
    const QColor highlightText =
        palette().color(hasFocus() ? QPalette::Active : QPalette::Inactive, QPalette::HighlightedText);
    for (int i = 0; i < rowsOnScreen; ++i) {
        const std::size_t rowStart = (first + static_cast<std::size_t>(i)) * cpr;
        if (rowStart >= t.size())
            break;
        const std::size_t rowEnd = std::min(rowStart + cpr, t.size());
        const int y = i * kCellHeight;
        const std::string_view row(t.data() + rowStart, rowEnd - rowStart);
        // The selection is clipped to this row. With the row holding 20 to 29 and a selection from
        // 25 to 34, a = 25 and b = 30, so cells 5 to 9 are highlighted.
        const std::size_t a = std::clamp(sel.start, rowStart, rowEnd);
        const std::size_t b = std::clamp(selEnd, rowStart, rowEnd);
        // The backgrounds, each covering [start, end), are filled before any text, so the text and
        // the selection are drawn over them.
        for (const CellBackground &bg : cellBackgrounds) {
            const std::size_t from = std::max(bg.start, rowStart), to = std::min(bg.end, rowEnd);
            if (from < to)
                p.fillRect(static_cast<int>(from - rowStart) * kCellWidth, y, static_cast<int>(to - from) * kCellWidth,
                           kCellHeight, bg.colour);
        }
        p.setPen(Qt::black);
        // The unselected text on both sides is drawn in black. The selected part is drawn last,
        // over the highlight, in the highlight text colour.
        drawCells(p, 0, y, row.substr(0, a - rowStart));
        drawCells(p, static_cast<int>(b - rowStart) * kCellWidth, y, row.substr(b - rowStart));
        if (b > a) {
            p.fillRect(static_cast<int>(a - rowStart) * kCellWidth, y, static_cast<int>(b - a) * kCellWidth,
                       kCellHeight, highlight);
            p.setPen(highlightText);
            drawCells(p, static_cast<int>(a - rowStart) * kCellWidth, y, row.substr(a - rowStart, b - a));
        }
    }
    // The caret is drawn only while the editor has focus, as a 2-pixel bar at the left of its
    // cell. A caret at 30 with 10 per row shows at the start of row 3.
    if (hasFocus()) {
        const std::size_t caret = buf_.caret();
        const long long row = static_cast<long long>(caret / cpr) - static_cast<long long>(first);
        if (row >= 0 && row < rowsOnScreen) {
            const int x = static_cast<int>(caret % cpr) * kCellWidth;
            p.fillRect(x, static_cast<int>(row) * kCellHeight, 2, kCellHeight, Qt::black);
        }
    }
}

// charsPerRow depends on the viewport's width, so the scroll range has to be recomputed after a
// resize.
void SequenceEditor::resizeEvent(QResizeEvent *e) {
    QAbstractScrollArea::resizeEvent(e);
    updateScrollRange();
    emit viewChanged();
}

// Nothing is scrolled pixel by pixel: rows are drawn from the scroll value, so the whole viewport
// is repainted.
void SequenceEditor::scrollContentsBy(int, int) {
    viewport()->update();
    emit viewChanged();
}

// One table serves two callers. With perform false it only reports whether the key is one of the
// editor's own: Ctrl with Z, X, C, Ins, V or A, or Shift with Ins or Del. Ctrl and Shift pressed
// together match nothing.
bool SequenceEditor::handleShortcut(QKeyEvent *e, bool perform) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const int key = e->key();
    void (SequenceEditor::*action)() = nullptr;
    if (ctrl && !shift) {
        switch (key) {
        case Qt::Key_Z: action = &SequenceEditor::undo; break;
        case Qt::Key_X: action = &SequenceEditor::cut; break;
        case Qt::Key_C:
        case Qt::Key_Insert: action = &SequenceEditor::copy; break;
        case Qt::Key_V: action = &SequenceEditor::paste; break;
        case Qt::Key_A: action = &SequenceEditor::selectAll; break;
        default: break;
        }
    } else if (shift && !ctrl) {
        if (key == Qt::Key_Insert)
            action = &SequenceEditor::paste;
        else if (key == Qt::Key_Delete)
            action = &SequenceEditor::cut;
    }
    if (action && perform)
        (this->*action)();
    return action != nullptr;
}

bool SequenceEditor::event(QEvent *e) {
    // The editor's own clipboard keys win over window short cuts, so Ctrl+V and Shift+Ins
    // reach the paste filter here rather than nowhere.
    if (e->type() == QEvent::ShortcutOverride && handleShortcut(static_cast<QKeyEvent *>(e), false)) {
        e->accept();
        return true;
    }
    return QAbstractScrollArea::event(e);
}

void SequenceEditor::keyPressEvent(QKeyEvent *e) {
    if (handleShortcut(e, true)) {
        if (e->key() == Qt::Key_A)
            emit keyReleased(); // labels follow a select-all at once
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const std::size_t caret = buf_.caret();
    const auto cpr = static_cast<std::size_t>(charsPerRow());
    // A page is one screenful: 10 per row with 8 visible rows moves the caret by 80.
    const std::size_t page = cpr * static_cast<std::size_t>(std::max(1, visibleRows()));
    switch (e->key()) {
    case Qt::Key_Left: moveCaret(caret > 0 ? caret - 1 : 0, shift); return;
    case Qt::Key_Right: moveCaret(caret + 1, shift); return;
    case Qt::Key_Up: moveCaret(caret >= cpr ? caret - cpr : 0, shift); return;
    case Qt::Key_Down: moveCaret(std::min(caret + cpr, buf_.size()), shift); return;
    case Qt::Key_PageUp: moveCaret(caret >= page ? caret - page : 0, shift); return;
    case Qt::Key_PageDown: moveCaret(std::min(caret + page, buf_.size()), shift); return;
    // Home goes to the start of the row: caret 27 at 10 per row goes to 20. End goes to the next
    // row's start, 30, capped at the text's length. Ctrl sends either key to the ends of the text.
    case Qt::Key_Home: moveCaret(ctrl ? 0 : caret - caret % cpr, shift); return;
    case Qt::Key_End: moveCaret(ctrl ? buf_.size() : std::min(caret - caret % cpr + cpr, buf_.size()), shift); return;
    case Qt::Key_Backspace:
        // A false result means nothing was deleted, so no empty step is pushed.
        if (buf_.deleteBackward()) {
            recordStep(trUi("删除"));
            changed();
            scrollToCaret();
        }
        return;
    case Qt::Key_Delete:
        if (buf_.deleteForward()) {
            recordStep(trUi("删除"));
            changed();
            scrollToCaret();
        }
        return;
    default: break;
    }
    const QString typed = e->text();
    // Only a single character below 128 that acceptsTypedChar accepts is inserted. The true flag
    // marks the change as typing, so consecutive characters merge into one step. Without
    // acceptsTypedChar nothing can be typed.
    if (typed.size() == 1 && !ctrl) {
        const QChar qc = typed.at(0);
        const char c = qc.unicode() < 128 ? static_cast<char>(qc.unicode()) : '\0';
        if (c != '\0' && acceptsTypedChar && acceptsTypedChar(c)) {
            buf_.replaceSelection(std::string(1, c), true);
            recordStep(trUi("输入"), true);
            changed();
            scrollToCaret();
        }
        return; // anything else typed is dropped before it reaches the text
    }
    // Keys with no single-character text, or pressed with Ctrl, go on to the base class.
    QAbstractScrollArea::keyPressEvent(e);
}

void SequenceEditor::keyReleaseEvent(QKeyEvent *e) {
    QAbstractScrollArea::keyReleaseEvent(e);
    emit keyReleased();
}

void SequenceEditor::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton) {
        // With Shift held, the click extends the selection instead of moving the caret alone.
        moveCaret(hitTest(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
        dragging_ = true;
    }
    // Emitted for every button, not only the left one.
    emit mousePressed(e->position().toPoint());
}

void SequenceEditor::mouseMoveEvent(QMouseEvent *e) {
    if (!dragging_)
        return;
    dragPoint_ = e->position().toPoint();
    // Dragging past the top or bottom edge scrolls one row per move, and on while the pointer stays there.
    QScrollBar *bar = verticalScrollBar();
    // Each move that lands past an edge scrolls one row. The timer then keeps scrolling while the
    // pointer stays outside.
    const bool outside = dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height();
    if (dragPoint_.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (dragPoint_.y() >= viewport()->height())
        bar->setValue(bar->value() + 1);
    if (outside)
        autoScroll_->start();
    else
        autoScroll_->stop();
    dragTo(dragPoint_);
}

void SequenceEditor::dragTo(QPoint pt) {
    // The point is clamped into the viewport, so after a scroll the selection reaches the first or
    // the last visible row.
    pt.setY(std::clamp(pt.y(), 0, std::max(0, viewport()->height() - 1)));
    buf_.moveCaret(hitTest(pt), true);
    viewport()->update();
    emit mouseMoved(pt);
}

void SequenceEditor::autoScroll() {
    const int y = dragPoint_.y(), height = viewport()->height();
    if (!dragging_ || (y >= 0 && y < height)) {
        autoScroll_->stop();
        return;
    }
    // Faster the further the pointer is from the edge: a row per tick, and one more per row of distance.
    const int distance = y < 0 ? -y : y - height + 1;
    const int rows = 1 + distance / kCellHeight;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + (y < 0 ? -rows : rows));
    dragTo(dragPoint_);
}

void SequenceEditor::mouseReleaseEvent(QMouseEvent *e) {
    const bool wasDragging = dragging_;
    dragging_ = false;
    autoScroll_->stop();
    // Emitted for the end of any drag, or for any left-button release.
    if (wasDragging || e->button() == Qt::LeftButton)
        emit mouseReleased(e->position().toPoint());
}

// A double-click acts as a second press; no word is selected.
void SequenceEditor::mouseDoubleClickEvent(QMouseEvent *e) { mousePressEvent(e); }

void SequenceEditor::contextMenuEvent(QContextMenuEvent *e) {
    QMenu menu(this);
    const bool hasSel = buf_.selection().length > 0;
    // Each item is enabled according to the state at the moment the menu opens.
    menu.addAction(trUi("撤销"), this, &SequenceEditor::undo)->setEnabled(history_->canUndo());
    menu.addSeparator();
    menu.addAction(trUi("剪切"), this, &SequenceEditor::cut)->setEnabled(hasSel);
    menu.addAction(trUi("复制"), this, &SequenceEditor::copy)->setEnabled(hasSel);
    menu.addAction(trUi("粘贴"), this, &SequenceEditor::paste)
        ->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText());
    menu.addAction(trUi("删除"), this, &SequenceEditor::deleteSelection)->setEnabled(hasSel);
    menu.addSeparator();
    menu.addAction(trUi("全选"), this, [this] {
        selectAll();
        // Emitted as Ctrl+A does, so the labels follow the select-all at once.
        emit keyReleased();
    });
    menu.exec(e->globalPos());
}

void SequenceEditor::dragEnterEvent(QDragEnterEvent *e) {
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void SequenceEditor::dragMoveEvent(QDragMoveEvent *e) {
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

void SequenceEditor::dropEvent(QDropEvent *e) {
    if (!e->mimeData()->hasText())
        return;
    // Dropped text enters at the drop point through the same filter as a paste.
    buf_.moveCaret(hitTest(e->position().toPoint()), false);
    if (pasteHandler)
        pasteHandler(e->mimeData()->text().toStdString());
    e->acceptProposedAction();
}

void SequenceEditor::focusInEvent(QFocusEvent *e) {
    QAbstractScrollArea::focusInEvent(e);
    // The caret and the highlight colour both depend on focus, so the viewport is repainted
    // whenever focus is gained or lost.
    viewport()->update();
}

void SequenceEditor::focusOutEvent(QFocusEvent *e) {
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

} // namespace basepad::ui
