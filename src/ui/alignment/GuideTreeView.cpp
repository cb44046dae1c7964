#include "ui/alignment/GuideTreeView.h"

#include <QPainter>

#include "core/alignment/AlignmentWorkspace.h"
#include "ui/alignment/AlignmentListView.h"
#include "ui/common/FigurePainter.h"

namespace basepad::ui {

GuideTreeView::GuideTreeView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
}

void GuideTreeView::setNewick(const std::string &text) {
    newick_ = text;
    tree_ = figures::parseNewick(text);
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
    // The first leaf on the first sequence line, below the ruler, consensus and empty lines.
    options.top = kAlignLineHeight * basepad::kAlignHeaderLines;
    return figures::treeFigure(*tree_, options);
}

QSize GuideTreeView::sizeHint() const {
    const figures::Figure f = figure();
    return {std::max(160, static_cast<int>(f.width)), std::max(100, static_cast<int>(f.height))};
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
    // The lists keep their ruler, consensus and blank lines at the top while the rows scroll under
    // them: the tree's scrolled-away part stays out of that band too.
    painter.setClipRect(QRect(0, kAlignLineHeight * basepad::kAlignHeaderLines, width(), height()));
    painter.translate(0, -topLine_ * kAlignLineHeight);
    figures::Figure f = figure();
    f.background.reset();
    paintFigure(painter, f);
}

} // namespace basepad::ui
