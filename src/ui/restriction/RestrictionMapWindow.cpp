#include "ui/restriction/RestrictionMapWindow.h"

#include <QEvent>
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
#include <QTextDocument>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ui/common/ChildWindows.h"
#include "ui/common/Printing.h"
#include "ui/common/UserDialogs.h"
#include "core/documents/SequenceFile.h"
#include "ui/restriction/AddTranslationDialog.h"
#include "core/util/PlatformInt.h"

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

} // namespace

RestrictionMapWindow::RestrictionMapWindow(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("限制性酶切图谱"));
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
    QMenu *file = addMenu(QStringLiteral("文件"));
    a.saveAs = addItem(file, QStringLiteral("保存为..."), &RestrictionMapWindow::SaveAs1Click);
    a.print = addItem(file, QStringLiteral("打印"), &RestrictionMapWindow::Print1Click);
    a.close = addItem(file, QStringLiteral("关闭"), &RestrictionMapWindow::Close1Click);
    QMenu *draw = addMenu(QStringLiteral("绘制图谱"));
    a.sortEnzymeList = addItem(draw, QStringLiteral("整理酶清单..."), &RestrictionMapWindow::SortEnzymeLists1Click);
    a.unsortEnzymeList = addItem(draw, QStringLiteral("打乱酶清单..."), &RestrictionMapWindow::UnsorttheLists1Click);
    a.mapAllSites = addItem(draw, QStringLiteral("图示所有酶切位点"), &RestrictionMapWindow::MapAllSites1Click);
    a.mapSingleSites = addItem(draw, QStringLiteral("图示单一酶切位点"), &RestrictionMapWindow::MapSingleSites1Click);
    a.mapSelectedSites = addItem(draw, QStringLiteral("图示选中的酶切位点"), &RestrictionMapWindow::MapSelectedSites1Click);
    a.addTranslation = addItem(draw, QStringLiteral("添加翻译的序列"), &RestrictionMapWindow::AddTranslation1Click);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setColumnCount(4);
    ListView1->setHeaderLabels(
        {QStringLiteral("RE 名称"), QStringLiteral("RE 位点"), QStringLiteral("切割"), QStringLiteral("切割位置")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSortingEnabled(false); // the window orders rows itself, by name or by cuts
    ListView1->setColumnWidth(0, 75);
    ListView1->setColumnWidth(1, 100);
    ListView1->setColumnWidth(3, 530);
    ListView1->header()->setStretchLastSection(true);
    ListView1->header()->setSectionsClickable(true);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, &RestrictionMapWindow::ListView1ColumnClick);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setFont(mapFont());
    // Black on white whatever the desktop theme, as the map is meant to be read and printed.
    QPalette mapColours = RichEdit1->palette();
    mapColours.setColor(QPalette::Text, Qt::black);
    mapColours.setColor(QPalette::Base, Qt::white);
    RichEdit1->setPalette(mapColours);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit1->setWordWrapMode(QTextOption::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(ListView1);
    Splitter1->addWidget(RichEdit1);
    Splitter1->setSizes({130, 380});
    Splitter1->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(Splitter1);

    fillList();
    showMap();
}

bool RestrictionMapWindow::eventFilter(QObject *watched, QEvent *event) {
    // On every resize the list takes a quarter of the height and the map the rest.
    if (watched == Splitter1 && event->type() == QEvent::Resize) {
        const int height = Splitter1->height();
        const int list = height / 4;
        Splitter1->setSizes({list, std::max(0, height - list - Splitter1->handleWidth())});
    }
    return QWidget::eventFilter(watched, event);
}

void RestrictionMapWindow::siteSearch(const std::string &text) {
    model_.siteSearch(text);
    fillList();
    showMap();
}

void RestrictionMapWindow::fillList() {
    ListView1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(model_.rows().size()));
    for (const auto &row : model_.rows()) {
        items.append(new QTreeWidgetItem(
            QStringList{QString::fromStdString(row.name), QString::fromStdString(row.site),
                        QString::fromStdString(row.cutsText()), QString::fromStdString(row.positionsText())}));
    }
    ListView1->addTopLevelItems(items);
}

void RestrictionMapWindow::showMap() {
    // A document filled while detached from the view and then swapped in is laid out about a
    // quarter faster than setPlainText on the shown one (a 1 Mb map holds 100,001 lines).
    auto *doc = new QTextDocument(RichEdit1);
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc));
    doc->setDefaultFont(RichEdit1->font());
    doc->setUndoRedoEnabled(false); // the map is rebuilt whole; an undo stack of megabytes helps no one
    doc->setPlainText(QString::fromUtf8(joinedForEditor(model_.lines())));
    doc->setModified(false);
    // The editor's first document belongs to the editor and goes with setDocument; later ones are ours.
    QTextDocument *old = RichEdit1->document();
    const bool ours = old && old->parent() == RichEdit1;
    RichEdit1->setDocument(doc);
    if (ours)
        delete old;
}

std::vector<std::string> RestrictionMapWindow::mapLines() const {
    const QStringList lines = RichEdit1->toPlainText().split(QLatin1Char('\n'));
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(lines.size()));
    for (const QString &l : lines)
        result.push_back(l.toStdString());
    return result;
}

void RestrictionMapWindow::takeUserEdits() {
    if (RichEdit1->document()->isModified())
        model_.setLines(mapLines());
}

void RestrictionMapWindow::redraw(const std::function<void()> &draw) {
    RichEdit1->hide();
    draw();
    showMap();
    RichEdit1->show();
}

void RestrictionMapWindow::SaveAs1Click() {
    const QString path = dialogs().saveFile(this, QString(), QStringLiteral("TXT"));
    if (path.isEmpty())
        return;
    if (!writeFileAtomically(path.toStdString(), joinMapLines(mapLines(), "\r\n")))
        showMessage(this, QStringLiteral("Error"), QString::fromLatin1(kCannotWriteFile), Buttons::Ok, Icon::Error);
}

void RestrictionMapWindow::Print1Click() {
    if (!dialogs().printerSetup(this))
        return;
    printJob(mapPrintJob(mapLines()));
}

void RestrictionMapWindow::Close1Click() {
    basepad::ui::closeChildWindow(this);
}

void RestrictionMapWindow::SortEnzymeLists1Click() {
    model_.sortByCuts();
    fillList();
}

void RestrictionMapWindow::UnsorttheLists1Click() {
    // Ordering by name moves rows in place, so their selection stays; the sort by cuts
    // re-adds every row and so clears it.
    QSet<QString> selected;
    for (const QTreeWidgetItem *item : ListView1->selectedItems())
        selected.insert(item->text(0));
    model_.sortByName();
    fillList();
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (selected.contains(ListView1->topLevelItem(i)->text(0)))
            ListView1->topLevelItem(i)->setSelected(true);
}

void RestrictionMapWindow::ListView1ColumnClick(int column) {
    if (column == 0)
        UnsorttheLists1Click();
    else if (column == 2)
        SortEnzymeLists1Click();
}

void RestrictionMapWindow::MapAllSites1Click() {
    redraw([this] { model_.mapAllSites(); });
}

void RestrictionMapWindow::MapSingleSites1Click() {
    redraw([this] { model_.mapSingleSites(); });
}

void RestrictionMapWindow::MapSelectedSites1Click() {
    std::vector<bool> selected(model_.rows().size(), false);
    bool any = false;
    for (int i = 0; i < ListView1->topLevelItemCount() && i < static_cast<int>(selected.size()); ++i)
        if (ListView1->topLevelItem(i)->isSelected())
            selected[static_cast<std::size_t>(i)] = any = true;
    if (!any)
        return; // nothing selected: mode, map and view stay as they were
    redraw([this, &selected] { model_.mapSelectedSites(selected); });
}

void RestrictionMapWindow::AddTranslation1Click() {
    AddTranslationDialog dialog(this);
    dialog.Edit1->setText(QStringLiteral("1"));
    dialog.Edit2->setText(QString::number(model_.sequence().size()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    addTranslation(dialog.Edit1->text(), dialog.Edit2->text());
}

bool RestrictionMapWindow::addTranslation(const QString &start, const QString &end) {
    const std::string startText = start.toStdString(), endText = end.toStdString();
    const auto s = parsePlatformInt(startText);
    const auto e = s ? parsePlatformInt(endText) : std::nullopt;
    if (!s || !e) {
        showMessage(this, QStringLiteral("Basepad"), QString::fromStdString(invalidIntegerMessage(s ? endText : startText)),
                    Buttons::Ok, Icon::Error);
        return false;
    }
    const int vertical = RichEdit1->verticalScrollBar()->value();
    const int horizontal = RichEdit1->horizontalScrollBar()->value();
    takeUserEdits();
    model_.addTranslation(*s, *e);
    showMap();
    RichEdit1->verticalScrollBar()->setValue(vertical);
    RichEdit1->horizontalScrollBar()->setValue(horizontal);
    return true;
}
