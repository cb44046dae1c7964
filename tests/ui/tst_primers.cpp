/*
 * Exercises the primer design interface through the menus and windows of one shared frame. It
 * covers the parameter dialog's presets, region choice and input checks, and the search that fills
 * a primer list window. It also covers the pair lists opened from that list, what closing windows
 * does to them, the evaluation window, label layout on very long regions, and the threaded search
 * with cancellation. initTestCase creates the frame and cleanupTestCase closes its sub-windows and
 * deletes it. init clears recorded messages and sets the default answer to No before each test.
 * Windows from earlier tests stay in the frame, so tests use the last list window or compare
 * counts before and after. The modal parameter dialog is driven by runWithDialog.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>
#include <random>

#include "ui/app/MainWindow.h"
#include "ui/common/UserDialogs.h"
#include "core/documents/SequenceFile.h"
#include "ui/documents/DnaWindow.h"
#include "ui/primers/PrimerCommands.h"
#include "ui/primers/PrimerListWindow.h"
#include "ui/primers/PrimerPairListWindow.h"
#include "ui/primers/PrimerParametersDialog.h"
#include "ui/primers/PrimerEvaluationWindow.h"
#include "core/primers/PrimerSearch.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {


// Runs a menu command that shows the parameter dialog; `act` looks at the dialog and closes it.
void runWithDialog(QAction *a, std::function<void(PrimerParametersDialog &)> act) {
    // A disabled action would trigger nothing, and the later check would report the dialog as
    // never seen.
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    bool seen = false;
    // The zero timer fires from the event loop the modal dialog starts inside trigger(). If no
    // parameter dialog is active then, it does nothing.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PrimerParametersDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        act(*dialog);
        // act may already have closed the dialog with Start or Cancel; otherwise it is rejected so
        // trigger() can return.
        if (dialog->isVisible())
            dialog->reject();
    });
    a->trigger();
    QVERIFY2(seen, qPrintable(a->text()));
}

QStringList fieldsOf(const PrimerParametersDialog &d) {
    // Order: target Tm, Tm tolerance, dimer, specificity, product length, primer length. The
    // preset lists below follow this order.
    return {d.targetTmEdit->text(), d.tmToleranceEdit->text(), d.dimerEdit->text(), d.specificityEdit->text(), d.productLengthEdit->text(), d.lengthEdit->text()};
}

QList<PrimerListWindow *> listWindows(const MainWindow *frame) { return frame->findChildren<PrimerListWindow *>(); }

} // namespace

class TestPrimers : public QObject {
    Q_OBJECT
    RecordingDialogs fake;
    MainWindow *frame = nullptr;

    // Each test gets a fresh DNA window in the shared frame, marked unmodified after its text is
    // set.
    DnaWindow *dnaWindow(const std::string &text) {
        DnaWindow *w = frame->newDnaWindow();
        w->setText(text);
        w->setModified(false);
        return w;
    }
    std::string templateText() {
        basepad::SequenceRecord r;
        // Reads record 0 of the fixture as DNA; only the bases are kept.
        basepad::readSequenceRecord(fixturePath("primers", "template.dna").toStdString(), basepad::SeqKind::Dna, 0, r);
        return r.sequence;
    }

private slots:
    void initTestCase() {
        setDialogs(&fake);
        frame = new MainWindow;
        frame->show();
    }
    void cleanupTestCase() {
        frame->mdiArea()->closeAllSubWindows();
        delete frame;
        setDialogs(nullptr);
    }
    void init() {
        fake.shown.clear();
        fake.answer = Answer::No;
    }

    // Cancel keeps whatever the fields show when it is pressed. So the standard button's target Tm
    // of 55, shown just before Cancel, is the value stored afterwards.
    void presetsFillTheFieldsAndCancelKeepsThem() {
        DnaWindow *w = dnaWindow("ACGT");
        runWithDialog(w->actions().useHighStringency, [](PrimerParametersDialog &d) {
            QCOMPARE(fieldsOf(d), (QStringList{"60", "5", "4", "7", "500", "20"}));
            QVERIFY(d.highStabilityRadio->isChecked());
            d.cancelButton->click(); // cancel keeps the shown values
        });
        runWithDialog(w->actions().useStandardPreset, [](PrimerParametersDialog &d) {
            QCOMPARE(fieldsOf(d), (QStringList{"60", "5", "4", "7", "500", "20"}));
        });
        runWithDialog(w->actions().useLowStringency, [](PrimerParametersDialog &d) {
            QCOMPARE(fieldsOf(d), (QStringList{"60", "10", "4", "4", "500", "20"}));
            d.standardButton->click(); // standard conditions
            QCOMPARE(fieldsOf(d), (QStringList{"55", "7", "5", "5", "500", "20"}));
            d.cancelButton->click();
        });
        QCOMPARE(PrimerDesign::of(*w).params.targetTm, 55);
        QVERIFY(listWindows(frame).isEmpty());
        // another window keeps its own parameters
        runWithDialog(dnaWindow("ACGT")->actions().editPrimerParameters, [](PrimerParametersDialog &d) { QCOMPARE(d.targetTmEdit->text(), QString("55")); });
    }

    void regionChoiceFollowsTheSelection() {
        DnaWindow *w = dnaWindow("ACGTACGTAC");
        runWithDialog(w->actions().editPrimerParameters, [](PrimerParametersDialog &d) { QVERIFY(d.wholeSequenceRadio->isChecked()); });
        // Any selection makes the dialog preselect the selected-region choice instead of the whole
        // sequence.
        w->setSelection({2, 4});
        runWithDialog(w->actions().editPrimerParameters, [](PrimerParametersDialog &d) {
            QVERIFY(d.selectedRegionRadio->isChecked());
            QVERIFY(!d.wholeSequenceRadio->isChecked());
        });
    }

    // "6o" is not an integer, so Start shows an error and the dialog comes back with the bad text
    // selected. Nothing is stored until the dialog closes. Cancel then stores the corrected
    // fields, so the tolerance becomes 3.
    void badIntegerStartsNothing() {
        DnaWindow *w = dnaWindow(templateText());
        bool reopened = false;
        runWithDialog(w->actions().startPrimerSearch, [&](PrimerParametersDialog &d) {
            d.targetTmEdit->setText("6o");
            d.tmToleranceEdit->setText("3");
            // After the message the dialog is there again, the bad entry selected for its correction.
            QTimer::singleShot(0, [&] {
                reopened = QApplication::activeModalWidget() == &d && d.isVisible();
                QCOMPARE(d.targetTmEdit->selectedText(), QStringLiteral("6o"));
                QCOMPARE(PrimerDesign::of(*w).params.tmTolerance, 7); // nothing stored
                d.targetTmEdit->setText("60");
                d.reject();
            });
            d.startButton->click();
        });
        QVERIFY(reopened);
        // The recording dialogs prefix the kind of message to its text.
        QCOMPARE(fake.messages(), QStringList{"错误: '6o' is not a valid integer value"});
        QVERIFY(listWindows(frame).isEmpty());
        QCOMPARE(PrimerDesign::of(*w).params.tmTolerance, 3); // Cancel keeps the corrected fields
    }

    // A primer concentration of zero leaves the melting temperature undefined, so the search is
    // refused with one message and no list opens.
    void undefinedMeltingTemperatureIsRefused() {
        DnaWindow *w = dnaWindow(templateText());
        runWithDialog(w->actions().startPrimerSearch, [](PrimerParametersDialog &d) {
            d.primerConcEdit->setText("0");
            d.startButton->click();
        });
        QCOMPARE(fake.messages().size(), 1);
        QVERIFY(fake.messages()[0].contains("primer concentration"));
        QVERIFY(listWindows(frame).isEmpty());
    }

    void searchListsPairsAndOwnership() {
        DnaWindow *w = dnaWindow(templateText());
        // A 100-base selection cannot hold a 500-base product. Answering Yes to the question
        // widens the search to the whole template, which is confirmed by the region length of
        // 1500.
        w->setSelection({0, 100}); // too short for a 500 nt product: asked
        fake.answer = Answer::Yes;
        runWithDialog(w->actions().startPrimerSearch, [](PrimerParametersDialog &d) { d.startButton->click(); });
        QCOMPARE(fake.messages(), QStringList{"Confimation: Search entire sequence instead?"});
        QCOMPARE(listWindows(frame).size(), 1);
        QPointer<PrimerListWindow> list = listWindows(frame).first();
        // The list's sub-window opens at a fixed size, and the Cancel button must still fit inside
        // it.
        QCOMPARE(qobject_cast<QMdiSubWindow *>(list->parentWidget())->size(), QSize(636, 509));
        QVERIFY(list->cancelButton->geometry().bottom() < list->height()); // nothing pushed out of sight
        // the same rows as the command line's golden output
        QCOMPARE(list->forwardList->topLevelItemCount(), 9);
        QCOMPARE(list->reverseList->topLevelItemCount(), 7);
        QTreeWidgetItem *first = list->forwardList->topLevelItem(0);
        QCOMPARE(first->text(1), QString("CTAGCCAAGTTCAACGGCAGCT"));
        QCOMPARE(first->text(4), QString("->  164"));
        QCOMPARE(first->text(6), QString("-28.17"));
        QCOMPARE(PrimerDesign::of(*w).search.regionLength, 1500LL);

        // Guarded pointers let the end of the test see these lists destroyed when their DNA window
        // closes.
        QPointer<PrimerPairListWindow> best = list->showBestPairs();
        QCOMPARE(best->pairList->count(), 1);
        // In the row items, index 9 is the Tm difference and index 10 is the product length.
        const auto items = best->rowItems(0, 0, 0);
        QCOMPARE(QString::fromStdString(items[9].text), QString("2"));   // Tm difference
        QCOMPARE(QString::fromStdString(items[10].text), QString("546")); // product
        QPointer<PrimerPairListWindow> all = list->showAllPairs();
        QCOMPARE(all->pairList->count(), 18);
        QCOMPARE(best->pairList->count(), 1); // each pair list keeps its own pairs
        // The menu's pair items run the same rules as the buttons.
        for (const auto &[caption, count] : {std::pair{QStringLiteral("检查所有可能的碱基对..."), 18},
                                             std::pair{QStringLiteral("选择最佳碱基对..."), 1}}) {
            QAction *item = nullptr;
            for (QAction *menu : list->menuBar->actions())
                for (QAction *a : menu->menu()->actions())
                    if (a->text() == caption)
                        item = a;
            QVERIFY2(item && item->isEnabled(), qPrintable(caption));
            const auto before = frame->findChildren<PrimerPairListWindow *>().size();
            item->trigger();
            const auto pairLists = frame->findChildren<PrimerPairListWindow *>();
            QCOMPARE(pairLists.size(), before + 1);
            QCOMPARE(pairLists.last()->pairList->count(), count);
        }
        best->grab();                         // draws the rows without trouble
        // Whole rows: the header keeps one line, no horizontal bar takes their height.
        QCOMPARE(all->pairHeader->height(), all->pairHeader->sizeHint().height());
        QVERIFY(!all->pairList->horizontalScrollBar()->isVisible());
        // The viewport must show at least six whole rows.
        QVERIFY2(all->pairList->viewport()->height() >= 6 * basepad::primers::kPairRowHeight,
                 qPrintable(QString::number(all->pairList->viewport()->height())));

        // closing the list resets the owner's counters; closing the owner closes its lists
        QCOMPARE(PrimerDesign::of(*w).search.forwardCounter, 9);
        runWithDialog(w->actions().startPrimerSearch, [](PrimerParametersDialog &d) { d.startButton->click(); });
        QCOMPARE(listWindows(frame).size(), 2);
        QCOMPARE(listWindows(frame).last()->forwardList->topLevelItem(0)->text(0), QString("10"));
        listWindows(frame).last()->cancelButton->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(PrimerDesign::of(*w).search.forwardCounter, 0);
        QVERIFY(list);

        // Closing the DNA window takes its list and both pair lists with it. QTRY allows for
        // deletion that is deferred to the event loop.
        w->close();
        QTRY_VERIFY(!list);
        QTRY_VERIFY(!best);
        QTRY_VERIFY(!all);
    }

    // The evaluation window is a child of its DNA window, opened below the frame's menu bar. Its
    // white background is checked in the palette and in a rendered pixel three pixels in from the
    // right edge.
    void evaluationWindow() {
        DnaWindow *w = dnaWindow("ACGT");
        w->actions().evaluatePrimer->trigger();
        auto forms = w->findChildren<PrimerEvaluationWindow *>();
        QCOMPARE(forms.size(), 1);
        PrimerEvaluationWindow *f = forms.first();
        // Over its DNA window, below the frame's menu bar, on white.
        QVERIFY(f->frameGeometry().top() >= w->mapToGlobal(QPoint(0, 0)).y());
        QVERIFY(f->frameGeometry().top() > frame->menuBar()->mapToGlobal(QPoint(0, frame->menuBar()->height())).y());
        QVERIFY(f->autoFillBackground());
        QCOMPARE(f->palette().color(f->backgroundRole()), QColor(Qt::white));
        QCOMPARE(f->grab().toImage().pixelColor(f->width() - 3, f->height() / 2), QColor(Qt::white));
        f->primerEdit->setText("ACGT");
        f->evaluateButton->click();
        // Four bases is too short for a primer: an error is shown and no values are filled in.
        QCOMPARE(fake.messages(), QStringList{"Error: This is not a oligo primer!"});
        QCOMPARE(f->dG37Value->text(), QString());

        f->primerEdit->setText("ATGGCTAGCTAGGATCCGTA");
        f->evaluateButton->click();
        const QStringList shown = {f->dG37Value->text(),  f->dHValue->text(), f->dSValue->text(), f->tmPcrValue->text(),
                                   f->tmProbeValue->text(), f->endStabilityValue->text(), f->dimerValue->text(), f->hairpinValue->text(),
                                   f->gcValue->text(), f->lengthValue->text()};
        QCOMPARE(shown, (QStringList{"-23.37", "-140.1", "-376.8", "48", "48", "High", "8", "2", "50", "20"}));

        // A short primer after it: the message, and no results left from the primer before.
        f->primerEdit->setText("ACG");
        f->evaluateButton->click();
        for (QLabel *l : {f->dG37Value, f->dHValue, f->dSValue, f->tmPcrValue, f->tmProbeValue, f->endStabilityValue,
                          f->dimerValue, f->hairpinValue, f->gcValue, f->lengthValue})
            QVERIFY2(l->text().isEmpty(), qPrintable(l->text()));
    }

    // On a 2,000,000-base bar, 500 bases is 0.025% of the width, less than a pixel at any usual
    // window size. shownRowItems moves the reverse primer's number right by at least the width of
    // "1000000", so the two numbers do not overlap. The forward number stays where rowItems puts
    // it.
    void pairListOnALongRegionKeepsItsNumbersApart() {
        // Two primers 500 bases apart on 2 Mb sit at the same point of the bar.
        basepad::primers::PrimerRow f, r;
        f.number = r.number = 1;
        f.primer = r.primer = "ACGTACGTACGTACGTACGT";
        f.from = 1000000;
        r.from = 1000500;
        f.to = f.from + 20;
        r.to = r.from + 20;
        f.length = r.length = 20;
        // One forward row, one reverse row and the pair (0, 0), on a region 2,000,000 bases long.
        PrimerPairListWindow list({f}, {r}, {{0, 0}}, 1, 2000000);
        const QFontMetrics metrics(list.pairList->font());
        const auto items = list.shownRowItems(0, 0, 0, metrics);
        QCOMPARE(QString::fromStdString(items[4].text), QStringLiteral("2000000")); // the last base
        QCOMPARE(QString::fromStdString(items[5].text), QStringLiteral("1000000"));
        QCOMPARE(QString::fromStdString(items[6].text), QStringLiteral("1000500"));
        QVERIFY(items[6].x >= items[5].x + metrics.horizontalAdvance(QStringLiteral("1000000")));
        // Far apart, the numbers stay where the markers are.
        QCOMPARE(items[5].x, list.rowItems(0, 0, 0)[5].x);
        // The column of the Tm difference says so.
        QCOMPARE(list.pairHeader->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("ΔTm"));
    }

    // The seed 5 makes the 200,000 random bases the same on every run. The core search with
    // default parameters gives the expected rows and counters, and the window's worker must match
    // them.
    void longSearchRunsOffTheInterfaceThreadAndCancels() {
        // 200 kb: searched by a worker behind a progress box; the rows equal the core's own search.
        std::mt19937 gen(5);
        std::string text;
        for (int i = 0; i < 200000; ++i)
            text += "ACGT"[gen() % 4];
        basepad::primers::PrimerSearchState expectedState;
        const auto expected =
            basepad::primers::runPrimerSearch(text, {}, basepad::primers::PrimerParameters{}, expectedState, nullptr);
        DnaWindow *w = dnaWindow(text);
        runWithDialog(w->actions().startPrimerSearch, [](PrimerParametersDialog &d) { d.startButton->click(); });
        PrimerListWindow *list = listWindows(frame).last();
        // Right after Start, the progress box named primerSearchProgress and the override cursor
        // show that the search has not finished yet. The wait then allows up to a minute for it to
        // end.
        QVERIFY(w->findChild<QProgressDialog *>(QStringLiteral("primerSearchProgress")));
        QVERIFY(QApplication::overrideCursor());
        QTRY_VERIFY_WITH_TIMEOUT(!w->findChild<QProgressDialog *>(QStringLiteral("primerSearchProgress")), 60000);
        QCOMPARE(list->forwardList->topLevelItemCount(), static_cast<int>(expected.forward.size()));
        QCOMPARE(list->reverseList->topLevelItemCount(), static_cast<int>(expected.reverse.size()));
        QCOMPARE(PrimerDesign::of(*w).search.forwardCounter, expectedState.forwardCounter);
        QVERIFY(!QApplication::overrideCursor());

        // Cancelled at once: no rows, the counters as they were.
        const int counter = PrimerDesign::of(*w).search.forwardCounter;
        runWithDialog(w->actions().startPrimerSearch, [](PrimerParametersDialog &d) { d.startButton->click(); });
        PrimerListWindow *second = listWindows(frame).last();
        auto *progress = w->findChild<QProgressDialog *>(QStringLiteral("primerSearchProgress"));
        QVERIFY(progress);
        // The progress box's first push button is taken as its Cancel button. A cancelled search
        // adds no rows and leaves the forward counter as it was.
        progress->findChild<QPushButton *>()->click(); // "Cancel"
        QTRY_VERIFY_WITH_TIMEOUT(!w->findChild<QProgressDialog *>(QStringLiteral("primerSearchProgress")), 60000);
        QCOMPARE(second->forwardList->topLevelItemCount(), 0);
        QCOMPARE(PrimerDesign::of(*w).search.forwardCounter, counter);

        // A list closed mid-search stops its worker; nothing is left overriding the cursor.
        runWithDialog(w->actions().startPrimerSearch, [](PrimerParametersDialog &d) { d.startButton->click(); });
        // Deleting the list while its worker runs must also remove the progress box and restore
        // the cursor.
        delete listWindows(frame).last();
        QTRY_VERIFY_WITH_TIMEOUT(!w->findChild<QProgressDialog *>(QStringLiteral("primerSearchProgress")), 60000);
        QVERIFY(!QApplication::overrideCursor());
        w->setModified(false);
        w->close();
    }
};

QTEST_MAIN(TestPrimers)
#include "tst_primers.moc"
