/*
 * Lists the forward and reverse primer candidates found for one DNA window and opens pair lists
 * built from them. addRows appends each batch both to the stored vectors forward_ and reverse_ and
 * to the two tree views, so later searches add rows below earlier ones. The pair commands read
 * only the stored vectors. The owner is held through a QPointer and read for the product length,
 * the searched region and the row counters; each of those reads falls back to defaults once the
 * owner is gone. Pair lists opened here close when this window is destroyed.
 */
#include "ui/primers/PrimerListWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/documents/SequenceFile.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/Printing.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/primers/PrimerDesign.h"
#include "ui/primers/PrimerPairListWindow.h"

namespace basepad::ui {

using namespace basepad::primers;

namespace {

// Builds one of the two seven-column tables, which differ only in the caption of column 1;
// ExtendedSelection lets several rows be chosen at once.
QTreeWidget *primerListView(const QString &primersCaption, QWidget *parent) {
    auto *v = new QTreeWidget(parent);
    v->setRootIsDecorated(false);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setHeaderLabels({QStringLiteral("No."), primersCaption, trUi("长度"), trUi("从"), trUi("到"),
                        QStringLiteral("Tm"), QStringLiteral("Delta G")});
    v->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    // Widths follow the header order: No., primers, length, from, to, Tm, Delta G. The last column
    // also stretches to fill the remaining width.
    const int widths[] = {30, 250, 50, 60, 100, 40, 94};
    for (int i = 0; i < 7; ++i)
        v->setColumnWidth(i, widths[i]);
    v->header()->setStretchLastSection(true);
    return v;
}

// Adds one item per row and takes the first seven entries of row.fields() as the seven columns, so
// fields() must yield at least seven. Column 3 is centred to match its header.
void addListRows(QTreeWidget *view, const std::vector<PrimerRow> &rows) {
    for (const PrimerRow &row : rows) {
        auto *item = new QTreeWidgetItem(view);
        const auto fields = row.fields();
        for (int i = 0; i < 7; ++i)
            item->setText(i, QString::fromStdString(fields[static_cast<std::size_t>(i)]));
        item->setTextAlignment(3, Qt::AlignCenter);
    }
}

} // namespace

PrimerListWindow::PrimerListWindow(DnaWindow *owner, QWidget *parent) : QWidget(parent), owner_(owner) {
    setWindowTitle(trUi("PCR引物列表"));
    setAttribute(Qt::WA_DeleteOnClose);
    menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(trUi("文件"));
    file->addAction(trUi("打印"), this, &PrimerListWindow::print);
    file->addAction(trUi("关闭"), this, &PrimerListWindow::closeWindow);
    QMenu *pairs = menuBar->addMenu(trUi("引物碱基对"));
    pairs->addAction(trUi("检查所有可能的碱基对..."), this, &PrimerListWindow::showAllPairs);
    pairs->addAction(trUi("选择最佳碱基对..."), this, &PrimerListWindow::showBestPairs);

    forwardList = primerListView(trUi("正向引物列表"), this);
    reverseList = primerListView(trUi("反向引物列表"), this);
    bestPairsButton = new QPushButton(trUi("选择最佳碱基对"), this);
    allPairsButton = new QPushButton(trUi("检查所所有的碱基对"), this);
    cancelButton = new QPushButton(trUi("取消"), this);
    bestPairsButton->setDefault(true);
    connect(bestPairsButton, &QPushButton::clicked, this, &PrimerListWindow::showBestPairs);
    connect(allPairsButton, &QPushButton::clicked, this, &PrimerListWindow::showAllPairs);
    connect(cancelButton, &QPushButton::clicked, this, &PrimerListWindow::closeWindow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bestPairsButton);
    buttons->addWidget(allPairsButton);
    buttons->addWidget(cancelButton);
    // The two lists share the height 225 to 208; fixed minimums would push the buttons out of
    // a window opened at its own size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(2);
    layout->setMenuBar(menuBar);
    layout->addWidget(forwardList, 225);
    layout->addWidget(reverseList, 208);
    layout->addLayout(buttons);

    // Closing the owner closes this list too; a list opened without an owner stays until it is
    // closed by hand.
    if (owner)
        connect(owner, &QObject::destroyed, this, [this] {
            // The owner is half destroyed here: forget it before closing so nothing reaches into it.
            owner_.clear();
            closeWindow();
        });
}

// The vectors and the views are appended in the same order, so the row order of forwardList and
// reverseList is the order of forward_ and reverse_.
void PrimerListWindow::addRows(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse) {
    forward_.insert(forward_.end(), forward.begin(), forward.end());
    reverse_.insert(reverse_.end(), reverse.begin(), reverse.end());
    addListRows(forwardList, forward);
    addListRows(reverseList, reverse);
}

PrimerPairListWindow *PrimerListWindow::showBestPairs() {
    // The product length is that of the window that ran the search.
    const int product = owner_ ? basepad::ui::PrimerDesign::of(*owner_).params.productLength
                               : PrimerParameters{}.productLength;
    // The pairs are chosen from every row gathered so far, not only from the last batch.
    return openPairList(bestPairs(forward_, reverse_, product));
}

QList<QAction *> PrimerListWindow::menuBarActions() const { return menuBar->actions(); }

PrimerPairListWindow *PrimerListWindow::showAllPairs() { return openPairList(allPairs(forward_, reverse_)); }

void PrimerListWindow::print() {
    basepad::ui::printFromWindow(this, primerListPrintJob(forward_, reverse_, basepad::currentDateTimeText()));
}

PrimerPairListWindow *PrimerListWindow::openPairList(std::vector<PrimerPair> pairs) {
    // Without an owner the region is passed as start 0 and length 0.
    long long a = 0, R = 0;
    if (owner_) {
        const auto &search = basepad::ui::PrimerDesign::of(*owner_).search;
        a = search.regionStart;
        R = search.regionLength;
    }
    // forward_ and reverse_ are passed by value, so the pair window gets its own copies and rows
    // added here later do not change a pair list that is already open.
    auto *list = new PrimerPairListWindow(forward_, reverse_, std::move(pairs), a, R);
    // The pair list belongs to this window: it closes with it.
    connect(this, &QObject::destroyed, list, [list] { basepad::ui::closeChildWindow(list); });
    // Inside the owner's host the list becomes a 794 by 364 child, the same size it fixes for
    // itself; otherwise it opens as a top-level window.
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

} // namespace basepad::ui
