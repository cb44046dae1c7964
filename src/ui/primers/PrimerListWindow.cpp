#include "ui/primers/PrimerListWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/ChildWindows.h"
#include "ui/common/Printing.h"
#include "ui/common/UserDialogs.h"
#include "core/documents/SequenceFile.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/primers/PrimerDesign.h"

namespace basepad::ui {

using namespace basepad::primers;

namespace {

QTreeWidget *primerListView(const QString &primersCaption, QWidget *parent) {
    auto *v = new QTreeWidget(parent);
    v->setRootIsDecorated(false);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setHeaderLabels({QStringLiteral("No."), primersCaption, QStringLiteral("长度"), QStringLiteral("从"),
                        QStringLiteral("到"), QStringLiteral("Tm"), QStringLiteral("Delta G")});
    v->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    const int widths[] = {30, 250, 50, 60, 100, 40, 94};
    for (int i = 0; i < 7; ++i)
        v->setColumnWidth(i, widths[i]);
    v->header()->setStretchLastSection(true);
    return v;
}

void addListRows(QTreeWidget *view, const std::vector<PrimerRow> &rows) {
    for (const PrimerRow &row : rows) {
        auto *item = new QTreeWidgetItem(view);
        const auto fields = row.fields();
        for (int i = 0; i < 7; ++i)
            item->setText(i, QString::fromStdString(fields[static_cast<std::size_t>(i)]));
        item->setTextAlignment(3, Qt::AlignCenter);
    }
}

// The searched region as a bar and the two primer markers, drawn here rather than loaded.
const QPixmap &barImage() {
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

class PairRowDelegate : public QStyledItemDelegate {
public:
    explicit PairRowDelegate(PrimerPairListWindow *list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        list_->ListBox1DrawItem(*painter, index.row(), option.rect);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {794, basepad::primers::kPairRowHeight};
    }

private:
    const PrimerPairListWindow *list_;
};

} // namespace

PrimerListWindow::PrimerListWindow(DnaWindow *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
    setWindowTitle(QStringLiteral("PCR引物列表"));
    setAttribute(Qt::WA_DeleteOnClose);
    MainMenu1 = new QMenuBar(this);
    QMenu *file = MainMenu1->addMenu(QStringLiteral("文件"));
    file->addAction(QStringLiteral("打印"), this, &PrimerListWindow::Print1Click);
    file->addAction(QStringLiteral("关闭"), this, &PrimerListWindow::Button1Click);
    QMenu *pairs = MainMenu1->addMenu(QStringLiteral("引物碱基对"));
    pairs->addAction(QStringLiteral("检查所有可能的碱基对..."), this, &PrimerListWindow::Button2Click);
    pairs->addAction(QStringLiteral("选择最佳碱基对..."), this, &PrimerListWindow::Button3Click);

    ListView1 = primerListView(QStringLiteral("正向引物列表"), this);
    ListView2 = primerListView(QStringLiteral("反向引物列表"), this);
    Button3 = new QPushButton(QStringLiteral("选择最佳碱基对"), this);
    Button2 = new QPushButton(QStringLiteral("检查所所有的碱基对"), this);
    Button1 = new QPushButton(QStringLiteral("取消"), this);
    Button3->setDefault(true);
    connect(Button3, &QPushButton::clicked, this, &PrimerListWindow::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &PrimerListWindow::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &PrimerListWindow::Button1Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button3);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    // The two lists share the height 225 to 208; fixed minimums would push the buttons out of
    // a window opened at its own size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(ListView1, 225);
    layout->addWidget(ListView2, 208);
    layout->addLayout(buttons);

    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            // The owner is half destroyed here: forget it before closing so nothing reaches into it.
            owner_.clear();
            closeWindow();
        });
}

void PrimerListWindow::addRows(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse) {
    forward_.insert(forward_.end(), forward.begin(), forward.end());
    reverse_.insert(reverse_.end(), reverse.begin(), reverse.end());
    addListRows(ListView1, forward);
    addListRows(ListView2, reverse);
}

PrimerPairListWindow *PrimerListWindow::Button3Click() {
    // The product length is that of the window that ran the search.
    const int product = owner_ ? basepad::ui::PrimerDesign::of(*owner_).params.productLength
                               : PrimerParameters{}.productLength;
    return openPairList(bestPairs(forward_, reverse_, product));
}

PrimerPairListWindow *PrimerListWindow::Button2Click() { return openPairList(allPairs(forward_, reverse_)); }

void PrimerListWindow::Button1Click() { closeWindow(); }

void PrimerListWindow::Print1Click() {
    basepad::ui::printJob(primerListPrintJob(forward_, reverse_, basepad::currentDateTimeText()));
}

PrimerPairListWindow *PrimerListWindow::openPairList(std::vector<PrimerPair> pairs) {
    long long a = 0, R = 0;
    if (owner_) {
        const auto &search = basepad::ui::PrimerDesign::of(*owner_).search;
        a = search.regionStart;
        R = search.regionLength;
    }
    auto *list = new PrimerPairListWindow(forward_, reverse_, std::move(pairs), a, R);
    // The pair list belongs to this window: it closes with it.
    connect(this, &QObject::destroyed, list, [list] { basepad::ui::closeChildWindow(list); });
    if (WindowHost *host = owner_ ? owner_->host() : nullptr)
        host->addChildWindow(list, QSize(794, 364), false);
    else
        list->show();
    return list;
}

void PrimerListWindow::closeWindow() { basepad::ui::closeChildWindow(this); }

void PrimerListWindow::closeEvent(QCloseEvent *e) {
    // The next search of the owner numbers its rows from 1 again.
    if (owner_) {
        auto &search = basepad::ui::PrimerDesign::of(*owner_).search;
        search.forwardCounter = 0;
        search.reverseCounter = 0;
    }
    QWidget::closeEvent(e);
}

PrimerPairListWindow::PrimerPairListWindow(std::vector<PrimerRow> forward, std::vector<PrimerRow> reverse, std::vector<PrimerPair> pairs,
                     long long regionStart, long long regionLength, QWidget *parent)
    : QWidget(parent), forward_(std::move(forward)), reverse_(std::move(reverse)), pairs_(std::move(pairs)),
      regionStart_(regionStart), regionLength_(regionLength) {
    setWindowTitle(QStringLiteral("引物碱基对列表"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    HeaderControl1 = new QHeaderView(Qt::Horizontal, this);
    auto *headerModel = new QStandardItemModel(0, 4, HeaderControl1);
    const QString heads[] = {QStringLiteral("Pair Position"), QStringLiteral("Primer Sequences"),
                             QStringLiteral("Tm "), QStringLiteral("Product")};
    for (int i = 0; i < 4; ++i)
        headerModel->setHeaderData(i, Qt::Horizontal, heads[i]);
    headerModel->setHeaderData(0, Qt::Horizontal, QVariant::fromValue(Qt::AlignCenter), Qt::TextAlignmentRole);
    HeaderControl1->setModel(headerModel);
    const int widths[] = {450, 250, 30, 67};
    for (int i = 0; i < 4; ++i)
        HeaderControl1->resizeSection(i, widths[i]);

    ListBox1 = new QListWidget(this);
    ListBox1->setFont(QFont(QStringLiteral("MS Sans Serif")));
    ListBox1->setItemDelegate(new PairRowDelegate(this));
    ListBox1->setUniformItemSizes(true);
    for (std::size_t k = 0; k < pairs_.size(); ++k)
        ListBox1->addItem(QString());

    Button1 = new QPushButton(QStringLiteral("关闭"), this);
    connect(Button1, &QPushButton::clicked, this, [this] { basepad::ui::closeChildWindow(this); });
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(HeaderControl1);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(bottom);
    setFixedSize(794, 364);
}

std::vector<PairRowItem> PrimerPairListWindow::rowItems(int k, int x0, int y0) const {
    const PrimerPair &pair = pairs_.at(static_cast<std::size_t>(k));
    return pairRowLayout(forward_.at(pair.forwardIndex), reverse_.at(pair.reverseIndex), regionStart_,
                         regionLength_, x0, y0);
}

void PrimerPairListWindow::ListBox1DrawItem(QPainter &painter, int k, const QRect &rect) const {
    painter.fillRect(rect, Qt::white);
    if (k < 0 || static_cast<std::size_t>(k) >= pairs_.size())
        return;
    painter.setFont(ListBox1->font());
    painter.setPen(Qt::blue);
    const QFontMetrics metrics(painter.font());
    for (const PairRowItem &item : rowItems(k, rect.left(), rect.top())) {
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
