#include "ui/restriction/RestrictionMapWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPalette>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>
#include <utility>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/documents/SequenceFile.h"
#include "core/util/PlatformInt.h"
#include "ui/common/ChildWindows.h"
#include "ui/common/Printing.h"
#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/restriction/AddTranslationDialog.h"
#include "ui/restriction/CutSitesView.h"

using namespace basepad;
using namespace basepad::ui;

namespace {

// Judged by the glyphs, not by the font's own flag: some monospaced families do not set it.
bool monospaced(const QFont &font) {
    const QFontMetrics m(font);
    return m.horizontalAdvance(QLatin1Char('i')) == m.horizontalAdvance(QLatin1Char('W')) &&
           m.horizontalAdvance(QLatin1Char('.')) == m.horizontalAdvance(QLatin1Char('M'));
}

QFont mapFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!monospaced(font)) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(11);
    }
    return font;
}

std::string joinedForEditor(const std::vector<std::string> &lines) { return joinMapLines(lines, "\n"); }

// A document filled while detached from the view and then swapped in is laid out about a quarter
// faster than setPlainText on the shown one (a 1 Mb map holds 100,001 lines). Each line's layout
// object is made here too, so that the editor taking the document only resets them: with a
// worker thread making the document, that keeps the interface thread's share short.
QTextDocument *mapDocument(const std::vector<std::string> &lines, const QFont &font) {
    auto *doc = new QTextDocument;
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setDefaultFont(font);
    doc->setUndoRedoEnabled(false); // the map is rebuilt whole; an undo stack of megabytes helps no one
    doc->setPlainText(QString::fromUtf8(joinedForEditor(lines)));
    for (QTextBlock line = doc->firstBlock(); line.isValid(); line = line.next())
        line.layout();
    doc->setModified(false);
    return doc;
}

} // namespace

/// A search or map command on a worker thread: its own copy of the model in, the redrawn model,
/// the cut sites and the map document out.
struct RestrictionMapWindow::Work {
    basepad::RestrictionMap model;
    std::optional<CutSitesFound> sites;
    QTextDocument *doc = nullptr; ///< handed to the interface thread once made
    std::function<void()> after;

    Work() = default;
    Work(const Work &) = delete;
    Work &operator=(const Work &) = delete;
    // A document never shown (its window closed meanwhile) goes on the thread that now owns it.
    ~Work() {
        if (doc)
            doc->deleteLater();
    }
};

RestrictionMapWindow::RestrictionMapWindow(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(trUi("限制性酶切图谱"));
    resize(780, 540);

    menuBar_ = new QMenuBar(this);
    auto addMenu = [this](const QString &title) {
        QMenu *m = menuBar_->addMenu(title);
        menuBarActions_.append(m->menuAction());
        return m;
    };
    auto addItem = [this](QMenu *menu, const QString &caption, auto slot) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    RestrictionMapActions &a = actions_;
    QMenu *file = addMenu(trUi("文件"));
    a.saveAs = addItem(file, trUi("保存为..."), &RestrictionMapWindow::saveAs);
    a.saveAs->setShortcut(QKeySequence::Save);
    a.saveAs->setShortcutContext(Qt::WidgetWithChildrenShortcut); // only while the map has the focus
    addAction(a.saveAs);
    a.print = addItem(file, trUi("打印"), &RestrictionMapWindow::print);
    a.close = addItem(file, trUi("关闭"), &RestrictionMapWindow::closeWindow);
    QMenu *draw = addMenu(trUi("绘制图谱"));
    a.sortEnzymeList = addItem(draw, trUi("整理酶清单..."), &RestrictionMapWindow::sortEnzymeList);
    a.unsortEnzymeList = addItem(draw, trUi("打乱酶清单..."), &RestrictionMapWindow::unsortEnzymeList);
    a.mapAllSites = addItem(draw, trUi("图示所有酶切位点"), &RestrictionMapWindow::mapAllSites);
    a.mapSingleSites = addItem(draw, trUi("图示单一酶切位点"), &RestrictionMapWindow::mapSingleSites);
    a.mapSelectedSites = addItem(draw, trUi("图示选中的酶切位点"), &RestrictionMapWindow::mapSelectedSites);
    a.addTranslation = addItem(draw, trUi("添加翻译的序列"), &RestrictionMapWindow::askTranslation);
    draw->addSeparator();
    a.openMapView = addItem(draw, trUi("图形图谱..."), &RestrictionMapWindow::mapViewRequested);

    enzymeList = new QTreeWidget(this);
    enzymeList->setObjectName(QStringLiteral("enzymeList"));
    enzymeList->setColumnCount(4);
    enzymeList->setHeaderLabels({trUi("RE 名称"), trUi("RE 位点"), trUi("切割"), trUi("切割位置")});
    enzymeList->setRootIsDecorated(false);
    enzymeList->setUniformRowHeights(true);
    enzymeList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    enzymeList->setSelectionBehavior(QAbstractItemView::SelectRows);
    enzymeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    enzymeList->setSortingEnabled(false); // the window orders rows itself, by name or by cuts
    enzymeList->setColumnWidth(0, 75);
    enzymeList->setColumnWidth(1, 100);
    enzymeList->setColumnWidth(3, 530);
    enzymeList->header()->setStretchLastSection(true);
    enzymeList->header()->setSectionsClickable(true);
    connect(enzymeList->header(), &QHeaderView::sectionClicked, this, &RestrictionMapWindow::sortByColumn);

    mapText = new QPlainTextEdit(this);
    mapText->setObjectName(QStringLiteral("mapText"));
    mapText->setFont(mapFont());
    // Black on white whatever the desktop theme, as the map is meant to be read and printed.
    QPalette mapColours = mapText->palette();
    mapColours.setColor(QPalette::Text, Qt::black);
    mapColours.setColor(QPalette::Base, Qt::white);
    mapText->setPalette(mapColours);
    mapText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mapText->setWordWrapMode(QTextOption::NoWrap);
    mapText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mapText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(enzymeList);
    splitter->addWidget(mapText);
    splitter->setSizes({130, 380});
    splitter->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("mapTabs"));
    tabs->setDocumentMode(true);
    tabs->addTab(splitter, trUi("酶切图谱"));
    cutSites = new CutSitesView(this);
    tabs->addTab(cutSites, trUi("双链酶切位点"));
    progress = new QProgressBar(tabs);
    progress->setObjectName(QStringLiteral("mapProgress"));
    progress->setRange(0, 0); // the work reports no fraction done, only that it goes on
    progress->setMaximumWidth(160);
    progress->hide();
    tabs->setCornerWidget(progress, Qt::TopRightCorner);
    layout->addWidget(tabs);

    fillList();
    showMap();
}

RestrictionMapWindow::~RestrictionMapWindow() {
    // Work still running goes on alone and is dropped; the cursor it set does not outlive the window.
    if (work_)
        QApplication::restoreOverrideCursor();
}

bool RestrictionMapWindow::eventFilter(QObject *watched, QEvent *event) {
    // On every resize the list takes a quarter of the height and the map the rest.
    if (watched == splitter && event->type() == QEvent::Resize) {
        const int height = splitter->height();
        const int list = height / 4;
        splitter->setSizes({list, std::max(0, height - list - splitter->handleWidth())});
    }
    return QWidget::eventFilter(watched, event);
}

void RestrictionMapWindow::siteSearch(const std::string &text) {
    redraw([text](basepad::RestrictionMap &m) { m.siteSearch(text); }, false, &text);
}

void RestrictionMapWindow::fillList() {
    enzymeList->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(model_.rows().size()));
    for (const auto &row : model_.rows()) {
        items.append(new QTreeWidgetItem(
            QStringList{QString::fromStdString(row.name), QString::fromStdString(row.site),
                        QString::fromStdString(row.cutsText()), QString::fromStdString(row.positionsText())}));
    }
    enzymeList->addTopLevelItems(items);
}

void RestrictionMapWindow::showMap() { installMap(mapDocument(model_.lines(), mapText->font())); }

void RestrictionMapWindow::installMap(QTextDocument *doc) {
    doc->setParent(mapText);
    // The editor's first document belongs to the editor and goes with setDocument; later ones are ours.
    QTextDocument *old = mapText->document();
    const bool ours = old && old->parent() == mapText;
    mapText->setDocument(doc);
    if (ours)
        delete old;
}

std::vector<std::string> RestrictionMapWindow::mapLines() const {
    const QStringList lines = mapText->toPlainText().split(QLatin1Char('\n'));
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString &l : lines)
        result.push_back(l.toStdString());
    return result;
}

void RestrictionMapWindow::takeUserEdits() {
    if (mapText->document()->isModified())
        model_.setLines(mapLines());
}

void RestrictionMapWindow::redraw(Draw draw, bool hideMap, const std::string *sitesOf, std::function<void()> after) {
    if (work_)
        return; // one piece of work at a time; the commands are disabled meanwhile
    const std::size_t length = sitesOf ? sitesOf->size() : model_.sequence().size();
    if (hideMap)
        mapText->hide();
    if (length < backgroundFromBases) {
        draw(model_);
        if (sitesOf) {
            cutSites->setSequence(*sitesOf);
            fillList();
        }
        showMap();
        mapText->show();
        if (after)
            after();
        return;
    }
    auto work = std::make_shared<Work>();
    work->model = model_;
    work->after = std::move(after);
    std::optional<std::string> sites;
    if (sitesOf)
        sites = *sitesOf;
    work_ = work;
    setBusy(true);
    auto *watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishWork();
    });
    watcher->setFuture(QtConcurrent::run([work, draw = std::move(draw), sites = std::move(sites),
                                          circular = cutSites->isCircular(), font = mapText->font(),
                                          ui = thread()] {
        draw(work->model);
        if (sites)
            work->sites = CutSitesView::find(*sites, circular);
        work->doc = mapDocument(work->model.lines(), font);
        work->doc->moveToThread(ui);
    }));
}

void RestrictionMapWindow::finishWork() {
    const std::shared_ptr<Work> work = std::exchange(work_, nullptr);
    if (!work)
        return;
    model_ = std::move(work->model);
    if (work->sites) {
        cutSites->showFound(std::move(*work->sites));
        fillList();
    }
    installMap(std::exchange(work->doc, nullptr));
    mapText->show();
    setBusy(false);
    if (work->after)
        work->after();
    emit workFinished();
}

void RestrictionMapWindow::setBusy(bool busy) {
    progress->setVisible(busy);
    for (QAction *a : {actions_.sortEnzymeList, actions_.unsortEnzymeList, actions_.mapAllSites,
                       actions_.mapSingleSites, actions_.mapSelectedSites, actions_.addTranslation})
        a->setEnabled(!busy);
    // The busy cursor of work that leaves the program usable, as the long primer search shows it.
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

void RestrictionMapWindow::saveAs() {
    const QString path = dialogs().saveFile(this, QString(), QStringLiteral("TXT"));
    if (path.isEmpty())
        return;
    if (!writeFileAtomically(path.toStdString(), joinMapLines(mapLines(), "\r\n")))
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(kCannotWriteFile), Buttons::Ok, Icon::Error);
}

void RestrictionMapWindow::print() {
    if (!editPrintSetup(this))
        return;
    printFromWindow(this, mapPrintJob(mapLines()));
}

void RestrictionMapWindow::closeWindow() {
    basepad::ui::closeChildWindow(this);
}

void RestrictionMapWindow::sortEnzymeList() {
    model_.sortByCuts();
    fillList();
}

void RestrictionMapWindow::unsortEnzymeList() {
    // Ordering by name moves rows in place, so their selection stays; the sort by cuts
    // re-adds every row and so clears it.
    QSet<QString> selected;
    for (const QTreeWidgetItem *item : enzymeList->selectedItems())
        selected.insert(item->text(0));
    model_.sortByName();
    fillList();
    for (int i = 0; i < enzymeList->topLevelItemCount(); ++i)
        if (selected.contains(enzymeList->topLevelItem(i)->text(0)))
            enzymeList->topLevelItem(i)->setSelected(true);
}

void RestrictionMapWindow::sortByColumn(int column) {
    if (work_)
        return; // the rows are being searched
    if (column == 0)
        unsortEnzymeList();
    else if (column == 2)
        sortEnzymeList();
}

void RestrictionMapWindow::mapAllSites() {
    redraw([](basepad::RestrictionMap &m) { m.mapAllSites(); }, true);
}

void RestrictionMapWindow::mapSingleSites() {
    redraw([](basepad::RestrictionMap &m) { m.mapSingleSites(); }, true);
}

void RestrictionMapWindow::mapSelectedSites() {
    std::vector<bool> selected(model_.rows().size(), false);
    bool any = false;
    for (int i = 0; i < enzymeList->topLevelItemCount() && i < static_cast<int>(selected.size()); ++i)
        if (enzymeList->topLevelItem(i)->isSelected())
            selected[static_cast<std::size_t>(i)] = any = true;
    if (!any)
        return; // nothing selected: mode, map and view stay as they were
    redraw([selected](basepad::RestrictionMap &m) { m.mapSelectedSites(selected); }, true);
}

void RestrictionMapWindow::askTranslation() {
    AddTranslationDialog dialog(this);
    dialog.startEdit->setText(QStringLiteral("1"));
    dialog.endEdit->setText(QString::number(model_.sequence().size()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    addTranslation(dialog.startEdit->text(), dialog.endEdit->text());
}

bool RestrictionMapWindow::addTranslation(const QString &start, const QString &end) {
    const std::string startText = start.toStdString(), endText = end.toStdString();
    const auto s = parsePlatformInt(startText);
    const auto e = s ? parsePlatformInt(endText) : std::nullopt;
    if (!s || !e) {
        showInvalidInteger(this, s ? end : start);
        return false;
    }
    if (work_)
        return false;
    const int vertical = mapText->verticalScrollBar()->value();
    const int horizontal = mapText->horizontalScrollBar()->value();
    takeUserEdits();
    redraw([start = *s, end = *e](basepad::RestrictionMap &m) { m.addTranslation(start, end); }, false, nullptr,
           [this, vertical, horizontal] {
               mapText->verticalScrollBar()->setValue(vertical);
               mapText->horizontalScrollBar()->setValue(horizontal);
           });
    return true;
}
