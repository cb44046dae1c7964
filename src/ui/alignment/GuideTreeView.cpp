#include "ui/alignment/GuideTreeView.h"

#include <QPainter>

#include "core/alignment/AlignmentWorkspace.h"
#include "ui/alignment/AlignmentListView.h"
#include "ui/common/FigurePainter.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

GuideTreeView::GuideTreeView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
}

void GuideTreeView::setNewick(const std::string &text) {
    newick_ = text;
    tree_ = figures::parseNewick(text);
    if (!linedUp_)
        setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
}

figures::Figure GuideTreeView::figure() const {
    if (!tree_)
        return {};
    figures::TreeFigureOptions options;
    options.rowHeight = kAlignLineHeight;
    options.fontSize = 13;
    options.treeWidth = 120;
    // Lined up: the first leaf on the first sequence line, below the ruler, consensus and empty
    // lines. Apart: below the panel's caption.
    options.top = linedUp_ ? kAlignLineHeight * basepad::kAlignHeaderLines : kAlignLineHeight * 2;
    return figures::treeFigure(*tree_, options);
}

QSize GuideTreeView::sizeHint() const {
    const figures::Figure f = figure();
    return {std::max(160, static_cast<int>(f.width)), std::max(100, static_cast<int>(f.height))};
}

void GuideTreeView::setLinedUp(bool linedUp) {
    if (linedUp == linedUp_)
        return;
    linedUp_ = linedUp;
    // Apart, the view is as tall as the tree and its panel scrolls it; lined up, it fills the panel.
    setMinimumHeight(linedUp_ ? 0 : sizeHint().height());
    updateGeometry();
    update();
}

void GuideTreeView::setTopLine(int line) {
    topLine_ = line;
    update();
}

void GuideTreeView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!tree_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    if (!linedUp_) {
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRect(6, 0, width() - 12, kAlignLineHeight * 2), Qt::AlignLeft | Qt::AlignVCenter,
                         trUi("导引树 (行未按树排序)"));
        figures::Figure f = figure();
        f.background.reset();
        paintFigure(painter, f);
        return;
    }
    // The lists keep their ruler, consensus and blank lines at the top while the rows scroll under
    // them: the tree's scrolled-away part stays out of that band too.
    painter.setClipRect(QRect(0, kAlignLineHeight * basepad::kAlignHeaderLines, width(), height()));
    painter.translate(0, -topLine_ * kAlignLineHeight);
    figures::Figure f = figure();
    f.background.reset();
    paintFigure(painter, f);
}

} // namespace basepad::ui
