/*
 * Drives the restriction map window and the map view window through their actions, lists and
 * dialogs, and checks what they show. Before each test a RecordingDialogs instance is installed as
 * the dialog provider, and it is removed after. This way save paths, print answers and error texts
 * are scripted and recorded instead of reaching a user. The anonymous-namespace helpers read the
 * enzyme list and map text back as strings, select rows by name, answer modal dialogs from a
 * zero-delay timer, and poll a map view until its background layout has landed. Later tests
 * compare a window that works off the interface thread with one that works directly, and time work
 * on random megabase sequences.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <random>

#include "ui/app/MainWindow.h"
#include "ui/common/Printing.h"
#include "ui/documents/DnaWindow.h"
#include "ui/common/UserDialogs.h"
#include "ui/restriction/RestrictionMapWindow.h"
#include "ui/restriction/AddTranslationDialog.h"
#include "ui/restriction/CutSitesView.h"
#include "ui/restriction/MapViewCanvas.h"
#include "ui/restriction/MapViewWindow.h"
#include "ui/restriction/RestrictionCommands.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {


// Reads column 0 of every top-level row in display order, so two calls compare equal only if no
// sort moved a row.
QStringList names(const RestrictionMapWindow &form) {
    QStringList v;
    for (int i = 0; i < form.enzymeList->topLevelItemCount(); ++i)
        v << form.enzymeList->topLevelItem(i)->text(0);
    return v;
}

// QString::split gives one more piece than there are newlines, so every line count checked below
// includes the piece after the last newline.
QStringList editorLines(const RestrictionMapWindow &form) { return form.mapText->toPlainText().split(QLatin1Char('\n')); }

// Turns each row into one string of its columns joined by '|'. For example, a row reading "Mbo I",
// "GATC", "2", "1,5," becomes "Mbo I|GATC|2|1,5,", so whole tables compare as string lists.
QStringList rowTexts(const QTreeWidget *list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList fields;
        for (int c = 0; c < list->columnCount(); ++c)
            fields << list->topLevelItem(i)->text(c);
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

/// What a window shows after its work: the list, the map text and the cut sites.
QStringList shown(const RestrictionMapWindow &form) {
    // Order is enzyme rows, the whole map text as one entry, cut-site rows, then the summary, so a
    // difference in any part fails a comparison of two windows.
    return rowTexts(form.enzymeList) + QStringList{form.mapText->toPlainText()} + rowTexts(form.cutSites->siteList) +
           QStringList{form.cutSites->summary->toPlainText()};
}

void selectRows(RestrictionMapWindow &form, const QStringList &wanted) {
    // Clearing first makes the selection exactly the named rows. Names absent from the list are
    // ignored, and matching is on the exact text of column 0.
    form.enzymeList->clearSelection();
    for (int i = 0; i < form.enzymeList->topLevelItemCount(); ++i)
        if (wanted.contains(form.enzymeList->topLevelItem(i)->text(0)))
            form.enzymeList->topLevelItem(i)->setSelected(true);
}

// Answers the next add-translation dialog with the given entries (or cancels it).
void answerTranslationDialog(QString start, QString end, bool ok, QStringList *defaults) {
    // The command that opens the dialog blocks in its modal loop, so the answer is queued
    // beforehand and runs once that loop spins. Captures are by value because this function
    // returns first; defaults must still point at a live list when the timer fires.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<AddTranslationDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Records the entries the dialog offered before they are overwritten; a null pointer skips
        // this.
        if (defaults)
            *defaults = {dialog->startEdit->text(), dialog->endEdit->text()};
        dialog->startEdit->setText(start);
        dialog->endEdit->setText(end);
        // OK is the first QPushButton found among the dialog's children; otherwise reject() stands
        // in for Cancel.
        if (ok)
            dialog->findChild<QPushButton *>()->click();
        else
            dialog->reject();
    });
}

// A Circle among the shapes marks a circular map; tests use its absence to tell that the map was
// redrawn as a line.
bool hasCircle(const basepad::figures::Figure &figure) {
    for (const auto &shape : figure.shapes)
        if (std::holds_alternative<basepad::figures::Circle>(shape))
            return true;
    return false;
}

// Each shape adds the bool as 0 or 1, so the sum is the number of Text shapes, a rough count of
// labels.
int textCount(const basepad::figures::Figure &figure) {
    int n = 0;
    for (const auto &shape : figure.shapes)
        n += std::holds_alternative<basepad::figures::Text>(shape);
    return n;
}

/// Waits until the map view's layout (run off the interface thread) is on its canvas.
bool laidOut(MapViewWindow &view) {
    QElapsedTimer waited;
    waited.start();
    // Polls every 5 ms for up to 20 s. qWait runs the event loop so the finished layout can be
    // delivered; a timeout returns false and fails the caller's QVERIFY instead of hanging.
    while (view.isLayingOut() && waited.elapsed() < 20000)
        QTest::qWait(5);
    return !view.isLayingOut();
}

/// Clicks the middle of the label that reads text, as a user would.
bool clickLabel(MapViewWindow &view, const std::string &text) {
    // Takes the first Text shape with exactly this text and clicks the centre of its box,
    // truncated to whole pixels. It returns false when no such label exists, which later checks
    // use to see that a label has gone.
    for (const auto &shape : view.map().figure.shapes)
        if (const auto *t = std::get_if<basepad::figures::Text>(&shape); t && t->text == text) {
            const auto box = basepad::figures::textBox(*t);
            QTest::mouseClick(view.canvas, Qt::LeftButton, {},
                              QPoint(static_cast<int>(box.x + box.width / 2), static_cast<int>(box.y + box.height / 2)));
            return true;
        }
    return false;
}

} // namespace

// One fake serves every test; init resets it so recordings and scripted answers never carry over.
class TestRestriction : public QObject {
    Q_OBJECT
    RecordingDialogs fake;

private slots:
    void init() {
        fake = RecordingDialogs();
        setDialogs(&fake);
    }
    void cleanup() { setDialogs(nullptr); }

    void listAndBareMapAfterSearch() {
        RestrictionMapWindow form;
        form.resize(780, 540);
        form.show();
        form.siteSearch("gatcGATC");
        QCOMPARE(form.windowTitle(), QStringLiteral("限制性酶切图谱"));
        QCOMPARE(form.enzymeList->topLevelItemCount(), 59);
        QCOMPARE(form.enzymeList->headerItem()->text(3), QStringLiteral("切割位置"));
        const int mbo = static_cast<int>(names(form).indexOf(QStringLiteral("Mbo I")));
        const auto *row = form.enzymeList->topLevelItem(mbo);
        QCOMPARE(row->text(1), QStringLiteral("GATC"));
        QCOMPARE(row->text(2), QStringLiteral("2"));
        QCOMPARE(row->text(3), QStringLiteral("1,5,"));
        QCOMPARE(form.enzymeList->topLevelItem(0)->text(2), QStringLiteral("0"));
        QCOMPARE(form.enzymeList->topLevelItem(0)->text(3), QString());
        QCOMPARE(editorLines(form).size(), 5);
        QCOMPARE(editorLines(form)[3], QStringLiteral("GATCGATC  8"));
        const QFontMetrics metrics(form.mapText->font());
        QCOMPARE(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W')));
        QCOMPARE(QFontInfo(form.mapText->font()).pixelSize(), 11);
        QCOMPARE(form.mapText->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(form.mapText->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(form.enzymeList->selectionMode(), QAbstractItemView::ExtendedSelection);

        // The list keeps a quarter of the height on every resize.
        form.resize(700, 800);
        // The splitter resizes only once layout events run, so they are processed before the
        // heights are compared.
        QApplication::processEvents();
        QCOMPARE(form.enzymeList->height(), form.splitter->height() / 4);
    }

    void columnClicksAndMenusSort() {
        RestrictionMapWindow form;
        form.siteSearch("GATCGATCGAATTC");
        const QStringList table = names(form);
        selectRows(form, {QStringLiteral("Aat II")});
        // sectionClicked is emitted directly as a signal, so no mouse event or shown window is
        // needed.
        form.enzymeList->header()->sectionClicked(2);
        QStringList byCuts = names(form);
        QCOMPARE(byCuts.mid(56), (QStringList{"Mbo I", "Sau 3A", "Taq I"}));
        QVERIFY(form.enzymeList->selectedItems().isEmpty());
        form.enzymeList->header()->sectionClicked(1); // neither name nor cuts: nothing happens
        QCOMPARE(names(form), byCuts);
        selectRows(form, {QStringLiteral("Taq I")});
        form.enzymeList->header()->sectionClicked(0);
        QCOMPARE(names(form), table);
        QCOMPARE(form.enzymeList->selectedItems().size(), 1);
        QCOMPARE(form.enzymeList->selectedItems()[0]->text(0), QStringLiteral("Taq I"));
        form.actions().sortEnzymeList->trigger();
        QCOMPARE(names(form), byCuts);
        form.actions().unsortEnzymeList->trigger();
        QCOMPARE(names(form), table);
    }

    void mapCommandsFollowTheListOrderAndSelection() {
        RestrictionMapWindow form;
        form.siteSearch("GATC");
        // With no row selected the command leaves the 5-line bare map as it was.
        form.actions().mapSelectedSites->trigger(); // nothing selected
        QCOMPARE(editorLines(form).size(), 5);

        // Rows are only marked here, so the order the names are passed in does not matter; the map
        // puts Sau 3A on the line above Mbo I.
        selectRows(form, {QStringLiteral("Sau 3A"), QStringLiteral("Mbo I")});
        form.actions().mapSelectedSites->trigger();
        QStringList lines = editorLines(form);
        QCOMPARE(lines.size(), 9); // six spacer lines
        QVERIFY(lines[5].startsWith(QStringLiteral("Mbo I ")));
        QVERIFY(lines[4].startsWith(QStringLiteral("Sau 3A ")));
        QVERIFY(lines[6].startsWith(QLatin1Char('|')));

        // Mapping every enzyme replaces the selected map and grows it to 11 lines.
        form.actions().mapAllSites->trigger();
        lines = editorLines(form);
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines[7].startsWith(QStringLiteral("Mbo I ")));
        // The map editor is never hidden on its own; it is visible exactly when the window is.
        QVERIFY(form.mapText->isVisible() == form.isVisible());
    }

    void translationDialogAndUserTyping() {
        RestrictionMapWindow form;
        // For the 9 bases of "ATGGCCTAA" the dialog offers the whole range 1 to 9. Translating 1
        // to 6 writes M and A, each under the middle of its codon.
        form.siteSearch("ATGGCCTAA");
        QStringList defaults;
        answerTranslationDialog(QStringLiteral("1"), QStringLiteral("6"), true, &defaults);
        form.actions().addTranslation->trigger();
        QCOMPARE(defaults, (QStringList{"1", "9"}));
        QVERIFY(editorLines(form)[4].startsWith(QStringLiteral(" M  A    ")));

        // Cancelling and a bad entry change nothing; the bad entry names the platform's message.
        const QString before = form.mapText->toPlainText();
        // A cancelled dialog and the non-numeric end "x" both leave the map text untouched; only
        // the second records an error text.
        answerTranslationDialog(QStringLiteral("7"), QStringLiteral("9"), false, nullptr);
        form.actions().addTranslation->trigger();
        answerTranslationDialog(QStringLiteral("1"), QStringLiteral("x"), true, nullptr);
        form.actions().addTranslation->trigger();
        QCOMPARE(form.mapText->toPlainText(), before);
        QCOMPARE(fake.texts(), QStringList{"'x' is not a valid integer value"});

        // What the user typed into the map survives a translation.
        QTextCursor c(form.mapText->document());
        // A cursor made on the document starts at position 0, so the note goes in front of the map
        // text.
        c.insertText(QStringLiteral("note 克隆"));
        // addTranslation is the dialog-free path and returns false when its entries are rejected.
        // Bases 7 to 9 (TAA) add Z in the third codon column.
        QVERIFY(form.addTranslation(QStringLiteral("7"), QStringLiteral("9")));
        QVERIFY(form.mapText->toPlainText().startsWith(QStringLiteral("note 克隆")));
        QVERIFY(editorLines(form)[4].startsWith(QStringLiteral(" M  A  Z ")));
    }

    void saveAsWritesCrLfAndPrintMakesPages() {
        QTemporaryDir dir;
        RestrictionMapWindow form;
        form.siteSearch("GAATTC");
        QTextCursor c(form.mapText->document());
        c.insertText(QStringLiteral("图"));

        // An empty save path stands for a cancelled save dialog; the requested extension is
        // recorded anyway.
        fake.savePath = QString(); // cancelled
        form.actions().saveAs->trigger();
        QCOMPARE(fake.saveExtensions.last(), QStringLiteral("TXT"));

        fake.savePath = dir.filePath(QStringLiteral("map.txt"));
        form.actions().saveAs->trigger();
        QFile saved(fake.savePath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // The file holds the editor text as UTF-8 with each LF written as CR LF, so its bytes
        // equal the text after that replacement.
        QCOMPARE(bytes, form.mapText->toPlainText().toUtf8().replace("\n", "\r\n"));
        QVERIFY(bytes.startsWith(QStringLiteral("图").toUtf8()));

        // A path inside a missing folder cannot be opened, and the window reports this through the
        // dialog provider.
        fake.savePath = dir.filePath(QStringLiteral("no/such/dir/map.txt"));
        form.actions().saveAs->trigger();
        QCOMPARE(fake.texts(), QStringList{"Cannot write the file"});

        const QString pdf = dir.filePath(QStringLiteral("map.pdf"));
        // The printer is shared by all windows, so pointing it at a PDF file in the temporary
        // folder captures the print. printAnswer decides whether the print dialog is confirmed.
        sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
        sharedPrinter().setOutputFileName(pdf);
        fake.printAnswer = false;
        form.actions().print->trigger();
        QVERIFY(!QFile::exists(pdf));
        fake.printAnswer = true;
        form.actions().print->trigger();
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    // The 30-base text carries EcoR I's GAATTC at base 15. A selection starting at 0-based 10 with
    // length 20 covers bases 11 to 30, so the site falls at 15 - 10 = 5 in that map. An empty
    // selection maps the whole sequence and keeps 15.
    void dnaWindowCommandOpensAMapOnTheSelection() {
        auto *frame = new MainWindow;
        frame->show();
        DnaWindow *dna = frame->newDnaWindow();
        dna->setText("AAAAAAAAAAAAAAgaattcAAAAAAAAAA"); // EcoR I at 15
        QAction *command = dna->actions().openRestrictionMap;
        QVERIFY(command && command->isEnabled());

        dna->setSelection({10, 20}); // bases 11 to 30
        command->trigger();
        dna->setSelection({0, 0});
        command->trigger();
        const auto maps = frame->findChildren<RestrictionMapWindow *>();
        QCOMPARE(maps.size(), 2);
        auto eco = [](RestrictionMapWindow *m) {
            return m->enzymeList->findItems(QStringLiteral("EcoR I"), Qt::MatchExactly).first()->text(3);
        };
        QCOMPARE(eco(maps[0]), QStringLiteral("5,"));
        QCOMPARE(eco(maps[1]), QStringLiteral("15,"));
        // The selected bases come back upper-cased as the map's sequence.
        QCOMPARE(maps[0]->model().sequence(), std::string("AAAAGAATTCAAAAAAAAAA"));
        QCOMPARE(maps[0]->parentWidget()->size(), QSize(780, 540)); // outer size, frame included

        maps[1]->actions().close->trigger();
        // Closing deletes the window later, so the count is polled until it drops.
        QTRY_COMPARE(frame->findChildren<RestrictionMapWindow *>().size(), 1);
        frame->mdiArea()->closeAllSubWindows();
        delete frame;
    }

    void longWorkRunsOffTheInterfaceThreadWithTheSameResults() {
        // A short sequence handled as a long one is: each step shows what the direct path shows,
        // and while the worker runs the window answers at once, busy and with its commands held.
        const std::string s = "GATCGAATTCAAGGATCCTTGCATGCAAGCTTGGATCCAAAGAATTCTCGAGGATC";
        RestrictionMapWindow direct, form;
        // A threshold of 0 sends every length to the worker, while the direct window keeps its own
        // threshold and runs these 56 bases at once.
        form.backgroundFromBases = 0;
        form.resize(780, 540);
        form.show();
        const std::function<void(RestrictionMapWindow &)> steps[] = {
            [&](RestrictionMapWindow &w) { w.siteSearch(s); },
            [](RestrictionMapWindow &w) { w.actions().mapAllSites->trigger(); },
            [](RestrictionMapWindow &w) { w.actions().mapSingleSites->trigger(); },
            [](RestrictionMapWindow &w) {
                selectRows(w, {QStringLiteral("EcoR I"), QStringLiteral("Mbo I")});
                w.actions().mapSelectedSites->trigger();
            },
            [](RestrictionMapWindow &w) { QVERIFY(w.addTranslation(QStringLiteral("2"), QStringLiteral("40"))); },
        };
        int step = 0;
        for (const auto &run : steps) {
            run(direct);
            QVERIFY(!direct.isBusy());
            run(form);
            // Each step must return with the form busy: progress bar shown, busy cursor set,
            // commands disabled. The step index names a failing step.
            QVERIFY2(form.isBusy(), qPrintable(QString::number(step)));
            QVERIFY(form.progress->isVisible());
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            QVERIFY(!form.actions().mapAllSites->isEnabled());
            // The spy is made after the step returns; this works because the finish arrives
            // through the event loop that QTRY_COMPARE spins.
            QSignalSpy finished(&form, &RestrictionMapWindow::workFinished);
            QTRY_COMPARE(finished.size(), 1);
            QVERIFY(!form.isBusy());
            QVERIFY(!form.progress->isVisible());
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(form.actions().mapAllSites->isEnabled());
            QCOMPARE(shown(form), shown(direct));
            QCOMPARE(form.model().layoutMode(), direct.model().layoutMode());
            ++step;
        }

        // A window closed mid-work drops the result and gives the cursor back.
        auto *closing = new RestrictionMapWindow;
        // Deleting while busy must restore the cursor at once. The pool wait then lets the worker
        // end before the test does, and the posted deletions are flushed.
        closing->backgroundFromBases = 0;
        closing->siteSearch(s);
        QVERIFY(closing->isBusy());
        delete closing;
        QVERIFY(!QApplication::overrideCursor());
        QThreadPool::globalInstance()->waitForDone();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Figures for the lead, not asserted: a 1 Mb map (10,000 blocks) opened and mapped in full.
    void mapViewOpensFromBothWindowsForACircleOrALine() {
        auto *frame = new MainWindow;
        frame->show();
        DnaWindow *dna = frame->newDnaWindow();
        dna->setText("AAAAAAAAAAAAAAgaattcAAAAAAAAAAAAAAAAAAAAggatccAAAAAAAAAA"); // EcoR I at 15, BamH I at 41
        dna->setCircular(true);
        QAction *command = dna->actions().openMapView;
        QVERIFY(command && command->isEnabled());
        command->trigger();
        QCOMPARE(frame->findChildren<MapViewWindow *>().size(), 1);
        MapViewWindow *line = frame->findChildren<MapViewWindow *>().first();
        QVERIFY(laidOut(*line));
        QVERIFY(hasCircle(line->map().figure));

        // Its menus stand in the frame's menu bar while it is the active child.
        QStringList menus;
        for (QAction *a : frame->menuBar()->actions())
            menus << a->text();
        QVERIFY2(menus.contains(QStringLiteral("视图")), qPrintable(menus.join(',')));

        // A change of topology redraws the open map; asking again brings that map forward.
        dna->setCircular(false);
        // Turning the sequence linear makes the open view lay out again, now without a circle.
        QVERIFY(laidOut(*line));
        QVERIFY(!hasCircle(line->map().figure));
        RestrictionMapWindow *form = openRestrictionMap(*dna);
        QVERIFY(form->actions().openMapView);
        // Asking from the restriction map window brings forward the view already open for this DNA
        // window instead of adding a second.
        form->actions().openMapView->trigger();
        QCOMPARE(frame->findChildren<MapViewWindow *>().size(), 1);
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), line);

        // A click on a site's label selects its recognition site and brings the DNA window forward.
        QVERIFY(clickLabel(*line, "BamH I (42)"));
        QCOMPARE(dna->selection().start, std::size_t{40});
        QCOMPARE(dna->selection().length, std::size_t{6});
        QCOMPARE(frame->mdiArea()->activeSubWindow()->widget(), dna);

        // Zoom widens the line; all enzymes and the ORF minimum add to the drawing.
        const int width = line->canvas->width(), texts = textCount(line->map().figure);
        line->actions().zoomIn->trigger();
        QVERIFY(laidOut(*line));
        QVERIFY(line->canvas->width() > width);
        line->actions().zoomOut->trigger();
        QVERIFY(laidOut(*line));
        QCOMPARE(line->canvas->width(), width);
        line->enzymeChoice->setCurrentIndex(1);
        QVERIFY(laidOut(*line));
        QVERIFY(textCount(line->map().figure) > texts);

        // The view follows edits in the DNA window once typing pauses.
        dna->setText("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
        QTRY_VERIFY(!clickLabel(*line, "BamH I (42)"));
        frame->mdiArea()->closeAllSubWindows();
        delete frame;
    }

    // For order(200..220,230..240) the selection spans 200 to 240: 0-based start 199, length 240 -
    // 200 + 1 = 41. For join(235..240,1..5), which crosses the origin, only 235 to 240 is
    // selected: start 234, length 6. A minimum ORF length of 5 adds at least one ORF hit.
    void mapViewClickOnAFeatureSelectsItsRange() {
        auto *frame = new MainWindow;
        frame->show();
        DnaWindow *dna = frame->newDnaWindow();
        QVERIFY(dna->readFile(QStringLiteral(BASEPAD_FIXTURES "/records/plasmids.gb")));
        QVERIFY(dna->isCircular());
        MapViewWindow *view = openMapView(*dna);
        QVERIFY(laidOut(*view));
        QVERIFY(hasCircle(view->map().figure));
        QVERIFY(clickLabel(*view, "ori")); // rep_origin order(200..220,230..240)
        QCOMPARE(dna->selection().start, std::size_t{199});
        QCOMPARE(dna->selection().length, std::size_t{41});
        QVERIFY(clickLabel(*view, "TST_0001")); // join(235..240,1..5): selected up to the end
        QCOMPARE(dna->selection().start, std::size_t{234});
        QCOMPARE(dna->selection().length, std::size_t{6});

        view->orfMinimum->setValue(5);
        QVERIFY(laidOut(*view));
        bool orf = false;
        for (const auto &hit : view->map().hits)
            orf = orf || hit.kind == basepad::figures::MapItemKind::Orf;
        QVERIFY(orf);
        frame->mdiArea()->closeAllSubWindows();
        delete frame;
    }

    void mapViewExportsAndPrints() {
        QTemporaryDir dir;
        DnaWindow dna;
        QVERIFY(dna.readFile(QStringLiteral(BASEPAD_FIXTURES "/records/plasmids.gb")));
        // The view is built straight on a DnaWindow and never shown, yet it lays out and exports.
        MapViewWindow view(dna);
        QVERIFY(laidOut(view));

        fake.savePath = QString(); // cancelled
        // A cancelled export writes nothing into the folder.
        view.actions().exportFigure->trigger();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);

        // The extension of the chosen path picks the format: SVG text with the labels, a PDF
        // header, or a PNG at least as wide as the figure.
        fake.savePath = dir.filePath(QStringLiteral("map.svg"));
        view.actions().exportFigure->trigger();
        QFile svg(fake.savePath);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray bytes = svg.readAll();
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains("ori"));

        fake.savePath = dir.filePath(QStringLiteral("map.pdf"));
        view.actions().exportFigure->trigger();
        QFile pdf(fake.savePath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));

        fake.savePath = dir.filePath(QStringLiteral("map.png"));
        view.actions().exportFigure->trigger();
        QImage png(fake.savePath);
        QVERIFY(!png.isNull());
        QVERIFY(png.width() >= static_cast<int>(view.map().figure.width));

        fake.savePath = dir.filePath(QStringLiteral("no/such/dir/map.svg"));
        view.actions().exportFigure->trigger();
        QCOMPARE(fake.texts(), QStringList{"Cannot write the file"});

        const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
        sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
        sharedPrinter().setOutputFileName(printed);
        fake.printAnswer = false;
        view.actions().print->trigger();
        QVERIFY(!QFile::exists(printed));
        fake.printAnswer = true;
        view.actions().print->trigger();
        QVERIFY(QFileInfo(printed).size() > 0);
    }

    // A 2 Mb record with every enzyme: settings, zoom, scrolling and painting never hold the window
    // up for more than 100 ms, as the layout runs off the interface thread and the figure stays a page.
    void mapViewOfTwoMegabasesNeverFreezes() {
        // The fixed seed makes the 2,000,000 random bases the same on every run.
        std::mt19937 rng(11);
        std::string s(2'000'000, 'A');
        for (char &ch : s)
            ch = "ACGT"[rng() % 4];
        DnaWindow dna;
        dna.setText(s);
        dna.setCircular(true);
        QElapsedTimer t;
        t.start();
        MapViewWindow view(dna);
        view.resize(820, 620);
        view.show();
        qint64 longest = t.elapsed();
        // Each step is timed together with one pass of the event loop. The waits for background
        // layout stay outside, so only work on the interface thread counts. longest starts as the
        // time to build and show the view.
        auto timed = [&](const std::function<void()> &step) {
            QElapsedTimer each;
            each.start();
            step();
            QApplication::processEvents();
            longest = std::max(longest, each.elapsed());
        };
        QVERIFY(laidOut(view));
        timed([&] { view.enzymeChoice->setCurrentIndex(1); });
        QVERIFY(laidOut(view));
        // With every enzyme drawn, some labels must be hidden, and the figure is kept within 2000
        // by 2000.
        QVERIFY(view.map().hiddenLabels > 0);
        QVERIFY(view.map().figure.width <= 2000 && view.map().figure.height <= 2000);
        timed([&] { view.canvas->repaint(); });
        timed([&] { view.actions().zoomIn->trigger(); });
        QVERIFY(laidOut(view));
        timed([&] { view.canvas->repaint(); });
        timed([&] {
            view.scrollArea->verticalScrollBar()->setValue(view.scrollArea->verticalScrollBar()->maximum() / 2);
        });
        timed([&] { view.canvas->repaint(); });
        qInfo("2 Mb, every enzyme: longest step on the interface thread %lld ms", longest);
        QVERIFY2(longest < 100, qPrintable(QString::number(longest)));
    }

    void megabaseMapTiming() {
        // Only the line count is asserted: 10000 times 10 plus the piece after the last newline.
        // The three times are only logged.
        std::mt19937 rng(5);
        std::string s(1'000'000, 'A');
        for (char &ch : s)
            ch = "ACGT"[rng() % 4];
        RestrictionMapWindow form;
        form.resize(780, 540);
        form.show();
        QElapsedTimer t;
        t.start();
        // A million bases exceed the direct threshold, so each step is waited for until the window
        // is no longer busy, for up to 60 s.
        form.siteSearch(s); // long enough for the worker thread: waited for
        QTRY_VERIFY_WITH_TIMEOUT(!form.isBusy(), 60000);
        QApplication::processEvents();
        const qint64 open = t.restart();
        form.actions().mapAllSites->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!form.isBusy(), 60000);
        QApplication::processEvents();
        const qint64 all = t.restart();
        form.mapText->verticalScrollBar()->setValue(form.mapText->verticalScrollBar()->maximum() / 2);
        form.mapText->repaint();
        const qint64 scroll = t.elapsed();
        qInfo("1 Mb map: open %lld ms, map all sites %lld ms, scroll to the middle %lld ms", open, all, scroll);
        QCOMPARE(editorLines(form).size(), 10000 * 10 + 1);
    }
};

// QTEST_MAIN creates the application and runs the private slots; the moc include builds the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestRestriction)
#include "tst_restriction.moc"
