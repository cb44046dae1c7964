#pragma once
#include <QWidget>
#include <optional>
#include <string>

#include "core/figures/TreeFigure.h"

namespace basepad::ui {

/// The guide tree of the last run. While the rows come in the tree's leaf order it is drawn beside
/// the names, one leaf per list line, scrolled with the lists; otherwise it stands apart, under a
/// caption of its own, from the top of its panel, so that no leaf seems to belong to the row beside it.
class GuideTreeView : public QWidget {
    Q_OBJECT
public:
    explicit GuideTreeView(QWidget *parent = nullptr);

    /// Takes the tree's Newick text; text that is not a tree leaves the view empty.
    void setNewick(const std::string &text);
    const std::string &newick() const { return newick_; }
    bool hasTree() const { return tree_.has_value(); }
    const std::optional<figures::TreeNode> &tree() const { return tree_; }
    /// The tree as drawn here, without the scrolling (for export).
    figures::Figure figure() const;

    /// True: the leaves stand level with the list lines (the rows are in leaf order).
    void setLinedUp(bool linedUp);
    bool isLinedUp() const { return linedUp_; }

    QSize sizeHint() const override;

public slots:
    void setTopLine(int line);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::string newick_;
    std::optional<figures::TreeNode> tree_;
    int topLine_ = 0;
    bool linedUp_ = true;
};

} // namespace basepad::ui
