#pragma once
#include <QWidget>
#include <vector>

#include "core/primers/PrimerPairs.h"

class QHeaderView;
class QListWidget;
class QPainter;
class QPushButton;

class QFontMetrics;

namespace basepad::ui {

/// "引物碱基对列表": one drawn row per primer pair, with its own copy of the pairs.
class PrimerPairListWindow : public QWidget {
    Q_OBJECT
public:
    PrimerPairListWindow(std::vector<basepad::primers::PrimerRow> forward, std::vector<basepad::primers::PrimerRow> reverse,
              std::vector<basepad::primers::PrimerPair> pairs, long long regionStart, long long regionLength,
              QWidget *parent = nullptr);

    QHeaderView *pairHeader;
    QListWidget *pairList;
    QPushButton *closeButton; ///< "关闭"

    const std::vector<basepad::primers::PrimerPair> &pairs() const { return pairs_; }
    /// The elements of row k as drawn at (x0, y0).
    std::vector<basepad::primers::PairRowItem> rowItems(int k, int x0, int y0) const;
    /// The row's items as drawn in a font: position numbers moved apart where they would overlap.
    std::vector<basepad::primers::PairRowItem> shownRowItems(int k, int x0, int y0, const QFontMetrics &metrics) const;
    /// Draws row k into rect (the owner-draw routine).
    void drawRow(QPainter &painter, int k, const QRect &rect) const;

private:
    std::vector<basepad::primers::PrimerRow> forward_, reverse_;
    std::vector<basepad::primers::PrimerPair> pairs_;
    long long regionStart_, regionLength_;
};

} // namespace basepad::ui
