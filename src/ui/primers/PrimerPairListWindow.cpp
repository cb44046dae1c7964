/*
 * Shows one drawn row per primer pair: the searched region as a bar, the two primers as coloured
 * arrows on it, and the texts that pairRowLayout places around them. The QListWidget holds only
 * empty items, one per pair, so that it can scroll and size the rows. PairRowDelegate hands each
 * row to drawRow, which asks shownRowItems for the laid-out items and paints them. Rows are
 * computed on every paint from the window's own rows, pairs and region, never from the list items.
 */
#include "ui/primers/PrimerPairListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/ChildWindows.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

using namespace basepad::primers;

namespace {

// The searched region as a bar and the two primer markers, drawn here rather than loaded.
const QPixmap &barImage() {
    // Built once on first use and shared by every window: a grey band five pixels high across
    // kPairBarWidth, with a two-pixel black tick at each end that spans most of the 15-pixel
    // height.
    static const QPixmap bar = [] {
        QPixmap p(basepad::primers::kPairBarWidth, 15);
        p.fill(Qt::white);
        QPainter g(&p);
        g.fillRect(0, 5, basepad::primers::kPairBarWidth, 5, QColor(0x80, 0x80, 0x80));
        g.fillRect(0, 2, 2, 11, Qt::black);
        g.fillRect(basepad::primers::kPairBarWidth - 2, 2, 2, 11, Qt::black);
        return p;
    }();
    return bar;
}

// A 10 by 15 triangle on a transparent ground. It is green and points right for a forward primer,
// red and points left for a reverse one, and both are made once.
const QPixmap &markerImage(bool forward) {
    auto make = [](bool fwd) {
        QPixmap p(10, 15);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(fwd ? QColor(0x00, 0x90, 0x00) : QColor(0xD0, 0x00, 0x00));
        g.drawPolygon(fwd ? QPolygon({QPoint(0, 0), QPoint(10, 7), QPoint(0, 15)})
                          : QPolygon({QPoint(10, 0), QPoint(0, 7), QPoint(10, 15)}));
        return p;
    };
    static const QPixmap f = make(true), r = make(false);
    return forward ? f : r;
}

// Sends the painting of each list row to the window, so the list items carry no text or data of
// their own.
class PairRowDelegate : public QStyledItemDelegate {
public:
    explicit PairRowDelegate(PrimerPairListWindow *list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // save and restore keep the font and pen that drawRow sets from leaking into the list's
        // other painting.
        painter->save();
        list_->drawRow(*painter, index.row(), option.rect);
        painter->restore();
    }
    // Every row reports the same fixed size, which matches the uniform item sizes set on the list.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {794, basepad::primers::kPairRowHeight};
    }

private:
    const PrimerPairListWindow *list_;
};

} // namespace

PrimerPairListWindow::PrimerPairListWindow(std::vector<PrimerRow> forward, std::vector<PrimerRow> reverse, std::vector<PrimerPair> pairs,
                     long long regionStart, long long regionLength, QWidget *parent)
    : QWidget(parent), forward_(std::move(forward)), reverse_(std::move(reverse)), pairs_(std::move(pairs)),
      regionStart_(regionStart), regionLength_(regionLength) {
    setWindowTitle(trUi("引物碱基对列表"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // The header is a standalone view on its own four-column model and is not attached to the
    // list; it only shows the captions at the widths set below.
    pairHeader = new QHeaderView(Qt::Horizontal, this);
    auto *headerModel = new QStandardItemModel(0, 4, pairHeader);
    const QString heads[] = {QStringLiteral("Pair Position"), QStringLiteral("Primer Sequences"), QStringLiteral("ΔTm"),
                             QStringLiteral("Product")};
    for (int i = 0; i < 4; ++i)
        headerModel->setHeaderData(i, Qt::Horizontal, heads[i]);
    headerModel->setHeaderData(0, Qt::Horizontal, QVariant::fromValue(Qt::AlignCenter), Qt::TextAlignmentRole);
    pairHeader->setModel(headerModel);
    const int widths[] = {450, 250, 30, 67};
    for (int i = 0; i < 4; ++i)
        pairHeader->resizeSection(i, widths[i]);
    // One line of captions: a header left to the layout would take a share of the height from the rows.
    pairHeader->setFixedHeight(pairHeader->sizeHint().height());

    pairList = new QListWidget(this);
    pairList->setFont(QFont(QStringLiteral("MS Sans Serif")));
    pairList->setItemDelegate(new PairRowDelegate(this));
    pairList->setUniformItemSizes(true);
    // The rows are drawn for the window's width; a horizontal bar would only take height from them.
    pairList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pairList->setFrameShape(QFrame::NoFrame);
    // Adds empty items, one per pair. Their count sets the number of rows, and the delegate
    // supplies everything that is shown.
    for (std::size_t k = 0; k < pairs_.size(); ++k)
        pairList->addItem(QString());

    closeButton = new QPushButton(trUi("关闭"), this);
    connect(closeButton, &QPushButton::clicked, this, [this] { basepad::ui::closeChildWindow(this); });
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 6, 0);
    bottom->addStretch();
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(pairHeader);
    layout->addWidget(pairList, 1);
    layout->addLayout(bottom);
    // Fixed at the same 794 by 364 that the primer list window asks of its host.
    setFixedSize(794, 364);
}

std::vector<PairRowItem> PrimerPairListWindow::rowItems(int k, int x0, int y0) const {
    // at() throws if k or the pair's stored indexes fall outside the vectors, instead of reading
    // past them.
    const PrimerPair &pair = pairs_.at(static_cast<std::size_t>(k));
    return pairRowLayout(forward_.at(pair.forwardIndex), reverse_.at(pair.reverseIndex), regionStart_,
                         regionLength_, x0, y0);
}

std::vector<PairRowItem> PrimerPairListWindow::shownRowItems(int k, int x0, int y0, const QFontMetrics &metrics) const {
    std::vector<PairRowItem> items = rowItems(k, x0, y0);
    // Two primers close together on a long region would print their positions over each other:
    // the reverse primer's number (item 6) moves right of the forward one's (item 5).
    if (items.size() > 6) {
        // Example: item 5 starts at x 100 and its text is 28 pixels wide, so forwardEnd is 132. An
        // item 6 placed at 120 moves to 132, while one at 150 stays where it is.
        const int forwardEnd = items[5].x + metrics.horizontalAdvance(QString::fromStdString(items[5].text)) + 4;
        items[6].x = std::max(items[6].x, forwardEnd);
    }
    return items;
}

void PrimerPairListWindow::drawRow(QPainter &painter, int k, const QRect &rect) const {
    // The row is cleared to white first, so an index outside the pairs leaves a blank row.
    painter.fillRect(rect, Qt::white);
    if (k < 0 || static_cast<std::size_t>(k) >= pairs_.size())
        return;
    painter.setFont(pairList->font());
    painter.setPen(Qt::blue);
    const QFontMetrics metrics(painter.font());
    for (const PairRowItem &item : shownRowItems(k, rect.left(), rect.top(), metrics)) {
        switch (item.kind) {
        case PairRowItem::Kind::Bar:
            painter.drawPixmap(item.x, item.y, barImage());
            break;
        case PairRowItem::Kind::ForwardMarker:
            painter.drawPixmap(item.x, item.y, markerImage(true));
            break;
        case PairRowItem::Kind::ReverseMarker:
            painter.drawPixmap(item.x, item.y, markerImage(false));
            break;
        case PairRowItem::Kind::Text:
            // positions are the texts' top-left corners
            painter.drawText(item.x, item.y + metrics.ascent(), QString::fromStdString(item.text));
            break;
        }
    }
}

} // namespace basepad::ui
