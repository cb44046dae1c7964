#include <QCheckBox>
#include <QWidgetAction>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <filesystem>

#include "ui/app/MainWindow.h"
#include "ui/common/Printing.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/alignment/AlignmentListView.h"
#include "ui/alignment/AlignmentWindow.h"
#include "ui/alignment/AlignmentInputDialog.h"
#include "ui/alignment/GuideTreeView.h"
#include "core/alignment/AlignmentFormats.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {

/// The tool-bar entry with the given hint.
QAction *toolButtonAction(QWidget &form, const QString &hint) {
    for (QAction *a : form.findChild<QToolBar *>()->actions())
        if (a->toolTip() == hint)
            return a;
    return nullptr;
}


QString fixture(const char *name) { return fixturePath("alignment", name); }

QStringList itemTexts(const QListWidget *list) {
    QStringList v;
    for (int i = 0; i < list->count(); ++i)
        v << list->item(i)->text();
    return v;
}

std::vector<std::string> stdPaths(const QString &dir, const QStringList &names) {
    std::vector<std::string> v;
    for (const QString &n : names)
        v.push_back(QDir(dir).filePath(n).toStdString());
    return v;
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags over one sequence row of the alignment list from one column to another (1-based).
void dragRow(AlignmentWindow &form, int row, int fromColumn, int toColumn) {
    AlignmentListView *list = form.alignmentList();
    const int line = 3 + row;
    sendMouse(list->viewport(), QEvent::MouseButtonPress, list->cellCentre(line, fromColumn));
    sendMouse(list->viewport(), QEvent::MouseMove, list->cellCentre(line, fromColumn));
    // The row of the press counts wherever the pointer goes vertically.
    sendMouse(list->viewport(), QEvent::MouseMove, list->cellCentre(line + 1, toColumn));
    sendMouse(list->viewport(), QEvent::MouseButtonRelease, list->cellCentre(line + 1, toColumn));
}

QColor cellColour(AlignmentWindow &form, int line, int column) {
    AlignmentListView *list = form.alignmentList();
    const QImage image = list->viewport()->grab().toImage();
    // A corner of the cell: letters never reach it.
    const QPoint centre = list->cellCentre(line, column);
    return image.pixelColor(centre.x() - 5, centre.y() - 8);
}

} // namespace

class TestAlignment : public QObject {
    Q_OBJECT
private:
    RecordingDialogs fake_;

private slots:
    void initTestCase() {
        fake_.answer = Answer::Yes;
        setDialogs(&fake_);
    }
    void cleanupTestCase() { setDialogs(nullptr); }
    void init() {
        fake_.shown.clear();
        fake_.openPath.clear();
        fake_.printAnswer = false;
        fake_.savePath.clear();
    }

    void inputChooserLists() {
        QTemporaryDir dir;
        for (const char *name : {"a.pro", "b.pro", "c.pro", "d.pro", "x.dna", "notes"}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        std::vector<std::string> fileList;
        AlignmentInputDialog form(fileList);
        QCOMPARE(form.directory(), QDir(QDir::currentPath()).canonicalPath()); // where Basepad started
        QVERIFY(form.proteinRadio->isChecked());
        form.setDirectory(dir.path());
        const QString canonical = form.directory();
        QCOMPARE(itemTexts(form.folderFiles), (QStringList{"a.pro", "b.pro", "c.pro", "d.pro"}));

        // Three selected files are added in list order; the paths stay parallel to the names.
        for (int i : {3, 0, 2})
            form.folderFiles->item(i)->setSelected(true);
        form.addSelected();
        QCOMPARE(itemTexts(form.chosenFiles), (QStringList{"a.pro", "c.pro", "d.pro"}));
        QCOMPARE(fileList, stdPaths(canonical, {"a.pro", "c.pro", "d.pro"}));

        // Double click adds the file under it; removing two adjacent entries removes their paths too.
        form.folderFileDoubleClicked(form.folderFiles->item(1));
        form.chosenFiles->clearSelection();
        form.chosenFiles->item(1)->setSelected(true);
        form.chosenFiles->item(2)->setSelected(true);
        form.removeSelected();
        QCOMPARE(itemTexts(form.chosenFiles), (QStringList{"a.pro", "b.pro"}));
        QCOMPARE(fileList, stdPaths(canonical, {"a.pro", "b.pro"}));

        // Drags are taken only from the partner list; a drop adds or removes the selection.
        QVERIFY(form.chosenFilesAccept(form.folderFiles));
        QVERIFY(!form.chosenFilesAccept(form.chosenFiles));
        QVERIFY(form.folderFilesAccept(form.chosenFiles));
        QVERIFY(!form.folderFilesAccept(form.folderList));
        form.folderFiles->clearSelection();
        form.folderFiles->item(3)->setSelected(true);
        form.dropOnChosenFiles(form.folderFiles);
        QCOMPARE(itemTexts(form.chosenFiles), (QStringList{"a.pro", "b.pro", "d.pro"}));
        form.chosenFiles->clearSelection();
        form.chosenFiles->item(0)->setSelected(true);
        form.dropOnFolderFiles(form.chosenFiles);
        QCOMPARE(fileList, stdPaths(canonical, {"b.pro", "d.pro"}));
        form.dropOnChosenFiles(form.chosenFiles); // not from the file list: nothing
        QCOMPARE(form.chosenFiles->count(), 2);

        // The filter sets the mask and the two radio buttons.
        struct Case {
            int index;
            bool dna, protein;
            QStringList files;
        };
        const QList<Case> cases = {
            {1, true, false, {"x.dna"}},
            {2, false, false, {"a.pro", "b.pro", "c.pro", "d.pro", "notes", "x.dna"}},
            {0, false, true, {"a.pro", "b.pro", "c.pro", "d.pro"}},
        };
        for (const Case &c : cases) {
            form.filterBox->setCurrentIndex(c.index);
            QCOMPARE(form.dnaRadio->isChecked(), c.dna);
            QCOMPARE(form.proteinRadio->isChecked(), c.protein);
            QCOMPARE(itemTexts(form.folderFiles), c.files);
        }

        form.removeAll();
        QVERIFY(fileList.empty());
        form.addAll();
        QCOMPARE(fileList.size(), std::size_t(4));
        QCOMPARE(form.folderFiles->selectedItems().size(), 4);
    }

    void inputChooserBrowsesByPathAndKeyboard() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("seqs/deep")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("other")));
        QFile(QDir(dir.path()).filePath(QStringLiteral("seqs/a.pro"))).open(QIODevice::WriteOnly);
        const QString root = QDir(dir.path()).canonicalPath();
        std::vector<std::string> fileList;
        {
            AlignmentInputDialog first(fileList);
            first.setDirectory(root);
        }
        AlignmentInputDialog form(fileList);
        QCOMPARE(form.directory(), root); // where the last chooser was left
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Typing the first letters finds a folder; Enter opens it and leaves the chooser open.
        form.folderList->setFocus();
        QTest::keyClicks(form.folderList, QStringLiteral("se"));
        QCOMPARE(form.folderList->currentItem()->text(), QStringLiteral("seqs"));
        QTest::keyClick(form.folderList, Qt::Key_Return);
        QCOMPARE(form.directory(), root + QStringLiteral("/seqs"));
        QCOMPARE(itemTexts(form.folderFiles), QStringList{"a.pro"});
        QVERIFY(form.isVisible());
        QCOMPARE(form.pathEdit->text(), QDir::toNativeSeparators(form.directory()));

        // A path typed into the field and Enter: that folder; a folder that is not there: no change.
        const struct {
            QString typed, shown;
        } paths[] = {{root + QStringLiteral("/other"), root + QStringLiteral("/other")},
                     {root + QStringLiteral("/no-such"), root + QStringLiteral("/other")},
                     {root + QStringLiteral("/seqs/deep/.."), root + QStringLiteral("/seqs")},
                     // relative to the folder shown; a file goes to its folder
                     {QStringLiteral("../other"), root + QStringLiteral("/other")},
                     {QStringLiteral("../seqs/a.pro"), root + QStringLiteral("/seqs")}};
        for (const auto &p : paths) {
            form.pathEdit->setText(QDir::toNativeSeparators(p.typed));
            QTest::keyClick(form.pathEdit, Qt::Key_Return);
            QCOMPARE(form.directory(), p.shown);
            QCOMPARE(form.pathEdit->text(), QDir::toNativeSeparators(p.shown));
            QVERIFY(form.isVisible());
        }
        QCOMPARE(form.folderFiles->currentItem()->text(), QStringLiteral("a.pro"));
        QCOMPARE(form.result(), int(QDialog::Rejected)); // none of it closed the chooser
        QVERIFY(fileList.empty());
    }

    void importRunDisplay() {
        const QString cwdBefore = QDir::currentPath();
        AlignmentWindow form;
        form.resize(718, 425);
        form.show();
        const std::vector<std::string> chosen = {fixture("glob1.pro").toStdString(),
                                                 fixture("glob2.pro").toStdString(),
                                                 fixture("glob3.pro").toStdString(), "/no/such/file.pro"};
        form.chooseFiles = [&](std::vector<std::string> &files) {
            files = chosen;
            return true;
        };
        form.importSequences();
        QCOMPARE(form.model().nameList,
                 (std::vector<std::string>{"glob1.pro", "glob2.pro", "glob3.pro", "file.pro"}));
        QCOMPARE(form.model().seqTexts[1].substr(0, 10), std::string("MVLSGEDKSN")); // upper-cased
        QVERIFY(form.model().seqTexts[3].empty());
        QVERIFY(fake_.messages(QStringLiteral(":")).contains(QStringLiteral("Error:Cannot open the file")));
        // The temporary file lives in the window's own folder, not the working directory.
        const std::string temp = form.workFilePath("_temp");
        QVERIFY(std::filesystem::exists(temp));
        QVERIFY(!QFile::exists(QDir(cwdBefore).filePath(QStringLiteral("_temp"))));

        // Load the three readable files for the run (the empty one is not a sequence).
        form.chooseFiles = [&](std::vector<std::string> &files) {
            files.assign(chosen.begin(), chosen.begin() + 3);
            return true;
        };
        fake_.shown.clear();
        form.importSequences();
        QVERIFY2(fake_.messages(QStringLiteral(":")).isEmpty(), qPrintable(fake_.messages(QStringLiteral(":")).join(QLatin1Char('\n'))));
        const std::vector<std::string> before = form.model().seqTexts;

        QSignalSpy finished(&form, &AlignmentWindow::runFinished);
        form.runAlignment();
        QVERIFY(form.isRunning());
        QVERIFY(!form.actions().runAlignment->isEnabled());
        QVERIFY(!form.actions().importSequences->isEnabled());
        QVERIFY(finished.wait(20000) || finished.count() == 1);
        QVERIFY(!form.isRunning());
        QVERIFY(!form.actions().runAlignment->isEnabled());
        QVERIFY(form.actions().importSequences->isEnabled());
        QVERIFY(!QFile::exists(QDir(cwdBefore).filePath(QStringLiteral("_tmp"))));

        // The aligned rows: the same sequences with gaps, all of one length.
        const auto &texts = form.model().seqTexts;
        QCOMPARE(texts.size(), std::size_t(3));
        std::vector<std::string> stripped;
        for (const auto &t : texts) {
            QCOMPARE(t.size(), texts.front().size());
            std::string s = t;
            s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
            stripped.push_back(s);
        }
        std::vector<std::string> sortedBefore = before;
        std::sort(sortedBefore.begin(), sortedBefore.end());
        std::sort(stripped.begin(), stripped.end());
        QCOMPARE(stripped, sortedBefore);
        QVERIFY2(form.statusText().startsWith(QStringLiteral("Alignment Score")), qPrintable(form.statusText()));
        QCOMPARE(form.alignmentList()->lineCount(), 6);
        QCOMPARE(form.alignmentList()->consensus().substr(0, 2), std::string("MV"));

        // Undo strips the gaps and enables the run again.
        form.undoAlignment();
        QVERIFY(form.actions().runAlignment->isEnabled());
        QCOMPARE(form.model().seqTexts[0].find('-'), std::string::npos);
    }

    void fastAndAccurateModeRuns() {
        AlignmentWindow form;
        QCOMPARE(form.fastModeBox()->text(), QStringLiteral("快速模式 (k-tuple)"));
        QCOMPARE(form.accurateModeBox()->text(), QStringLiteral("精确模式"));
        // The standard method unless asked; one mode at a time.
        QVERIFY(!form.fastModeBox()->isChecked() && !form.accurateModeBox()->isChecked());
        form.fastModeBox()->setChecked(true);
        form.accurateModeBox()->setChecked(true);
        QVERIFY(!form.fastModeBox()->isChecked());
        form.chooseFiles = [&](std::vector<std::string> &files) {
            files = {fixture("glob1.pro").toStdString(), fixture("glob2.pro").toStdString(),
                     fixture("glob3.pro").toStdString()};
            return true;
        };
        const struct {
            QCheckBox *box;
            QString lastStatus;
        } modes[] = {{form.fastModeBox(), QStringLiteral("Alignment Score")},
                     {form.accurateModeBox(), QStringLiteral("Alignment Score")}};
        for (const auto &mode : modes) {
            form.importSequences();
            std::vector<std::string> before = form.model().seqTexts;
            mode.box->setChecked(true);
            QSignalSpy finished(&form, &AlignmentWindow::runFinished);
            form.runAlignment();
            QVERIFY(!mode.box->isEnabled()); // the mode is fixed for the run
            QVERIFY(finished.wait(20000) || finished.count() == 1);
            QVERIFY(mode.box->isEnabled());
            std::vector<std::string> stripped;
            for (const auto &t : form.model().seqTexts) {
                QCOMPARE(t.size(), form.model().seqTexts.front().size());
                std::string s = t;
                s.erase(std::remove(s.begin(), s.end(), '-'), s.end());
                stripped.push_back(s);
            }
            std::sort(before.begin(), before.end());
            std::sort(stripped.begin(), stripped.end());
            QCOMPARE(stripped, before);
            QVERIFY2(form.statusText().startsWith(mode.lastStatus), qPrintable(form.statusText()));
        }
    }

    void toolButtonsWithoutACommandAreDisabled() {
        AlignmentWindow form;
        QStringList enabled, disabled;
        for (QAction *a : form.findChild<QToolBar *>()->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a)) // the mode box has its own test
                (a->isEnabled() ? enabled : disabled) << a->toolTip();
        QCOMPARE(disabled, (QStringList{"插入 (添加) 序列", "删除序列"}));
        QCOMPARE(enabled, (QStringList{"导入序列", "打开队列", "保存为...", "打印", "改变格式", "执行排列...", "关闭"}));
    }

    void headerLinesStayWhileRowsScrollAndDragsScrollColumns() {
        AlignmentWindow form;
        form.resize(718, 425);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        basepad::AlignmentWorkspace &model = form.model();
        for (int i = 0; i < 40; ++i) {
            model.nameList.push_back("s" + std::to_string(i));
            model.seqTexts.push_back(std::string(400, "ACGT"[i % 4]));
        }
        AlignmentListView *list = form.alignmentList();
        list->refresh();
        form.nameList()->refresh();

        // Scrolled ten lines down: the ruler, consensus and blank lines still head both lists.
        list->setTopLine(10);
        QCOMPARE(form.nameList()->topLine(), 10);
        const int lh = kAlignLineHeight;
        for (AlignmentListView *v : {list, form.nameList()}) {
            QCOMPARE(v->lineAt(0), 0);
            QCOMPARE(v->lineAt(2 * lh + 1), 2);
            QCOMPARE(v->lineAt(3 * lh + 1), 13);
        }
        QCOMPARE(list->cellCentre(13, 1).y(), 3 * lh + lh / 2);
        QCOMPARE(list->viewport()->grab().toImage().pixelColor(2, 2), QColor(255, 255, 0)); // the ruler

        // Dragging from a row and holding the pointer right of the list scrolls on and selects on.
        const QPoint start = list->cellCentre(13, 5);
        sendMouse(list->viewport(), QEvent::MouseButtonPress, start);
        QCOMPARE(model.selRow, 10);
        sendMouse(list->viewport(), QEvent::MouseMove, start);
        const int visibleColumns = list->viewport()->width() / kAlignCellWidth;
        sendMouse(list->viewport(), QEvent::MouseMove, QPoint(list->viewport()->width() + 30, start.y()));
        QTRY_VERIFY(model.selLast > visibleColumns + 20);
        QVERIFY(list->hScroll() > 0);
        QCOMPARE(model.selFirst, 5);
        // The last column selected is the one at the right edge of what is shown.
        QCOMPARE(model.selLast, (list->hScroll() + list->viewport()->width() - 1) / kAlignCellWidth + 1);
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, QPoint(list->viewport()->width() + 30, start.y()));
        const int stopped = list->hScroll();
        QTest::qWait(150);
        QCOMPARE(list->hScroll(), stopped);
        QCOMPARE(model.selRow, 10);
    }

    void formatsFiguresAndTreeAfterRun() {
        AlignmentWindow form;
        form.resize(718, 425);
        form.show();
        QVERIFY(!form.treeView()->isVisible()); // no tree before a run
        QVERIFY(!form.actions().exportTree->isEnabled());
        form.chooseFiles = [](std::vector<std::string> &files) {
            files = {fixture("glob1.pro").toStdString(), fixture("glob2.pro").toStdString(),
                     fixture("glob3.pro").toStdString()};
            return true;
        };
        form.importSequences();
        QSignalSpy finished(&form, &AlignmentWindow::runFinished);
        form.runAlignment();
        QVERIFY(finished.wait(20000) || finished.count() == 1);

        // The guide tree is drawn beside the names, one leaf per sequence.
        GuideTreeView *tree = form.treeView();
        QVERIFY(tree->isVisible());
        QVERIFY(tree->width() > 0);
        QVERIFY(tree->hasTree());
        std::vector<std::string> leaves = basepad::figures::leafNames(*tree->tree());
        std::vector<std::string> names = form.model().nameList;
        std::sort(leaves.begin(), leaves.end());
        std::sort(names.begin(), names.end());
        QCOMPARE(leaves, names);
        QVERIFY(form.actions().exportTree->isEnabled());

        QTemporaryDir dir;
        auto bytesOf = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Save in format: the format follows the extension; another name gets the window's own file.
        const struct {
            const char *file;
            basepad::AlignmentFormat format;
        } saves[] = {{"a.fasta", basepad::AlignmentFormat::fasta}, {"a.aln", basepad::AlignmentFormat::clustal},
                     {"a.msf", basepad::AlignmentFormat::msf},     {"a.phy", basepad::AlignmentFormat::phylip},
                     {"a.sto", basepad::AlignmentFormat::stockholm}, {"saved", basepad::AlignmentFormat::aligned}};
        for (const auto &save : saves) {
            fake_.savePath = dir.filePath(QLatin1String(save.file));
            form.actions().saveInFormat->trigger();
            QCOMPARE(bytesOf(fake_.savePath).toStdString(), basepad::alignmentText(form.model().rows(), save.format));
        }
        QVERIFY(fake_.saveFilters.last().contains(QStringLiteral("Clustal|*.aln")));

        // Figures of the alignment and of the tree, in each kind of file; the tree also as its text.
        form.chooseBlockWidth = [] { return std::optional<int>(60); };
        const QByteArray svgStart("<?xml"), pdfStart("%PDF"), pngStart("\x89PNG");
        for (QAction *action : {form.actions().exportFigure, form.actions().exportTree}) {
            const QString stem = action == form.actions().exportTree ? QStringLiteral("tree") : QStringLiteral("figure");
            for (const auto &[extension, start] : {std::pair{QStringLiteral(".svg"), svgStart},
                                                   std::pair{QStringLiteral(".pdf"), pdfStart},
                                                   std::pair{QStringLiteral(".png"), pngStart}}) {
                fake_.savePath = dir.filePath(stem + extension);
                action->trigger();
                QVERIFY2(bytesOf(fake_.savePath).startsWith(start), qPrintable(fake_.savePath));
            }
        }
        QVERIFY(bytesOf(dir.filePath(QStringLiteral("figure.svg"))).contains(">glob2.pro</text>"));
        fake_.savePath = dir.filePath(QStringLiteral("guide.nwk"));
        form.actions().exportTree->trigger();
        QCOMPARE(bytesOf(fake_.savePath).toStdString(), tree->newick());
        QVERIFY(fake_.shown.isEmpty());

        // The block width asked for is used; a cancelled question writes nothing.
        // Each block names every sequence once.
        const auto blockCount = [&](const QString &path) { return bytesOf(path).count(">glob3.pro<"); };
        form.chooseBlockWidth = [] { return std::optional<int>(20); };
        fake_.savePath = dir.filePath(QStringLiteral("narrow.svg"));
        form.actions().exportFigure->trigger();
        const int columns = static_cast<int>(form.model().seqTexts.front().size());
        QCOMPARE(blockCount(fake_.savePath), (columns + 19) / 20);
        QCOMPARE(blockCount(dir.filePath(QStringLiteral("figure.svg"))), (columns + 59) / 60);
        form.chooseBlockWidth = [] { return std::optional<int>(); };
        fake_.savePath = dir.filePath(QStringLiteral("cancelled.svg"));
        form.actions().exportFigure->trigger();
        QVERIFY(!QFile::exists(fake_.savePath));

        // A folder that does not exist: the export says so.
        form.chooseBlockWidth = [] { return std::optional<int>(60); };
        fake_.savePath = dir.filePath(QStringLiteral("no/such/figure.svg"));
        form.actions().exportFigure->trigger();
        QCOMPARE(fake_.messages(QStringLiteral(":")), (QStringList{"Error:Cannot write the file"}));

        // Edits keep the tree; once the sequences are others, it is no longer shown beside them.
        form.insertOneSpace();
        QVERIFY(tree->isVisible());
        form.chooseFiles = [](std::vector<std::string> &files) {
            files = {fixture("glob1.pro").toStdString(), fixture("glob2.pro").toStdString()};
            return true;
        };
        form.importSequences();
        QVERIFY(!tree->isVisible());
        QVERIFY(!form.actions().exportTree->isEnabled());
    }

    void treeLinesUpWithItsRowsOrStandsApart() {
        // Two pairs of close sequences given crosswise (a1 b1 a2 b2): the tree joins a1 with a2,
        // so its leaves come in another order than the rows the run gives back.
        QTemporaryDir dir;
        const char *base = "MKVLAAGIVALLLAAGCSSSKEETPKVTQEQLQEAIKLAEQSGNWEEAR";
        const char *other = "GSHMTTPLQRWLDNHPEYKALVRQLNAEVFTSDDLLKVAEYLGEEHKQ";
        auto mutate = [](std::string s, std::size_t at) {
            s[at] = s[at] == 'W' ? 'F' : 'W';
            return s;
        };
        const std::pair<const char *, std::string> files[] = {{"a1.pro", mutate(base, 5)},
                                                              {"b1.pro", mutate(other, 9)},
                                                              {"a2.pro", mutate(base, 30)},
                                                              {"b2.pro", mutate(other, 33)}};
        std::vector<std::string> paths;
        for (const auto &[name, letters] : files) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((std::string(name) + "..\n" + letters + "\n").c_str());
            paths.push_back(f.fileName().toStdString());
        }
        for (const bool fast : {false, true}) {
            AlignmentWindow form;
            form.resize(718, 425);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const AlignmentWindowActions &a = form.actions();
            form.chooseFiles = [&](std::vector<std::string> &chosen) {
                chosen = paths;
                return true;
            };
            form.importSequences();
            form.fastModeBox()->setChecked(fast);
            QSignalSpy finished(&form, &AlignmentWindow::runFinished);
            form.runAlignment();
            QVERIFY(finished.wait(20000) || finished.count() == 1);
            GuideTreeView *tree = form.treeView();
            QVERIFY(tree->isVisible());
            const std::vector<std::string> leaves = basepad::figures::leafNames(*tree->tree());
            if (form.model().nameList == leaves) {
                // Rows in the tree's order: lined up. The first row taken out and put in again at the
                // end leaves the same sequences in another order.
                QVERIFY(tree->isLinedUp());
                QVERIFY(!a.sortByTree->isEnabled());
                AlignmentListView *list = form.alignmentList();
                sendMouse(list->viewport(), QEvent::MouseButtonPress, list->cellCentre(3, 1));
                sendMouse(list->viewport(), QEvent::MouseButtonRelease, list->cellCentre(3, 1));
                const std::string first = form.model().nameList.front();
                a.deleteSequence->trigger();
                fake_.openPath = dir.filePath(QString::fromStdString(first));
                a.insertSequence->trigger();
                QCOMPARE(form.model().nameList.back(), first);
            }
            const std::vector<std::string> runRows = form.model().nameList;
            QVERIFY(leaves != runRows);
            // Apart: no pretence of lining up, and the sort is offered.
            QVERIFY(!tree->isLinedUp());
            QVERIFY(a.sortByTree->isEnabled());
            // Apart, it does not scroll with the rows, and it names its leaves under its own caption.
            const QImage apart = tree->grab().toImage();
            tree->setTopLine(2);
            QCOMPARE(tree->grab().toImage(), apart);
            tree->setTopLine(0);

            // Sorted: the rows follow the leaves, which now stand beside them; one undoable step.
            const std::vector<std::string> texts = form.model().seqTexts;
            a.sortByTree->trigger();
            QCOMPARE(form.model().nameList, leaves);
            for (std::size_t i = 0; i < leaves.size(); ++i) {
                const auto was = std::find(runRows.begin(), runRows.end(), leaves[i]) - runRows.begin();
                QCOMPARE(form.model().seqTexts[i], texts[static_cast<std::size_t>(was)]);
            }
            QVERIFY(tree->isLinedUp());
            QVERIFY(!a.sortByTree->isEnabled());
            QCOMPARE(a.undoStep->text(), QStringLiteral("撤销 按树排序"));
            a.undoStep->trigger();
            QCOMPARE(form.model().nameList, runRows);
            QVERIFY(!tree->isLinedUp());
            a.redoStep->trigger();
            QVERIFY(tree->isLinedUp());

            // "撤销排列" takes the tree with the alignment; its undo brings both back.
            a.undoAlignment->trigger();
            QVERIFY(!tree->isVisible());
            QVERIFY(!a.exportTree->isEnabled());
            QVERIFY(!a.sortByTree->isEnabled());
            a.undoStep->trigger();
            QVERIFY(tree->isVisible());
            QVERIFY(tree->isLinedUp());
        }
    }

    void failedOpenKeepsTheStatusAndTheDivergenceWarningAsks() {
        AlignmentWindow form;
        form.openAlignedFile(fixture("small.aln"));
        const QString status = form.statusText();
        QVERIFY(!status.isEmpty());
        QTemporaryDir dir;
        QFile bad(dir.filePath(QStringLiteral("bad.msf")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("PileUp\n\n MSF: 10  Type: P  Check: 0 ..\n\n//\n");
        bad.close();
        form.openAlignedFile(bad.fileName());
        QCOMPARE(fake_.messages(QStringLiteral(":")).last(), QStringLiteral("Error:File not loaded"));
        QCOMPARE(form.statusText(), status);
        QCOMPARE(form.model().nameList, (std::vector<std::string>{"alpha", "beta", "gamma"}));

        // Sequences too far apart: the engine's warning, then the question it asks; No stops the run.
        fake_.shown.clear();
        const std::pair<const char *, const char *> files[] = {
            {"p.pro", "MKKLLPTAAAGLLLLAAQPAMAMDIGINSDPNSSSVDKLAAALEHHHHHH"},
            {"q.pro", "WWYCRQHEFNGDTWYCRQHEFNGDTWYCRQHEFNGDTWYCRQHEFNGDTW"}};
        std::vector<std::string> paths;
        for (const auto &[name, letters] : files) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((std::string(name) + "..\n" + letters + "\n").c_str());
            paths.push_back(f.fileName().toStdString());
        }
        form.chooseFiles = [&](std::vector<std::string> &chosen) {
            chosen = paths;
            return true;
        };
        form.importSequences();
        fake_.answer = Answer::No;
        QSignalSpy finished(&form, &AlignmentWindow::runFinished);
        form.runAlignment();
        QVERIFY(finished.wait(20000) || finished.count() == 1);
        fake_.answer = Answer::Yes;
        QVERIFY(!fake_.shown.isEmpty());
        const auto &asked = fake_.shown.first();
        QVERIFY2(asked.text.startsWith(QStringLiteral("The following sequences are too divergent")),
                 qPrintable(asked.text));
        QVERIFY(asked.text.endsWith(QStringLiteral("\n\nContinue the alignment?")));
        QCOMPARE(asked.buttons, Buttons::YesNo);
    }

    void emptyChoiceAsksForSequences() {
        AlignmentWindow form;
        form.chooseFiles = [](std::vector<std::string> &) { return true; };
        form.importSequences();
        QCOMPARE(fake_.messages(QStringLiteral(":")), (QStringList{"Sequence files:Please enter sequence"}));
    }

    void handEditsWalkBackAndForth() {
        AlignmentWindow form;
        form.resize(718, 425);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.openAlignedFile(fixture("small.aln"));
        const AlignmentWindowActions &a = form.actions();
        QVERIFY(!a.undoStep->isEnabled());
        using Rows = std::pair<std::vector<std::string>, std::vector<std::string>>;
        const auto rows = [&] { return Rows{form.model().nameList, form.model().seqTexts}; };
        std::vector<Rows> states{rows()};
        QStringList steps;
        const auto step = [&](const char *name, auto edit) {
            edit();
            states.push_back(rows());
            steps << QString::fromUtf8(name);
            QCOMPARE(a.undoStep->text(), QStringLiteral("撤销 ") + steps.last());
        };
        step("删除选中的空格", [&] {
            dragRow(form, 2, 3, 2);
            a.deleteSelectedSpaces->trigger();
        });
        step("插入一空格", [&] {
            dragRow(form, 0, 2, 2);
            a.insertOneSpace->trigger();
        });
        step("插入一空格", [&] { a.insertOneSpace->trigger(); });
        a.deleteSelectedSpaces->trigger(); // the selection holds a residue: no change, no step
        QCOMPARE(rows(), states.back());
        QCOMPARE(form.history()->count(), 3);
        step("删除一序列", [&] {
            AlignmentListView *list = form.alignmentList();
            sendMouse(list->viewport(), QEvent::MouseButtonPress, list->cellCentre(4, 1));
            sendMouse(list->viewport(), QEvent::MouseButtonRelease, list->cellCentre(4, 1));
            a.deleteSequence->trigger();
        });
        step("插入一序列", [&] {
            fake_.openPath = fixture("glob1.pro");
            a.insertSequence->trigger();
        });
        step("插入一空格", [&] {
            dragRow(form, 2, 1, 1);
            a.insertOneSpace->trigger();
        });
        step("去除空格", [&] { a.undoAlignment->trigger(); });
        QCOMPARE(states[3].second, (std::vector<std::string>{"MK---VLA", "MKAVL-", "MVLA"}));
        QCOMPARE(states[4].first, (std::vector<std::string>{"alpha", "gamma"}));
        QCOMPARE(states[5].first, (std::vector<std::string>{"alpha", "gamma", "glob1.pro"}));
        QCOMPARE(states[5].second[0], std::string("MKVLA"));

        for (std::size_t i = states.size() - 1; i > 0; --i) {
            a.undoStep->trigger();
            QCOMPARE(rows(), states[i - 1]);
            QCOMPARE(form.alignmentList()->lineCount(), 3 + static_cast<int>(states[i - 1].first.size()));
            QCOMPARE(a.redoStep->text(), QStringLiteral("重做 ") + steps[static_cast<int>(i - 1)]);
        }
        QVERIFY(!a.undoStep->isEnabled());
        for (std::size_t i = 1; i < states.size(); ++i) {
            a.redoStep->trigger();
            QCOMPARE(rows(), states[i]);
        }
        QVERIFY(!a.redoStep->isEnabled());

        // Opening a file replaces the rows: a new history.
        form.openAlignedFile(fixture("small.aln"));
        QVERIFY(!a.undoStep->isEnabled());
    }

    void modeToggleAndEditsByMouse() {
        AlignmentWindow form;
        form.resize(718, 425);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.openAlignedFile(fixture("small.aln"));
        QCOMPARE(form.model().nameList, (std::vector<std::string>{"alpha", "beta", "gamma"}));
        QCOMPARE(form.model().seqTexts, (std::vector<std::string>{"MK-VLA", "MKAVL-", "M--VLA"}));

        // Coloured letters leave the cell white; coloured blocks fill it ("K" is red); twice returns.
        QCOMPARE(cellColour(form, 3, 2), QColor(Qt::white));
        toolButtonAction(form, QStringLiteral("改变格式"))->trigger();
        QCOMPARE(cellColour(form, 3, 2), QColor(255, 0, 0));
        QCOMPARE(cellColour(form, 0, 2), QColor(255, 255, 0)); // the ruler line
        // Letters on dark cells (purple "M", navy, maroon, blue) are white, on light ones black.
        const auto letterPixels = [&](int line, int column, QColor ink) {
            AlignmentListView *list = form.alignmentList();
            const QImage image = list->viewport()->grab().toImage();
            const QPoint centre = list->cellCentre(line, column);
            int count = 0;
            for (int y = centre.y() - 7; y <= centre.y() + 7; ++y)
                for (int x = centre.x() - 3; x <= centre.x() + 3; ++x)
                    count += image.pixelColor(x, y) == ink;
            return count;
        };
        QVERIFY(letterPixels(3, 1, Qt::white) > 0);
        QCOMPARE(letterPixels(3, 1, Qt::black), 0);
        form.toggleBlockMode();
        QCOMPARE(cellColour(form, 3, 2), QColor(Qt::white));

        // Drag over the gaps of gamma from column 3 back to 2, then Del removes them from that row only.
        dragRow(form, 2, 3, 2);
        QCOMPARE(form.model().selRow, 2);
        QCOMPARE(form.model().selFirst, 2);
        QCOMPARE(form.model().selLast, 3);
        QCOMPARE(cellColour(form, 5, 2), QColor(255, 0, 0)); // dragged cells shown in red
        form.actions().deleteSelectedSpaces->trigger();
        QCOMPARE(form.model().seqTexts, (std::vector<std::string>{"MK-VLA", "MKAVL-", "MVLA"}));
        QCOMPARE(cellColour(form, 5, 2), QColor(Qt::white)); // neither red nor a selected line after the refresh

        // A selection holding a residue deletes nothing; Ins puts a gap after it.
        dragRow(form, 0, 2, 3);
        form.deleteSelectedSpaces();
        QCOMPARE(form.model().seqTexts[0], std::string("MK-VLA"));
        form.insertOneSpace();
        QCOMPARE(form.model().seqTexts[0], std::string("MK--VLA"));

        // Delete a sequence: the selected line goes; a header line deletes nothing.
        AlignmentListView *list = form.alignmentList();
        sendMouse(list->viewport(), QEvent::MouseButtonPress, list->cellCentre(1, 1));
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, list->cellCentre(1, 1));
        form.deleteSequence();
        QCOMPARE(form.model().count(), 3);
        sendMouse(list->viewport(), QEvent::MouseButtonPress, list->cellCentre(4, 1));
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, list->cellCentre(4, 1));
        form.deleteSequence();
        QCOMPARE(form.model().nameList, (std::vector<std::string>{"alpha", "gamma"}));
        form.deleteSequence(); // the refresh dropped the list's selection: nothing more goes
        QCOMPARE(form.model().count(), 2);

        // Save as writes the rows as they stand; a file that cannot be made says so.
        QTemporaryDir out;
        fake_.savePath = out.filePath(QStringLiteral("saved.aln"));
        form.saveAs();
        QFile saved(fake_.savePath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("\r\n> alpha\r\nMK--VLA\r\n> gamma\r\nMVLA"));
        fake_.savePath = out.filePath(QStringLiteral("no/such/dir/x.aln"));
        form.saveAs();
        QCOMPARE(fake_.messages(QStringLiteral(":")).last(), QStringLiteral("Error:Cannot open the file"));

        // Both print styles reach the printer only when its dialog is confirmed.
        const QString pdf = out.filePath(QStringLiteral("aln.pdf"));
        sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
        sharedPrinter().setOutputFileName(pdf);
        form.print();
        QVERIFY(!QFile::exists(pdf));
        fake_.printAnswer = true;
        for (QAction *print : {form.actions().print, form.actions().printStyle}) {
            print->trigger();
            QVERIFY(QFileInfo(pdf).size() > 0);
            QFile::remove(pdf);
        }

        // Insert a sequence, cancelled, still strips every gap and blank.
        form.insertSequence();
        QCOMPARE(form.model().seqTexts, (std::vector<std::string>{"MKVLA", "MVLA"}));
        QVERIFY(form.actions().runAlignment->isEnabled());
    }

    void ownerAndCloseDuringRun() {
        MainWindow frame;
        frame.show();
        frame.openStartupWindow();
        DnaWindow *owner = frame.newDnaWindow();
        owner->actions().openAlignmentWindow->trigger();
        QPointer<AlignmentWindow> form = frame.findChild<AlignmentWindow *>();
        QVERIFY(form);
        QCOMPARE(form->parentWidget()->size(), QSize(718, 425)); // outer size, frame included

        // Start a run and close the window under it: the run is left to end alone.
        form->chooseFiles = [](std::vector<std::string> &files) {
            for (const char *name : {"glob1.pro", "glob2.pro", "glob3.pro"})
                files.push_back(fixture(name).toStdString());
            return true;
        };
        form->importSequences();
        form->runAlignment();
        form->closeWindow();
        QTRY_VERIFY(form.isNull());
        QTest::qWait(200); // the abandoned run ends on its own and shows nothing

        // A second window goes when its owner closes.
        owner->actions().openAlignmentWindow->trigger();
        QPointer<AlignmentWindow> second = frame.findChild<AlignmentWindow *>();
        QVERIFY(second);
        owner->setModified(false);
        qobject_cast<QMdiSubWindow *>(owner->parentWidget())->close();
        QTRY_VERIFY(second.isNull());
    }
};

QTEST_MAIN(TestAlignment)
#include "tst_alignment.moc"
