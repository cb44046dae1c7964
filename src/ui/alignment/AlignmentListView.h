#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <string>

class QTimer;

namespace basepad {
class AlignmentWorkspace;
}

namespace basepad::ui {

// Geometry of the alignment lists, in screen pixels: a line is 18 high, a residue 11 wide.
inline constexpr int kAlignLineHeight = 18;
inline constexpr int kAlignCellWidth = 11;
inline constexpr int kAlignNameListWidth = 121; ///< initial width of the name list

/// One of the two lists of the alignment window, drawn cell by cell: only the visible lines and
/// columns are painted, so large alignments scroll without delay. Vertical scrolling is by lines
/// (the scroll value is the top line), horizontal scrolling by pixels.
class AlignmentListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Kind { Names, Alignment };
    AlignmentListView(Kind kind, basepad::AlignmentWorkspace &model, QWidget *parent = nullptr);

    /// Takes the model's lists anew: line count, consensus, extent; drops the drag highlight.
    void refresh();
    int topLine() const;
    void setTopLine(int line);
    int lineCount() const;
    int hScroll() const;
    /// The line the list has selected (-1 for none).
    int selectedLine() const { return selectedLine_; }
    void setSelectedLine(int line);
    const std::string &consensus() const { return consensus_; }
    /// Pixel position of a cell's centre inside the viewport (for tests driving the mouse).
    QPoint cellCentre(int line, int column) const;
    /// The line shown at a viewport height: the ruler, consensus and blank lines stay at the top
    /// while the sequence lines below them scroll.
    int lineAt(int y) const;

signals:
    void topLineChanged(int line);
    /// The user dragged over a row (the model's selection changed).
    void selectionDragged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBars();
    void dragTo(int x);
    void autoScroll();
    void drawRow(class QPainter &p, const std::string &text, int y, bool selected, int row);

    Kind kind_;
    basepad::AlignmentWorkspace &model_;
    std::string consensus_;
    int longest_ = 0;
    int selectedLine_ = -1;
    bool highlight_ = false; ///< the dragged cells are shown in red until the next refresh
    QFont font_;
    /// While a drag holds the pointer left or right of the list, the columns keep scrolling.
    QTimer *autoScroll_ = nullptr;
    int dragX_ = 0; ///< where the dragging pointer last was, in viewport pixels
};

} // namespace basepad::ui
