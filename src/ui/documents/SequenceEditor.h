#pragma once
#include "ui/common/UiText.h"
#include <QAbstractScrollArea>
#include <QColor>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/documents/SequenceBuffer.h"

class QMenu;
class QPainter;
class QUndoStack;
class QTimer;

namespace basepad::ui {

class TextEditStep;

/// The fixed-pitch font of the sequence views, sized so that a character fits its 9 x 16 cell.
const QFont &cellFont();
/// Draws text with one character per 9-pixel cell from x, with the baseline of a 16-pixel row at top y.
void drawCells(QPainter &p, int x, int y, std::string_view text);

/// The sequence text area: a text without line breaks wrapped at charsPerRow() = width / 9,
/// painted a visible row at a time so that multi-megabase texts stay fluid.
class SequenceEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    /// Shows and edits buffer, which belongs to the window's document.
    explicit SequenceEditor(basepad::SequenceBuffer &buffer, QWidget *parent = nullptr);

    const std::string &text() const { return buf_.text(); }
    /// Replaces the whole text as one step of the history, named step.
    void setText(const std::string &text, const QString &step = trUi("替换文本"));
    basepad::Selection selection() const { return buf_.selection(); }
    void setSelection(basepad::Selection sel);
    std::string selectedText() const { return buf_.selectedText(); }
    void replaceSelection(const std::string &text, const QString &step = trUi("替换选择"));
    /// Replaces range by text as one step; the new text is left selected.
    void replaceRange(basepad::Selection range, const std::string &text, const QString &step);

    /// Every change of the text, one named step each; typed runs make one step.
    QUndoStack *history() const { return history_; }
    /// Makes text the editor's text with a new, empty history (a file read is no step to undo).
    void startText(const std::string &text);
    /// One step back in the history (the one-level undo of old is its first step).
    void undo();

    /// What a window keeps with a step besides the text (the features an edit dropped): undone
    /// right after the step's text is reverted, redone right after it is made again.
    class StepExtra {
    public:
        virtual ~StepExtra() = default;
        virtual void undo() = 0;
        virtual void redo() = 0;
    };
    /// The extra of the latest edit's step, made by make the first time it is asked for (a typed
    /// run is one step); nullptr once the history has been walked since, as the step the text
    /// stands at is then no new edit.
    StepExtra *latestEditExtra(const std::function<std::unique_ptr<StepExtra>()> &make);
    /// The change of that step (a typed run as a whole); nullptr when latestEditExtra is.
    const basepad::TextChange *latestEditChange() const;
    void cut();
    void copy();
    /// Asks the owner to paste the clipboard text (through its filter).
    void paste();
    void deleteSelection();
    void selectAll();

    int charsPerRow() const;
    int visibleRows() const;
    std::size_t firstVisibleRow() const;
    std::size_t rowCount() const; ///< display rows; an empty last row is not counted
    void scrollToCaret();

    /// The window's key filter: true when a typed character may enter the text.
    std::function<bool(char)> acceptsTypedChar;
    /// Every text that enters from outside (clipboard, drop) goes here, at the current selection.
    std::function<void(const std::string &)> pasteHandler;

    /// A light colour under a stretch of cells (0-based, end exclusive), painted beneath the text.
    struct CellBackground {
        std::size_t start = 0, end = 0;
        QColor colour;
    };
    /// Set by the window (its features); the selection highlight paints over them.
    std::vector<CellBackground> cellBackgrounds;

signals:
    void textChanged();
    void keyReleased();
    void mousePressed(QPoint pos);
    void mouseMoved(QPoint pos);
    void mouseReleased(QPoint pos);
    void viewChanged(); ///< scrolled or resized

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    std::size_t hitTest(QPoint p) const;
    void updateScrollRange();
    void moveCaret(std::size_t pos, bool extend);
    void changed();
    bool handleShortcut(QKeyEvent *e, bool perform);
    /// Makes the change the buffer has just made a step of the history.
    void recordStep(const QString &step, bool typed = false);

    friend class TextEditStep;
    void dragTo(QPoint pt);
    void autoScroll();

    basepad::SequenceBuffer &buf_;
    QUndoStack *history_ = nullptr;
    TextEditStep *latestEdit_ = nullptr; ///< the history's current step while it was made by an edit
    bool dragging_ = false;
    /// While a drag holds the pointer above or below the text, the view keeps scrolling.
    QTimer *autoScroll_ = nullptr;
    QPoint dragPoint_; ///< where the dragging pointer last was, in viewport pixels
};

} // namespace basepad::ui
