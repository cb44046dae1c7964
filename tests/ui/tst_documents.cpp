#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "ui/app/MainWindow.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/CellGrid.h"
#include "ui/documents/SequenceEditor.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FeatureListView.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/FindDialog.h"
#include "ui/alignment/AlignmentListView.h"
#include "ui/alignment/AlignmentWindow.h"
#include "ui/primers/PrimerListWindow.h"
#include "ui/restriction/RestrictionCommands.h"
#include "ui/restriction/RestrictionMapWindow.h"
#include "ui/tools/ToolCommands.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {

/// The open dialogs' filters for the files of records, between the native and the catch-all ones.
const QString kRecordFilters = QStringLiteral(
    "GenBank|*.gb;*.gbk;*.genbank;*.gp|FASTA|*.fa;*.fasta;*.fna;*.faa;*.fas|EMBL|*.embl|All Sequence Files|"
    "*.dna;*.pro;*.gb;*.gbk;*.genbank;*.gp;*.fa;*.fasta;*.fna;*.faa;*.fas;*.embl;*.seq;*.txt");

// Reads the text of the named child QLabel of w.
QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }

// The three selection labels in order: the first selected base, the last and the length, all
// 1-based.
QStringList labels(QWidget *w) {
    return {label(w, "FromLabel"), label(w, "ToLabel"), label(w, "SelLengthLabel")};
}

// Captions of the frame's menu bar entries, which follow the active child window.
QStringList menuBarTexts(MainWindow &frame) {
    QStringList texts;
    for (QAction *a : frame.menuBar()->actions())
        texts << a->text();
    return texts;
}

// Every item caption in every menu a window gives to the frame's menu bar, flattened into one
// list. Entries without a menu are skipped.
QStringList menuItemTexts(const SequenceWindow &w) {
    QStringList texts;
    for (QAction *entry : w.menuBarActions())
        if (entry->menu())
            for (QAction *item : entry->menu()->actions())
                texts << item->text();
    return texts;
}

// Drops text onto the editor's first row at the given column. The x of column * 9 + 1 lands just
// inside that column's 9-pixel cell. The drag-enter event goes first so the viewport accepts the
// drop that follows.
void dropText(SequenceEditor *editor, int column, const QString &text) {
    QMimeData mime;
    mime.setText(text);
    const QPointF at(column * 9 + 1, 2);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
}

/// What a DNA window shows of its record at one moment: the text, the feature table with every
/// qualifier, the list's rows and the coloured spans under the text.
struct RecordView {
    // Compared whole by the defaulted operator==, so an undo step must restore every field
    // exactly.
    std::string text;
    QStringList table, rows, spans;
    bool listShown = false;
    bool operator==(const RecordView &) const = default;
};

// The table entries read "type location", then " /key=value" for each qualifier, with "=value"
// left out when the qualifier has none. The rows are every column of every list row, and the spans
// are "start-end #colour" for each background range in the editor.
RecordView recordView(DnaWindow &w) {
    RecordView v{w.text(), {}, {}, {}, !w.featureList()->isHidden()};
    for (const basepad::Feature &f : w.featureList()->features()) {
        QString entry = QString::fromStdString(f.type + ' ' + f.location);
        for (const basepad::Qualifier &q : f.qualifiers)
            entry += QString::fromStdString(" /" + q.key + (q.hasValue ? "=" + q.value : ""));
        v.table << entry;
    }
    const FeatureListView *list = w.featureList();
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        for (int c = 0; c < list->columnCount(); ++c)
            v.rows << list->topLevelItem(r)->text(c);
    for (const auto &b : w.editor()->cellBackgrounds)
        v.spans << QStringLiteral("%1-%2 %3").arg(b.start).arg(b.end).arg(b.colour.name());
    return v;
}

// Writes the bytes to the named file in dir and returns its full path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
    RecordingDialogs *fake = nullptr;
    MainWindow *frame = nullptr;
    // Holds every file the tests write. It is removed when the test object is destroyed.
    QTemporaryDir dir;

private slots:
    // With 9-pixel columns, 540 px gives 60 characters per row and 548 still rounds down to 60. A
    // zero width still gives one column. 330 px gives 20 visible rows.
    void cellGridTurnsPixelsIntoColumnsAndRows() {
        QCOMPARE(charsPerRowFor(540), 60);
        QCOMPARE(charsPerRowFor(548), 60);
        QCOMPARE(charsPerRowFor(0), 1);
        QCOMPARE(visibleRowsFor(330), 20);
    }

    // Installed before the frame is built, so the frame and its windows already use it.
    void init() {
        fake = new RecordingDialogs;
        setDialogs(fake);
        frame = new MainWindow;
        frame->show();
    }
    void cleanup() {
        // Nothing may be left to ask on the way out.
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            if (auto *w = qobject_cast<SequenceWindow *>(sub->widget()))
                w->setModified(false);
        delete frame;
        setDialogs(nullptr);
        delete fake;
    }

    void startsWithOneEmptyUntitledWindowThatClosesWithoutAQuestion() {
        QCOMPARE(frame->windowTitle(), QStringLiteral("Basepad"));
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 1);
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("DNA->Untitled"));
        QVERIFY(w->text().empty());
        QVERIFY(!w->isModified());
        QCOMPARE(frame->currentProteinWindow(), nullptr);
        QCOMPARE(menuBarTexts(*frame), QStringList({"文件", "编辑", "转换", "限制性酶切图谱", "PCR 引物设计", "克隆",
                                                    "序列比对", "窗口", "帮助"}));

        // The empty untitled window is unmodified, so closing it shows nothing. Sending the
        // deferred deletes makes the window really go away before the checks.
        frame->mdiArea()->subWindowList().first()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(fake->shown.isEmpty());
        QVERIFY(frame->mdiArea()->subWindowList().isEmpty());
        QCOMPARE(frame->currentDnaWindow(), nullptr); // a closed window reads as none
        // With no child left, only the frame's own menus remain.
        QCOMPARE(menuBarTexts(*frame), QStringList({"文件", "窗口", "帮助"}));
        QCOMPARE(frame->fileMenu()->actions().size(), 4); // 新建, 打开, separator, 退出
    }

    void menusCarryTheirCaptionsShortCutsAndLaterItemsDisabled() {
        DnaWindow *w = frame->currentDnaWindow();
        QCOMPARE(w->actions().paste->text(), QStringLiteral("粘贴"));
        QCOMPARE(w->actions().paste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(w->actions().copy->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(w->actions().findOrf->text(), QStringLiteral("查找 &ORF..."));
        const DnaWindowActions &a = w->actions();
        // These items only have to exist. The enabled check below covers the ones usable at once.
        for (QAction *later : {a.removeVector, a.find, a.findOrf, a.reverse, a.reverseComplement, a.translateOneFrame,
                               a.translateThreeFrames, a.openRestrictionMap, a.startPrimerSearch,
                               a.editPrimerParameters, a.useStandardPreset, a.useHighStringency, a.useLowStringency,
                               a.evaluatePrimer, a.openAlignmentWindow, a.print}) {
            QVERIFY(later);
        }
        // The failure message names the action that is not enabled.
        for (QAction *now :
             {a.newWindow, a.open, a.close, a.save, a.saveAs, a.importGenbank, a.importFasta, a.importDnaStar,
              a.printSetup, a.exit, a.cut, a.clear, a.selectRange, a.selectAll, a.toUpperCase, a.toLowerCase})
            QVERIFY2(now && now->isEnabled(), qPrintable(now->text()));
        ProteinWindow *p = frame->newProteinWindow();
        QCOMPARE(p->windowTitle(), QStringLiteral("Protein->Untitled"));
        QVERIFY(p->actions().find->isEnabled());
        QVERIFY(!menuItemTexts(*p).contains(QStringLiteral("清除"))); // the protein window has no Clear
        QCOMPARE(menuBarTexts(*frame), QStringList({"文件", "编辑", "序列比对", "窗口", "帮助"}));
    }

    void eachKindHasItsDialogsHintsAndCaptions() {
        struct Expect {
            SequenceWindow *w;
            QString openFilter, openExt, saveFilter, saveExt, openHint;
            QStringList captions;
        };
        DnaWindow *dna = frame->currentDnaWindow();
        ProteinWindow *pro = frame->newProteinWindow();
        // Each row gives the open filter and default extension, the save filter and extension, the
        // open button's tooltip, and the captions of the labels that have no object name.
        const Expect cases[] = {
            {dna,
             "Basepad|*.dna|" + kRecordFilters + "|All Files|*.*",
             "dna",
             "Basepad Files|*.dna|Text Files|*.TXT|DNAStar|*.seq",
             "dna",
             "打开",
             {"DNA长度", "bp", "选择从", "到", "长度"}},
            {pro,
             "Basepad|*.pro|" + kRecordFilters + "|All Files|*.*",
             ".pro",
             "Basepad Files|*.pro|Text Files|*.TXT",
             "pro",
             "Open",
             {"蛋白质长度", "AA", "选择 从", "到", "长度"}},
        };
        for (const Expect &e : cases) {
            e.w->actions().open->trigger(); // both dialogs cancelled: nothing happens
            e.w->actions().saveAs->trigger();
            QCOMPARE(fake->openFilters.last(), e.openFilter);
            QCOMPARE(fake->openExtensions.last(), e.openExt);
            QCOMPARE(fake->saveFilters.last(), e.saveFilter);
            QCOMPARE(fake->saveExtensions.last(), e.saveExt);
            QCOMPARE(e.w->fileName(), QStringLiteral("Untitled"));
            QStringList hints, captions;
            // Tooltips are collected in child order, so the test pins the order of the tool
            // buttons as well as their texts.
            for (QToolButton *b : e.w->findChildren<QToolButton *>())
                hints << b->toolTip();
            QCOMPARE(hints, QStringList({"新建", e.openHint, "保存为", "打印", "退出", "撤销", "剪切", "复制",
                                         "粘贴", "关于"}));
            // Labels with an object name hold values and are skipped; the rest are captions.
            for (QLabel *l : e.w->findChildren<QLabel *>())
                if (l->objectName().isEmpty())
                    captions << l->text();
            QCOMPARE(captions, e.captions);
        }
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 2);
        // Opening a protein file from the frame uses the frame's dialog, which reports "dna" as
        // its extension.
        frame->openProteinFile();
        QCOMPARE(fake->openExtensions.last(), QStringLiteral("dna")); // the frame's one dialog for both kinds
    }

    // Each row gives the answer to "Save Changes?", the path the save dialog returns (empty means
    // cancelled) and whether the window should then be gone.
    void closeQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes saves and closes") << int(Answer::Yes) << "saved.dna" << true;
        QTest::newRow("yes, save dialog cancelled, stays") << int(Answer::Yes) << "" << false;
        QTest::newRow("no closes without saving") << int(Answer::No) << "" << true;
        QTest::newRow("cancel stays") << int(Answer::Cancel) << "" << false;
    }
    void closeQuestion() {
        QFETCH(int, answer);
        QFETCH(QString, savePath);
        QFETCH(bool, closes);
        DnaWindow *w = frame->currentDnaWindow();
        w->setText("acgt");
        QVERIFY(w->isModified());
        // One answer and one save path are queued for the single question that closing asks.
        fake->answers.push_back(Answer(answer));
        // An empty path stands for a cancelled save dialog.
        const QString full = savePath.isEmpty() ? QString() : dir.filePath(savePath);
        fake->savePaths.push_back(full);
        QMdiSubWindow *sub = frame->mdiArea()->subWindowList().first();
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(fake->shown.size(), 1);
        QCOMPARE(fake->shown[0].caption, QStringLiteral("Confimation"));
        QCOMPARE(fake->shown[0].text, QStringLiteral("Save Changes?"));
        QCOMPARE(fake->shown[0].buttons, Buttons::YesNoCancel);
        QCOMPARE(fake->shown[0].icon, Icon::Question);
        // A window that closes makes currentDnaWindow return nullptr.
        QCOMPARE(frame->currentDnaWindow() == nullptr, closes);
        if (!closes) {
            QCOMPARE(w->text(), std::string("acgt"));
            QVERIFY(w->isModified());
        }
        if (!full.isEmpty()) {
            QFile f(full);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The native file ends with a header line, CRLF, then the bases.
            QVERIFY(f.readAll().endsWith("bp DNA Sequence..\r\nacgt"));
        }
    }

    // Three windows: the modified DNA window, an unmodified protein window and a result window
    // that starts modified. The first close answers No to the first question and Cancel to the
    // second, so two are asked and all three stay open.
    void exitAsksEveryModifiedWindowAndCancelKeepsRunning() {
        frame->currentDnaWindow()->setText("acgt");
        frame->newProteinWindow();            // unmodified: asks nothing
        frame->showProteinResult("MKZ", "Translation"); // a result starts modified
        fake->answers = {Answer::No, Answer::Cancel};
        QVERIFY(!frame->close());
        QCOMPARE(fake->shown.size(), 2);
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 3);
        fake->answers = {Answer::No, Answer::No};
        QVERIFY(frame->close());
        QCOMPARE(fake->shown.size(), 4); // asked once each, not again while closing
    }

    // Each row gives a file in a format other than the native one, its kind and the native name
    // that Save proposes beside it in the same directory.
    void saveNeverReplacesAForeignFile() {
        struct Case {
            const char *name;
            QByteArray bytes;
            basepad::SeqKind kind;
            const char *proposed;
        };
        const Case cases[] = {
            {"report.gb", "LOCUS       x  4 bp DNA\nFEATURES\n     gene  1..4\nORIGIN\n        1 acgt\n//\n",
             basepad::SeqKind::Dna, "report.dna"},
            {"reads.fasta", ">one\nACGT\n", basepad::SeqKind::Dna, "reads.dna"},
            {"notes.txt", "head..\nacgt", basepad::SeqKind::Dna, "notes.dna"},
            {"chain.txt", ">p\nMKV\n", basepad::SeqKind::Protein, "chain.pro"},
        };
        for (const Case &c : cases) {
            const QString path = writeFile(dir, c.name, c.bytes);
            SequenceWindow *w = c.kind == basepad::SeqKind::Dna ? static_cast<SequenceWindow *>(frame->newDnaWindow())
                                                                 : frame->newProteinWindow();
            QVERIFY(w->readFile(path));
            QVERIFY2(w->isForeignFile(), c.name);
            // One character is appended so that the window is modified and Save has something to
            // write.
            w->setText(w->text() + (c.kind == basepad::SeqKind::Dna ? "g" : "K"));
            // Clearing the save path makes the Save As that follows count as cancelled.
            fake->savePath.clear();
            w->actions().save->trigger(); // Save As, cancelled: nothing written
            QCOMPARE(fake->saveProposals.last(), dir.filePath(c.proposed));
            QFile original(path);
            QVERIFY(original.open(QIODevice::ReadOnly));
            // The foreign file must be byte for byte what was written before.
            QCOMPARE(original.readAll(), c.bytes);
            QVERIFY(w->isModified());

            // This time the proposed native path is accepted. The window then takes that name and
            // is no longer modified.
            fake->savePath = dir.filePath(c.proposed);
            w->actions().save->trigger();
            QVERIFY(!w->isModified());
            QCOMPARE(w->fileName(), dir.filePath(c.proposed));
            // Now a native file: the next Save writes it again without asking.
            const auto asked = fake->saveProposals.size();
            w->setText(w->text() + (c.kind == basepad::SeqKind::Dna ? "a" : "M"));
            w->actions().save->trigger();
            // The count of proposals is unchanged, which shows no dialog was opened.
            QCOMPARE(fake->saveProposals.size(), asked);
            QVERIFY(!w->isModified());
            QFile native(dir.filePath(c.proposed));
            QVERIFY(native.open(QIODevice::ReadOnly));
            // The native file ends with the window's current text, the appended base included.
            QVERIFY(native.readAll().endsWith(QByteArray::fromStdString(w->text())));

            // A native file read back is saved over in place.
            SequenceWindow *again = c.kind == basepad::SeqKind::Dna
                                        ? static_cast<SequenceWindow *>(frame->newDnaWindow())
                                        : frame->newProteinWindow();
            QVERIFY(again->readFile(dir.filePath(c.proposed)));
            QVERIFY(!again->isForeignFile());
        }
    }

    // An alignment window opened from the DNA window is asked about before the DNA window. Setting
    // rows is what gives it unsaved edits.
    void closingAWindowAsksForItsAlignmentWindowFirst() {
        DnaWindow *dna = frame->currentDnaWindow();
        auto *sub = qobject_cast<QMdiSubWindow *>(dna->parentWidget());
        QPointer<AlignmentWindow> alignment = openAlignmentWindow(*dna, frame);
        QVERIFY(!alignment->hasUnsavedEdits());
        alignment->model().setRows({{"a", "b"}, {"AC-G", "ACTG"}});
        QVERIFY(alignment->hasUnsavedEdits());

        fake->answers = {Answer::Cancel};
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the alignment window was asked; the Cancel stopped the close before the DNA
        // window's own question.
        QCOMPARE(fake->documentsAsked, QStringList{"序列比对"});
        QVERIFY(alignment);
        QCOMPARE(frame->currentDnaWindow(), dna); // Cancel keeps both open

        // Yes saves the alignment; both then close, and nothing is asked twice.
        fake->answers = {Answer::Yes};
        fake->savePath = dir.filePath("rows.aln");
        // Yes saves the alignment to rows.aln. The subwindow delete is deferred, so QTRY_VERIFY
        // waits until the guarded pointer clears.
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(alignment.isNull());
        QCOMPARE(frame->currentDnaWindow(), nullptr);
        QCOMPARE(fake->documentsAsked.size(), 2);
        QFile saved(dir.filePath("rows.aln"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Rows are written as "> name" then the bases, each line led by CRLF.
        QCOMPARE(saved.readAll(), QByteArray("\r\n> a\r\nAC-G\r\n> b\r\nACTG"));
    }

    void exitNamesEachDocumentAndBringsItForward() {
        DnaWindow *dna = frame->currentDnaWindow();
        dna->setText("acgt");
        frame->newProteinWindow();
        frame->showProteinResult("MKZ", "Translation");
        // Naming the file changes the DNA window's title, which is what the question names.
        dna->setFileName(dir.filePath("first.dna"));
        QStringList active;
        // At each save question, records the title of the active subwindow, to check the asked
        // document is brought forward.
        fake->whenAskedToSave = [&] { active << frame->mdiArea()->activeSubWindow()->widget()->windowTitle(); };
        fake->answers = {Answer::No, Answer::No};
        QVERIFY(frame->close());
        fake->whenAskedToSave = nullptr;
        QCOMPARE(fake->documentsAsked, QStringList({"DNA->first.dna", "Protein->Untitled"}));
        QCOMPARE(active, fake->documentsAsked);
    }

    // currentDnaWindow returns the newest DNA window, b, even though the first one was made
    // active.
    void currentWindowIsTheNewestNotTheActive() {
        DnaWindow *a = frame->currentDnaWindow();
        a->setText("acgt");
        DnaWindow *b = frame->newDnaWindow();
        frame->mdiArea()->setActiveSubWindow(frame->mdiArea()->subWindowList().first());
        QCOMPARE(frame->currentDnaWindow(), b);

        // Open DNA file reads into the current window while it is empty...
        const QString path = writeFile(dir, "one.dna", "head..\nacgg");
        fake->openPaths = {path};
        frame->openDnaFile();
        // The frame's open dialog offers both native kinds ahead of the record filters and a text
        // filter.
        QCOMPARE(fake->openFilters.last(), "Basepad DNA Files|*.dna|Basepad Protein Files|*.pro|" + kRecordFilters +
                                               "|Text Files|*.TXT|All Files|*.*");
        QCOMPARE(b->text(), std::string("acgg"));
        QCOMPARE(b->windowTitle(), QStringLiteral("DNA->one.dna"));
        // The file's first line becomes the header and the rest is read as bases.
        QCOMPARE(b->header(), QStringLiteral("head.."));
        QVERIFY(!b->isModified());
        QCOMPARE(a->text(), std::string("acgt"));
        // ...and into a new one once it holds text; after the current closed, also a new one.
        fake->openPaths = {path};
        // b now holds text, so the same file opens in a new window c while a and b are left as
        // they were.
        frame->openDnaFile();
        DnaWindow *c = frame->currentDnaWindow();
        QVERIFY(c != a && c != b);
        QCOMPARE(c->text(), std::string("acgg"));
        // Closing c, the newest, leaves no current DNA window, so the next open makes a new one.
        // That gives three: a, b and the new one.
        frame->mdiArea()->subWindowList().last()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->currentDnaWindow(), nullptr);
        fake->openPaths = {path};
        frame->openDnaFile();
        QVERIFY(frame->currentDnaWindow());
        QCOMPARE(frame->mdiArea()->subWindowList().size(), 3);
    }

    // The text is kept as given: "U" stays even though typing it is filtered out.
    void resultWindowStartsModifiedWithTextUnfiltered() {
        DnaWindow *w = frame->showDnaResult("ACGU", "Reverse Sequence");
        QCOMPARE(frame->currentDnaWindow(), w);
        QCOMPARE(w->text(), std::string("ACGU"));
        QCOMPARE(w->header(), QStringLiteral("Reverse Sequence"));
        QVERIFY(w->isModified());
        QCOMPARE(label(w, "LengthLabel"), QStringLiteral("4"));
    }

    void typedKeysPassTheWindowsFilter() {
        DnaWindow *w = frame->currentDnaWindow();
        // Only a, c, g and t reach the text. N, n, the space, U, the carriage return, X, the dot
        // and Return are all dropped.
        QTest::keyClicks(w->editor(), "aNn U\rcgtX.");
        QTest::keyClick(w->editor(), Qt::Key_Return);
        QCOMPARE(w->text(), std::string("acgt"));
        QTest::keyClick(w->editor(), Qt::Key_Backspace);
        QCOMPARE(w->text(), std::string("acg"));
        QCOMPARE(label(w, "LengthLabel"), QStringLiteral("3"));
        QVERIFY(w->isModified());

        ProteinWindow *p = frame->newProteinWindow();
        // In the protein window x, X and m are dropped, leaving "KL".
        QTest::keyClicks(p->editor(), "xXKmL");
        QCOMPARE(p->text(), std::string("KL"));
    }

    void everyWayOfPastingIsFiltered() {
        DnaWindow *w = frame->currentDnaWindow();
        // Empties the text and puts the same mixed clipboard back before each way of pasting.
        const auto reset = [&] {
            w->setText("");
            QApplication::clipboard()->setText(QStringLiteral("acg tn\n12"));
        };
        reset();
        w->actions().paste->trigger();
        // The space, the newline and the digits are removed, leaving "acgtn", five bases.
        QCOMPARE(w->text(), std::string("acgtn"));
        QCOMPARE(label(w, "LengthLabel"), QStringLiteral("5"));

        reset();
        QTest::keyClick(w->editor(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->text(), std::string("acgtn"));

        reset();
        QTest::keyClick(w->editor(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(w->text(), std::string("acgtn"));

        // A drop lands at the drop point through the same filter.
        w->setText("GGGG");
        // The drop at column 2 of "GGGG" is filtered from "t x1a" to "ta" and inserted after the
        // second G, giving "GGtaGG".
        QMimeData mime;
        mime.setText(QStringLiteral("t x1a"));
        QDragEnterEvent enter(QPoint(2 * 9 + 1, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->editor()->viewport(), &enter);
        QDropEvent drop(QPointF(2 * 9 + 1, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w->editor()->viewport(), &drop);
        QCOMPARE(QString::fromStdString(w->text()), QStringLiteral("GGtaGG"));

        // One undo restores the text before the paste.
        w->editor()->undo();
        QCOMPARE(w->text(), std::string("GGGG"));

        ProteinWindow *p = frame->newProteinWindow();
        QApplication::clipboard()->setText(QStringLiteral("mkVL"));
        p->actions().paste->trigger();
        // Pasting "mkVL" into the protein window keeps only "VL".
        QCOMPARE(p->text(), std::string("VL"));
    }

    void selectionLabelsFollowSelectionAndMouseDrag() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText(std::string(120, 'a'));
        // An empty selection at 0 shows the From and To labels as 1 and the length as 0.
        w->setSelection({0, 0});
        w->updateSelectionLabels();
        QCOMPARE(labels(w), QStringList({"1", "1", "0"}));
        w->setSelection({10, 20});
        w->updateSelectionLabels();
        // A selection of start 10 and length 20 shows From 11, To 30 and length 20: the start plus
        // one, then start plus length.
        QCOMPARE(labels(w), QStringList({"11", "30", "20"}));
        w->actions().selectAll->trigger();
        QCOMPARE(labels(w), QStringList({"1", "120", "120"}));

        // Press before base 3, drag to before base 8 of the second row: the labels follow the drag.
        QWidget *vp = w->editor()->viewport();
        const int cpr = w->editor()->charsPerRow();
        // x = 2 * 9 + 1 falls in column 2, so the press puts the caret before base 3.
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(2 * 9 + 1, 4));
        QCOMPARE(labels(w), QStringList({"3", "3", "0"}));
        // y = 20 lies in the second row, and x falls in column 7. The drag ends at index cpr + 7,
        // so the length is cpr + 7 − 2 = cpr + 5.
        QMouseEvent move(QEvent::MouseMove, QPointF(7 * 9 + 1, 16 + 4), vp->mapToGlobal(QPointF(7 * 9 + 1, 20)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QVERIFY(w->isMouseSelecting());
        QCOMPARE(labels(w), QStringList({"3", QString::number(cpr + 7), QString::number(cpr + 5)}));
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(7 * 9 + 1, 20));
        QVERIFY(!w->isMouseSelecting());
        QCOMPARE(w->selection().length, static_cast<std::size_t>(cpr + 5));
    }

    // Text that is not an integer, "5.0" included, is refused with an error, and the selection
    // stays at start 1, length 2.
    void selectFromToRejectsNonNumbersAndClamps() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText("acgtacgtac");
        w->setSelection({1, 2});
        QVERIFY(!w->applySelectFromTo("x", "5"));
        QCOMPARE(fake->shown.last().text, QStringLiteral("'x' is not a valid integer value"));
        QCOMPARE(fake->shown.last().caption, QStringLiteral("错误")); // one caption in every window
        QVERIFY(!w->applySelectFromTo("2", "5.0"));
        QCOMPARE(fake->shown.last().text, QStringLiteral("'5.0' is not a valid integer value"));
        QCOMPARE(w->selection().start, 1u);
        QCOMPARE(w->selection().length, 2u);

        struct Case { const char *a, *b; std::size_t start, length; };
        // The 1-based from/to pairs are clamped to the 10 bases. 5..5 gives start 4 and length 1.
        // 3..100 stops at the end, giving length 8. A to before the from gives length 0. A
        // negative from starts at 0.
        for (const Case &c : {Case{"5", "5", 4, 1}, Case{"3", "100", 2, 8}, Case{"8", "3", 7, 0}, Case{"-4", "2", 0, 2}}) {
            QVERIFY(w->applySelectFromTo(c.a, c.b));
            QCOMPARE(w->selection().start, c.start);
            QCOMPARE(w->selection().length, c.length);
        }
    }

    void caseConversionAndClear() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText("acgt");
        w->setSelection({2, 2});
        w->actions().toUpperCase->trigger();
        QCOMPARE(w->text(), std::string("acGT"));
        // With an empty selection, the case change applies to the whole text.
        w->setSelection({0, 0});
        w->actions().toUpperCase->trigger();
        QCOMPARE(w->text(), std::string("ACGT"));
        // Clear removes the two selected bases, c and G, leaving "AT".
        w->setSelection({1, 2});
        w->actions().clear->trigger();
        QCOMPARE(w->text(), std::string("AT"));
    }

    // The frame is resized first so the area has room for children in their normal state.
    void newChildrenOpenMaximisedWhileTheAreaIs() {
        QMdiArea *area = frame->mdiArea();
        frame->resize(900, 700);
        QMdiSubWindow *first = area->activeSubWindow();
        QVERIFY(first && !first->isMaximized());
        // Normal: the new window has its own frame, inside the area.
        frame->newProteinWindow();
        QVERIFY(!area->activeSubWindow()->isMaximized());
        first->showMaximized();
        area->setActiveSubWindow(first);
        QVERIFY(first->isMaximized());
        // Maximised: every kind of new child fills the area, its title in the frame's.
        DnaWindow *dna = frame->newDnaWindow();
        QMdiSubWindow *sub = area->activeSubWindow();
        QCOMPARE(sub->widget(), dna);
        QVERIFY(sub->isMaximized());
        // A maximised child covers the whole viewport of the area, and its title is shown in the
        // frame's title.
        QCOMPARE(sub->geometry(), area->viewport()->rect());
        QVERIFY2(frame->windowTitle().contains(dna->windowTitle()), qPrintable(frame->windowTitle()));
        AlignmentWindow *alignment = openAlignmentWindow(*dna, frame);
        QCOMPARE(area->activeSubWindow()->widget(), alignment);
        QVERIFY(area->activeSubWindow()->isMaximized());
        // Back to normal, new children open normal again.
        area->activeSubWindow()->showNormal();
        frame->newProteinWindow();
        QVERIFY(!area->activeSubWindow()->isMaximized());
        // After showNormal a new child opens with its own frame, shorter than the area.
        QVERIFY(area->activeSubWindow()->geometry().height() < area->viewport()->height());
    }

    void defaultSizeShowsSixtyBasesAndPasteKeepsItsPlace() {
        // A new window of either kind shows 60 bases per row at its default size.
        for (SequenceWindow *w : {static_cast<SequenceWindow *>(frame->newDnaWindow()),
                                  static_cast<SequenceWindow *>(frame->newProteinWindow())})
            QCOMPARE(w->editor()->charsPerRow(), 60);
        DnaWindow *w = frame->newDnaWindow();
        w->setText(std::string(3000, 'a'));
        // The caret is placed at 2400 and scrolled into view, so the first visible row is past the
        // top.
        w->setSelection({2400, 0});
        w->scrollToCaret();
        const std::size_t first = w->editor()->firstVisibleRow();
        QVERIFY(first > 0);
        QApplication::clipboard()->setText(QStringLiteral("cc gg\n"));
        w->actions().paste->trigger();
        // The caret after the pasted bases, the view where it was.
        QCOMPARE(w->text().substr(2400, 4), std::string("ccgg"));
        QCOMPARE(w->selection().start, 2404u);
        QCOMPARE(w->selection().length, 0u);
        QCOMPARE(w->editor()->firstVisibleRow(), first);
        QCOMPARE(label(w, "FromLabel"), QStringLiteral("2405"));
    }

    void proteinFileOpensFromADnaWindow() {
        const QString path = writeFile(dir, "p.pro", "Globin..\nMKVLA\n");
        DnaWindow *w = frame->currentDnaWindow();
        const auto children = frame->mdiArea()->subWindowList().size();
        // An empty open path stands for a cancelled dialog, and the protein window made for the
        // file must not stay open.
        fake->openPath.clear(); // cancelled: no window is left behind
        w->actions().openProteinFile->trigger();
        QCOMPARE(frame->mdiArea()->subWindowList().size(), children);
        fake->openPath = path;
        w->actions().openProteinFile->trigger();
        QCOMPARE(frame->mdiArea()->subWindowList().size(), children + 1);
        ProteinWindow *p = frame->activeProteinWindow();
        QVERIFY(p);
        // The new protein window holds the file's bases after its header line, and carries the
        // file's path as its name.
        QCOMPARE(QString::fromStdString(p->text()) + QLatin1Char('|') + p->fileName(), QStringLiteral("MKVLA|") + path);
        QVERIFY(fake->openFilters.last().startsWith(QStringLiteral("Basepad|*.pro|GenBank|")));
    }

    void historyWalksBackAndForthOverEveryKindOfEdit() {
        DnaWindow *w = frame->currentDnaWindow();
        SequenceEditor *ed = w->editor();
        const DnaWindowActions &a = w->actions();
        // Window short cuts answer only in the active window, from within it.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        ed->setFocus();
        const QString path = writeFile(dir, "vector.dna", "head..\nccGAATTCacgtAAGCTTgg");
        // One entry for each direction, named by its step; "撤销" alone is the old one-level undo.
        QCOMPARE(a.undo, a.undoStep);
        QCOMPARE(a.undoStep->text(), QStringLiteral("撤销"));
        QCOMPARE(a.redoStep->text(), QStringLiteral("重做"));
        QCOMPARE(a.undoStep->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(a.redoStep->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
        // texts[i] is the text after step i, and texts[0] is the starting text. steps[i - 1] names
        // step i.
        std::vector<std::string> texts{""};
        QStringList steps;
        // Runs one edit, records the text it left and its step name, and checks the undo caption
        // now names that step.
        const auto step = [&](const char *name, auto edit) {
            edit();
            texts.push_back(w->text());
            steps << QString::fromUtf8(name);
            QCOMPARE(a.undoStep->text(), QStringLiteral("撤销 ") + steps.last());
        };
        const auto paste = [&](const char *clip) {
            QApplication::clipboard()->setText(QString::fromLatin1(clip));
            a.paste->trigger();
        };
        // Back to the history's start one step at a time, by the entry, by the tool button and by
        // the key; then forward again by the entry and by its key. The start is the saved text.
        const auto walk = [&] {
            // i % 3 rotates between the action, the window's undo slot and Ctrl+Z. Only at i == 1
            // is the text back to the saved start, so that is the only point where the window is
            // unmodified.
            for (std::size_t i = texts.size() - 1; i > 0; --i) {
                const int way = static_cast<int>(i % 3);
                if (way == 0)
                    a.undoStep->trigger();
                else if (way == 1)
                    w->undo();
                else
                    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
                QCOMPARE(w->text(), texts[i - 1]);
                QCOMPARE(a.redoStep->text(), QStringLiteral("重做 ") + steps[static_cast<int>(i - 1)]);
                QCOMPARE(label(w, "LengthLabel"), QString::number(texts[i - 1].size()));
                QCOMPARE(w->isModified(), i != 1);
                // steps[6] is the seventh step, the cut of start 2, length 3. Undoing it restores
                // the cut bases as the selection.
                if (i == 7 && steps[6] == QStringLiteral("剪切")) { // the cut comes back with its selection
                    QCOMPARE(w->selection().start, 2u);
                    QCOMPARE(w->selection().length, 3u);
                }
            }
            QVERIFY(!a.undoStep->isEnabled());
            QCOMPARE(a.undoStep->text(), QStringLiteral("撤销"));
            const std::string start = w->text();
            // With the history at its start, Ctrl+Z does nothing.
            QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier); // nothing left: nothing happens
            QCOMPARE(w->text(), start);
            for (std::size_t i = 1; i < texts.size(); ++i) {
                // Odd steps redo through the action and even ones through Ctrl+Shift+Z.
                if (i % 2)
                    a.redoStep->trigger();
                else
                    QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                QCOMPARE(w->text(), texts[i]);
                QCOMPARE(a.undoStep->text(), QStringLiteral("撤销 ") + steps[static_cast<int>(i - 1)]);
                QVERIFY(w->isModified());
            }
            QVERIFY(!a.redoStep->isEnabled());
        };
        step("输入", [&] { QTest::keyClicks(ed, "acgtac"); }); // a run is one step
        // Two Left keys end the first typed run, so "gg" is its own step. It lands at 4, giving
        // "acgtggac".
        step("输入", [&] {
            QTest::keyClick(ed, Qt::Key_Left);
            QTest::keyClick(ed, Qt::Key_Left);
            QTest::keyClicks(ed, "gg");
        });
        step("粘贴", [&] { paste("tt aa\n"); });
        // Ctrl+End then Backspace removes the last base.
        step("删除", [&] {
            QTest::keyClick(ed, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(ed, Qt::Key_Backspace);
        });
        step("删除", [&] {
            w->setSelection({0, 2});
            QTest::keyClick(ed, Qt::Key_Delete);
        });
        // An empty selection upper-cases everything. After the cut of "GGT" that follows, this
        // gives texts[7] == "GTTAAA".
        step("转为大写字母", [&] {
            w->setSelection({0, 0});
            a.toUpperCase->trigger();
        });
        step("剪切", [&] {
            w->setSelection({2, 3});
            a.cut->trigger();
        });
        step("转为小写字母", [&] {
            w->setSelection({1, 2});
            a.toLowerCase->trigger();
        });
        // Ctrl+Home moves to the start before typing "cc".
        step("输入", [&] {
            QTest::keyClick(ed, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClicks(ed, "cc");
        });
        step("清除", [&] {
            w->setSelection({0, 1});
            a.clear->trigger();
        });
        // A drop counts as a paste step. "aa" dropped at column 2 of "cGttAAA" gives texts[11] ==
        // "cGaattAAA".
        step("粘贴", [&] { dropText(ed, 2, "aa"); });
        QCOMPARE(texts[7], std::string("GTTAAA"));
        QCOMPARE(texts[11], std::string("cGaattAAA"));
        walk();

        // Opening a file is no step: the history starts again at the file's text, and Ctrl+Z right
        // after it keeps that text.
        QVERIFY(w->readFile(path));
        QVERIFY(!a.undoStep->isEnabled());
        QTest::keyClick(ed, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->text(), std::string("ccGAATTCacgtAAGCTTgg"));
        QVERIFY(!w->isModified());
        texts = {w->text()};
        steps.clear();
        // Removing the vector between the two sites leaves "acgt", which texts[1] checks.
        step("移除载体序列", [&] { applyVectorRemoval(*w, true, "GAATTC", "AAGCTT"); });
        step("输入", [&] { QTest::keyClicks(ed, "ttt"); });
        step("输入", [&] {
            // Ctrl+A selects everything, so typing "g" replaces it and starts a new run.
            QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ed, "g"); // typed over a selection: a new run
        });
        step("删除", [&] {
            w->setSelection({0, 1});
            ed->deleteSelection();
        });

        step("粘贴", [&] { paste("acgtacgtacgt"); });
        step("转为大写字母", [&] {
            w->setSelection({4, 4});
            a.toUpperCase->trigger();
        });
        step("删除", [&] {
            w->setSelection({6, 0});
            QTest::keyClick(ed, Qt::Key_Backspace);
        });
        step("转为小写字母", [&] {
            w->setSelection({0, 0});
            a.toLowerCase->trigger();
        });
        step("删除", [&] {
            w->setSelection({3, 2});
            QTest::keyClick(ed, Qt::Key_Delete);
        });
        step("输入", [&] { QTest::keyClicks(ed, "aa"); });
        QCOMPARE(texts[1], std::string("acgt"));
        QCOMPARE(texts.back(), std::string("acgaagtacgt"));
        walk();

        // A new edit after undoing drops the steps that were undone.
        a.undoStep->trigger();
        QTest::keyClicks(ed, "c");
        QVERIFY(!a.redoStep->isEnabled());
    }

    void singleUndoIsTheOldOneLevelUndo() {
        // Whatever the step, one "撤销" gives back the text and selection before it; back at the
        // saved text the window is unmodified. A typed run goes as one, a caret move ends it.
        DnaWindow *w = frame->currentDnaWindow();
        // setModified(false) makes "acgt" the saved text that the undo must return to.
        w->setText("acgt");
        w->setModified(false);
        w->setSelection({1, 2});
        w->actions().cut->trigger();
        w->actions().undo->trigger();
        QCOMPARE(w->text(), std::string("acgt"));
        // The undo also gives back the selection "cg" that was cut.
        QCOMPARE(w->selectedText(), std::string("cg"));
        QVERIFY(!w->isModified());

        w->setSelection({4, 0});
        QTest::keyClicks(w->editor(), "gg");
        // The Left key ends the run "gg", so "c" typed after it is undone on its own.
        QTest::keyClick(w->editor(), Qt::Key_Left);
        QTest::keyClicks(w->editor(), "c");
        QCOMPARE(w->text(), std::string("acgtgcg"));
        w->actions().undo->trigger();
        QCOMPARE(w->text(), std::string("acgtgg"));
        w->actions().undo->trigger();
        QCOMPARE(w->text(), std::string("acgt"));

        // The topology switch is no text change and no step: "撤销" after it still takes back the text.
        w->setSelection({4, 0});
        QTest::keyClicks(w->editor(), "t");
        // Toggling the topology leaves the history alone: undo takes back the typed "t" and the
        // window stays circular.
        w->actions().circular->trigger();
        QVERIFY(w->isCircular());
        w->actions().undo->trigger();
        QCOMPARE(w->text(), std::string("acgt"));
        QVERIFY(w->isCircular());
        QCOMPARE(w->actions().redoStep->text(), QStringLiteral("重做 输入"));
    }

    // views[i] is the record after step i, and views[0] is the record as read, with 7 features.
    // Each undo must restore every feature, row and span exactly, and each redo must drop them
    // again.
    void historyBringsBackTheFeaturesAnEditDropped() {
        DnaWindow *w = frame->currentDnaWindow();
        SequenceEditor *ed = w->editor();
        const DnaWindowActions &a = w->actions();
        QVERIFY(w->readFile(fixturePath("records", "export_plasmid.gb")));
        std::vector<RecordView> views{recordView(*w)};
        const auto step = [&](auto edit) {
            edit();
            views.push_back(recordView(*w));
        };
        QCOMPARE(views.back().table.size(), 7);
        // Between the gene and the first misc_feature: the whole record's features grow, the rest move.
        step([&] {
            // Inserting 2 bases at 95 grows the record's whole-span feature to 1..242 and its
            // wrapping join. It also moves the later misc_feature, whose quoted, multi-line note
            // must survive.
            w->setSelection({95, 0});
            QTest::keyClicks(ed, "gg");
        });
        QCOMPARE(views.back().table.size(), 7);
        QVERIFY(views.back().rows.contains("1..242"));
        QVERIFY(views.back().rows.contains("join(237..242,1..5)"));
        QVERIFY(views.back().table.contains(
            "misc_feature complement(join(102..122,132..152)) /note=\"a note that holds the word\n"
            "ORIGIN and a \"\"quoted\"\" word\""));
        step([&] { // into the misc_feature
            w->setSelection({110, 5});
            QTest::keyClick(ed, Qt::Key_Delete);
        });
        step([&] {
            QApplication::clipboard()->setText(QStringLiteral("aaa"));
            w->setSelection({0, 0});
            a.paste->trigger();
        });
        step([&] {
            w->setSelection({0, 0});
            a.toUpperCase->trigger();
        });
        // Removing three bases inside the CDS's gap shortens the gene to 13..90 and moves the
        // CDS's second part to 50..90.
        step([&] { // into the CDS's gap: the gene is shortened, the CDS's second part moves
            w->setSelection({44, 3});
            a.cut->trigger();
        });
        QVERIFY(views.back().rows.contains("13..90"));
        QVERIFY(views.back().rows.contains("join(13..43,50..90)"));
        step([&] { // a typed run into the primer site, one step
            w->setSelection({65, 0});
            QTest::keyClicks(ed, "tac");
        });
        QCOMPARE(views.back().table.size(), 7);
        QVERIFY(views.back().rows.contains("complement(60..83)"));
        // Clearing the whole text leaves no features, and the feature list is hidden.
        step([&] {
            w->setSelection({0, w->text().size()});
            a.clear->trigger();
        });
        QVERIFY(views.back().table.isEmpty());
        QVERIFY(!views.back().listShown);
        step([&] { QTest::keyClicks(ed, "acgt"); });

        // Back to the record as read, by the entry and by the tool button, each step giving back exactly
        // the features, rows and spans it had; then forward again, dropping them again.
        for (std::size_t i = views.size() - 1; i > 0; --i) {
            // Undo alternates between the action and the window's undo slot.
            if (i % 2)
                a.undoStep->trigger();
            else
                w->undo();
            QVERIFY2(recordView(*w) == views[i - 1], qPrintable(QString::number(i - 1)));
        }
        for (std::size_t i = 1; i < views.size(); ++i) {
            a.redoStep->trigger();
            QVERIFY2(recordView(*w) == views[i], qPrintable(QString::number(i)));
        }
        // Half way back, and a new edit: the table goes on from the state undone to.
        for (int i = 0; i < 5; ++i)
            a.undoStep->trigger();
        // Five undos from the last view reach views[size − 6]. The edit typed there is undone
        // again to the same record.
        QVERIFY(recordView(*w) == views[views.size() - 6]);
        w->setSelection({0, 0});
        QTest::keyClicks(ed, "c");
        a.undoStep->trigger();
        QVERIFY(recordView(*w) == views[views.size() - 6]);
        // A record read over features starts a new history with the record's own table.
        QVERIFY(w->readFile(fixturePath("records", "export_plasmid.gb")));
        QVERIFY(recordView(*w) == views[0]);
        QVERIFY(!a.undoStep->isEnabled());
    }

    void proteinHistory() {
        ProteinWindow *p = frame->newProteinWindow();
        const ProteinWindowActions &a = p->actions();
        std::vector<std::string> texts{""};
        // Each edit below adds one entry to texts, so every undo and redo can be checked against
        // it.
        QTest::keyClicks(p->editor(), "MKLV");
        texts.push_back(p->text());
        QApplication::clipboard()->setText(QStringLiteral("WRx1X"));
        // The pasted text is filtered: "WRx1X" becomes "WRX".
        a.paste->trigger(); // filtered; the caret goes to the start
        texts.push_back(p->text());
        p->setSelection({1, 2});
        a.cut->trigger();
        texts.push_back(p->text());
        // After the cut the caret is at 1, so Delete removes the V.
        QTest::keyClick(p->editor(), Qt::Key_Delete);
        texts.push_back(p->text());
        QTest::keyClicks(p->editor(), "GGG");
        texts.push_back(p->text());
        QCOMPARE(texts, (std::vector<std::string>{"", "MKLV", "MKLVWRX", "MVWRX", "MWRX", "MGGGWRX"}));
        QCOMPARE(a.undoStep->text(), QStringLiteral("撤销 输入"));
        for (std::size_t i = texts.size() - 1; i > 0; --i) {
            a.undoStep->trigger();
            QCOMPARE(p->text(), texts[i - 1]);
        }
        // Undoing every step brings back the empty text the window started with, so it is
        // unmodified again.
        QVERIFY(!p->isModified()); // the new window's empty text
        for (std::size_t i = 1; i < texts.size(); ++i) {
            a.redoStep->trigger();
            QCOMPARE(p->text(), texts[i]);
        }
        // With every step redone, the redo caption names no step.
        QCOMPARE(a.redoStep->text(), QStringLiteral("重做"));
    }

    void failedSaveKeepsModifiedFlagNameAndTitle() {
        DnaWindow *w = frame->currentDnaWindow();
        const QString good = dir.filePath("kept.dna");
        fake->savePaths = {good};
        w->setText("acgt");
        // The save path is taken, so the window gets that name and is no longer modified.
        w->actions().saveAs->trigger();
        QCOMPARE(fake->saveFilters.last(), QStringLiteral("Basepad Files|*.dna|Text Files|*.TXT|DNAStar|*.seq"));
        QVERIFY(!w->isModified());
        QCOMPARE(w->windowTitle(), QStringLiteral("DNA->kept.dna"));

        w->setText("acgtt");
        // A path in directories that do not exist cannot be written.
        fake->savePaths = {dir.filePath("no/such/dir/x.dna")};
        w->actions().saveAs->trigger();
        QCOMPARE(fake->shown.last().caption, QStringLiteral("Error"));
        QCOMPARE(fake->shown.last().text, QStringLiteral("Cannot write the file"));
        QCOMPARE(fake->shown.last().icon, Icon::None);
        // The failed save changes nothing: the window stays modified and keeps the old name and
        // title.
        QVERIFY(w->isModified());
        QCOMPARE(w->fileName(), good);
        QCOMPARE(w->windowTitle(), QStringLiteral("DNA->kept.dna"));

        // Closing then still asks; a Yes whose save fails keeps the window open.
        QFile::remove(good);
        // With the file replaced by a directory of the same name, the save that Yes starts fails,
        // so maybeSave returns false.
        QVERIFY(QDir(dir.path()).mkdir("kept.dna")); // the file name is now a directory: unwritable
        fake->answers = {Answer::Yes};
        QVERIFY(!w->maybeSave());
        QVERIFY(w->isModified());
    }

    void unreadableFileKeepsThePreviousText() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText("acgt");
        w->setModified(false);
        // A missing file shows an error, and the text and title stay as they were.
        QVERIFY(!w->readFile(dir.filePath("missing.dna")));
        QCOMPARE(fake->shown.last().text, QStringLiteral("Cannot open the file"));
        QCOMPARE(fake->shown.last().caption, QStringLiteral("Error"));
        QCOMPARE(w->text(), std::string("acgt"));
        QCOMPARE(w->windowTitle(), QStringLiteral("DNA->Untitled"));
    }

    void childWindowsShowTheirMenusInTheFramesMenuBar() {
        DnaWindow *dna = frame->currentDnaWindow();
        dna->setText("AAAAgaattcAAAA");
        // A primer list window, a restriction map and an alignment window are opened from the same
        // DNA window. Each is checked while it is the active subwindow.
        auto *primers = new PrimerListWindow(dna);
        frame->addChildWindow(primers, QSize(636, 509), false);
        QWidget *map = openRestrictionMap(*dna);
        QWidget *alignment = openAlignmentWindow(*dna, frame);
        struct Case {
            QWidget *w;
            QStringList menus;
        };
        const Case cases[] = {
            {map, {"文件", "绘制图谱", "窗口", "帮助"}},
            {primers, {"文件", "引物碱基对", "窗口", "帮助"}},
            {alignment, {"文件", "编辑", "队列", "窗口", "帮助"}},
            {dna, {"文件", "编辑", "转换", "限制性酶切图谱", "PCR 引物设计", "克隆", "序列比对", "窗口", "帮助"}},
        };
        for (const Case &c : cases) {
            frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(c.w->parentWidget()));
            QCOMPARE(menuBarTexts(*frame), c.menus);
            // A child's own menu bar stays hidden; its menus show only in the frame's menu bar.
            for (QMenuBar *own : c.w->findChildren<QMenuBar *>())
                QVERIFY(!own->isVisible());
            // The merged entries are the child's own: they act on it.
            if (auto *m = dynamic_cast<FrameMenus *>(c.w))
                QCOMPARE(frame->menuBar()->actions().first(), m->menuBarActions().first());
        }
    }

    void standardShortcutsSaveOpenAndFindWhereverTheyApply() {
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        DnaWindow *dna = frame->currentDnaWindow();
        ProteinWindow *pro = frame->newProteinWindow();
        for (SequenceWindow *w : {static_cast<SequenceWindow *>(dna), static_cast<SequenceWindow *>(pro)}) {
            frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(w->parentWidget()));
            w->editor()->setFocus();
            // Each shortcut is checked by counting the dialogs recorded before and after it.
            const auto saves = fake->saveFilters.size(), opens = fake->openFilters.size();
            const auto finds = frame->findChildren<FindDialog *>().size();
            // The window is untitled, so Ctrl+S opens the Save As dialog.
            QTest::keyClick(w->editor(), Qt::Key_S, Qt::ControlModifier); // untitled: Save As
            QCOMPARE(fake->saveFilters.size(), saves + 1);
            QTest::keyClick(w->editor(), Qt::Key_O, Qt::ControlModifier);
            QCOMPARE(fake->openFilters.size(), opens + 1);
            QTest::keyClick(w->editor(), Qt::Key_F, Qt::ControlModifier);
            QCOMPARE(frame->findChildren<FindDialog *>().size(), finds + 1);
            // The find dialog is closed so the next window's count starts clean.
            frame->findChildren<FindDialog *>().last()->close();
        }
        // The alignment window's own save and open answer in it.
        AlignmentWindow *alignment = openAlignmentWindow(*dna, frame);
        alignment->alignmentList()->setFocus();
        const auto saves = fake->saveFilters.size(), opens = fake->openFilters.size();
        QTest::keyClick(alignment->alignmentList(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(alignment->alignmentList(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fake->saveFilters.size(), saves + 1);
        QCOMPARE(fake->openFilters.size(), opens + 1);
        // The alignment window's save dialog uses an empty filter, unlike either sequence
        // window's.
        QCOMPARE(fake->saveFilters.last(), QString()); // its Save as, not the sequence window's

        // With no child window open, the frame's own "打开 DNA 文件" answers.
        frame->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The key click goes to the empty MDI area, so the frame's own open action is the one that
        // answers.
        QTest::keyClick(frame->mdiArea(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(fake->openFilters.size(), opens + 2);
        QVERIFY(fake->openFilters.last().startsWith(QStringLiteral("Basepad DNA Files")));
    }

    void windowMenuListsAndActivatesTheOpenWindows() {
        DnaWindow *dna = frame->currentDnaWindow();
        frame->newProteinWindow();
        // The Window menu is rebuilt on aboutToShow, so the signal is sent by hand here. It lists
        // the three arrangement entries, a separator and one numbered entry per window; the active
        // window's entry is checked.
        emit frame->windowMenu()->aboutToShow();
        QStringList items;
        for (QAction *a : frame->windowMenu()->actions())
            items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(items, QStringList({"平铺", "层叠", "排列图标", "-", "&1 DNA->Untitled", "&2 Protein->Untitled"}));
        QVERIFY(frame->windowMenu()->actions().last()->isChecked());
        // Entry 4 is "&1 DNA->Untitled", and triggering it activates that window.
        frame->windowMenu()->actions().at(4)->trigger();
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), dna);
        // Listed anew each time it opens: a closed window is gone from it.
        frame->mdiArea()->subWindowList().last()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        emit frame->windowMenu()->aboutToShow();
        // With one window closed, the menu holds the three entries, the separator and one window.
        QCOMPARE(frame->windowMenu()->actions().size(), 5);
        QVERIFY(frame->windowMenu()->actions().last()->isChecked());
    }

    void proteinFindSearchesTheWindowItWasOpenedFrom() {
        ProteinWindow *older = frame->newProteinWindow();
        older->setText("KLKL");
        ProteinWindow *newer = frame->newProteinWindow();
        newer->setText("MKLKL");
        // The dialog is opened from the older window, which is not the newest, and the search
        // lower-cased "kl" still finds "KL" at start 0.
        older->actions().find->trigger();
        auto *find = frame->findChildren<FindDialog *>().last();
        QCOMPARE(find->windowTitle(), QStringLiteral("查找蛋白质序列"));
        find->entryEdit->setText(QStringLiteral("kl"));
        find->find();
        QCOMPARE(older->selection().start, 0u);
        QCOMPARE(older->selection().length, 2u);
        QCOMPARE(labels(older), QStringList({"1", "2", "2"}));
        // Return in the entry field finds the next hit, at 2. The next search reports no more
        // matches and leaves the newer window unselected.
        QTest::keyClick(find->entryEdit, Qt::Key_Return); // "继续查找" after a hit
        QCOMPARE(older->selection().start, 2u);
        find->findNext();
        QCOMPARE(fake->shown.last().caption, QStringLiteral("Serach results..."));
        QCOMPARE(fake->shown.last().text, QStringLiteral("No more match found!"));
        QCOMPARE(fake->shown.last().icon, Icon::Exclamation);
        QCOMPARE(newer->selection().length, 0u);

        // An empty search text reports that nothing is found.
        find->entryEdit->setText(QString());
        find->find();
        QCOMPARE(fake->shown.last().caption, QStringLiteral("Search results..."));
        QCOMPARE(fake->shown.last().text, QStringLiteral("No match found!"));

        // The window it searched has closed: the remaining protein window is searched.
        older->setModified(false);
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            if (sub->widget() == older)
                sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        find->entryEdit->setText(QStringLiteral("KL"));
        find->find();
        // With its window gone, the dialog searches the newer window, where "KL" is first at 1.
        QCOMPARE(newer->selection().start, 1u);
        find->close();
    }

    void dragHeldPastAnEdgeKeepsScrollingAndSelecting() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText(std::string(20000, 'a'));
        SequenceEditor *editor = w->editor();
        QWidget *vp = editor->viewport();
        const auto cpr = static_cast<std::size_t>(editor->charsPerRow());
        // Sends one mouse move with the left button held and no release, so the pointer then rests
        // where it was sent.
        auto hold = [&](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        };
        QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(1, 4));
        // Held below the viewport, the editor keeps scrolling on its own, so QTRY_VERIFY waits for
        // it to pass row 12.
        hold(QPoint(20, vp->height() + 40)); // one move below the text, then the pointer rests
        QTRY_VERIFY(editor->firstVisibleRow() >= 12);
        const auto rows = editor->firstVisibleRow() + static_cast<std::size_t>(editor->visibleRows());
        // The selection reaches at least into the last row shown: start 0, so its length plus one
        // row covers all the rows up to the bottom of the view.
        QVERIFY(w->selection().length + cpr >= rows * cpr); // the selection runs to the last row shown
        QCOMPARE(label(w, "ToLabel"), QString::number(w->selection().start + w->selection().length));

        hold(QPoint(20, -40)); // above the text: back up
        const auto lowest = editor->firstVisibleRow();
        // Above the viewport it scrolls back by at least six rows.
        QTRY_VERIFY(editor->firstVisibleRow() + 6 <= lowest);
        hold(QPoint(20, vp->height() / 2)); // inside again: it stops
        const auto resting = editor->firstVisibleRow();
        // Back inside, scrolling stops: the first row shown is unchanged after 150 ms.
        QTest::qWait(150);
        QCOMPARE(editor->firstVisibleRow(), resting);
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(20, vp->height() / 2));
    }

    void statusLabelsHoldSevenDigitPositions() {
        // Every value label in both window kinds is wide enough for seven nines.
        for (SequenceWindow *w : std::initializer_list<SequenceWindow *>{frame->currentDnaWindow(), frame->newProteinWindow()})
            for (const char *name : {"LengthLabel", "FromLabel", "ToLabel", "SelLengthLabel"}) {
                const QLabel *l = w->findChild<QLabel *>(name);
                QVERIFY2(l->contentsRect().width() >= l->fontMetrics().horizontalAdvance(QStringLiteral("9999999")), name);
            }
    }

    void childrenCarryTheProgramsIconAndCascadeKeepsTheirSizes() {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        // The program's icon has a 16×16 size, and each child's frame carries that same icon.
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QMdiSubWindow *first = frame->mdiArea()->subWindowList().first();
        QCOMPARE(first->windowIcon().cacheKey(), icon.cacheKey());

        frame->resize(1200, 900);
        // A 780×540 child is added next to two DNA windows. Cascade moves it but keeps its size
        // and the first window's size.
        QMdiSubWindow *wide = frame->addChildWindow(new QWidget, QSize(780, 540), false, ChildSize::outer);
        frame->newDnaWindow();
        const QSize before = first->size();
        frame->cascade();
        QCOMPARE(wide->size(), QSize(780, 540));
        QCOMPARE(first->size(), before);
        QVERIFY(wide->pos() != first->pos()); // moved all the same
    }

    void toolButtonsWithoutACommandAreDisabled() {
        // "打印" has no command in either kind, "关于" none in the protein window.
        struct Expect {
            SequenceWindow *w;
            QStringList disabled;
        };
        // The DNA window disables only "打印", and the protein window also "关于". The tooltips are
        // compared in child order.
        const Expect cases[] = {{frame->currentDnaWindow(), {"打印"}}, {frame->newProteinWindow(), {"打印", "关于"}}};
        for (const Expect &e : cases) {
            QStringList disabled;
            for (QToolButton *b : e.w->findChildren<QToolButton *>())
                if (!b->isEnabled())
                    disabled << b->toolTip();
            QCOMPARE(disabled, e.disabled);
        }
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
