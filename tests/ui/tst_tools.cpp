/*
 * Tests the sequence tools reached from DNA and protein windows: reversing and translating into
 * new windows, the find dialog, vector removal, dialog layout, and printing to PDF. One MainWindow
 * frame and one RecordingDialogs provider are made for the whole case and shared by every test, so
 * windows opened earlier stay in the frame for later tests. Between tests only the shown messages
 * are cleared. Modal dialogs are answered by a zero-delay timer queued before the command that
 * opens them. Printed PDFs are read back through pdftotext when it is found on the path.
 */
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ui/app/MainWindow.h"
#include "ui/common/Printing.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/tools/VectorRemovalDialog.h"
#include "ui/documents/FindDialog.h"
#include "ui/documents/SelectRangeDialog.h"
#include "ui/restriction/AddTranslationDialog.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {


// Returns the FindDialog last in the frame's child order, or null when there is none.
FindDialog *lastFindDialog(const MainWindow *frame) {
    const auto dialogs = frame->findChildren<FindDialog *>();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

QString selectionOf(const DnaWindow *w) {
    const auto s = w->selection();
    // Formats the selection as a 1-based inclusive range. A 0-based start 2 with length 3 gives
    // "3-5"; an empty selection at 0 gives "1-0".
    return QStringLiteral("%1-%2").arg(s.start + 1).arg(s.start + s.length);
}

// Answers the next vector removal dialog: fills the entries and presses OK, or closes it.
void answerVectorDialog(QString left, QString right, bool ok, QStringList *offered) {
    // offered is written without a check, so callers always pass a list. OK is found by its object
    // name, and reject() stands in for the close box.
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<VectorRemovalDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        *offered = {dialog->leftEdit->text(), dialog->rightEdit->text()};
        dialog->leftEdit->setText(left);
        dialog->rightEdit->setText(right);
        if (ok)
            dialog->findChild<QPushButton *>(QStringLiteral("OK"))->click();
        else
            dialog->reject();
    });
}

} // namespace

class TestTools : public QObject {
    Q_OBJECT
    RecordingDialogs fake;
    // Set in initTestCase and shared by every test until cleanupTestCase deletes it.
    MainWindow *frame = nullptr;

    DnaWindow *dnaWindow(const std::string &text) {
        // The new window becomes the frame's current DNA window, so commands triggered on it open
        // their results after it.
        DnaWindow *w = frame->newDnaWindow();
        w->setText(text);
        return w;
    }

private slots:
    void initTestCase() {
        // Answering No to every save prompt lets tests close modified windows without writing
        // files.
        fake.answer = Answer::No; // never save on close
        setDialogs(&fake);
        frame = new MainWindow;
        frame->show();
    }
    void cleanupTestCase() {
        frame->mdiArea()->closeAllSubWindows();
        delete frame;
        setDialogs(nullptr);
    }
    // Only shown messages are cleared; print and save settings on the fake persist unless a test
    // resets them.
    void init() { fake.shown.clear(); }

    void reverseCommandsOpenModifiedResultWindows() {
        // "AACGTn" reversed, not complemented, gives "nTGCAA". The result opens in a new, modified
        // window that becomes current.
        DnaWindow *src = dnaWindow("AACGTn");
        triggerAction(src->actions().reverse);
        DnaWindow *r = frame->currentDnaWindow();
        QVERIFY(r != src);
        QCOMPARE(r->text(), std::string("nTGCAA"));
        QCOMPARE(r->header(), QStringLiteral("Reverse Sequence"));
        QCOMPARE(r->windowTitle(), QStringLiteral("DNA->Untitled"));
        QVERIFY(r->isModified());

        // With ACG selected only that part is used: its reverse complement is CGT.
        src->setSelection({1, 3}); // ACG
        triggerAction(src->actions().reverseComplement);
        QCOMPARE(frame->currentDnaWindow()->text(), std::string("CGT"));
        QCOMPARE(frame->currentDnaWindow()->header(), QStringLiteral("Reverse Complement Sequence"));
        QCOMPARE(src->text(), std::string("AACGTn")); // the source is not changed

        DnaWindow *empty = dnaWindow("");
        // Even an empty sequence yields a new, empty and modified result window.
        triggerAction(empty->actions().reverseComplement);
        QVERIFY(frame->currentDnaWindow() != empty);
        QCOMPARE(frame->currentDnaWindow()->text(), std::string());
        QVERIFY(frame->currentDnaWindow()->isModified());
    }

    void translationsOpenProteinWindowsInFrameOrder() {
        // Bases 4 to 9 are ATGAAA; translating three frames opens three protein windows, the last
        // being frame 3.
        DnaWindow *src = dnaWindow("CCCATGAAAGGG");
        const auto before = frame->findChildren<ProteinWindow *>().size();
        src->setSelection({3, 6}); // bases 4 to 9
        triggerAction(src->actions().translateThreeFrames);
        const auto proteins = frame->findChildren<ProteinWindow *>();
        QCOMPARE(proteins.size(), before + 3);
        ProteinWindow *last = frame->currentProteinWindow();
        QCOMPARE(last->text(), std::string("ER"));
        QCOMPARE(last->header(), QStringLiteral("Translation of Untitled 4->9 Frame3"));
        QCOMPARE(last->windowTitle(), QStringLiteral("Protein->Untitled"));
        QVERIFY(last->isModified());

        // An empty selection translates the whole sequence: CCC ATG AAA GGG gives PMKG, and the
        // header then carries no range.
        src->setSelection({0, 0});
        triggerAction(src->actions().translateOneFrame);
        QCOMPARE(frame->currentProteinWindow()->text(), std::string("PMKG"));
        QCOMPARE(frame->currentProteinWindow()->header(), QStringLiteral("Translation of Untitled "));
    }

    void findDialogActsOnTheWindowItWasOpenedFrom() {
        DnaWindow *older = dnaWindow("ttgaattgaa");
        triggerAction(older->actions().find);
        FindDialog *d = lastFindDialog(frame);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("查找 DNA 序列"));
        // The dialog is non-modal, stays on top, has a fixed position and size, and opens with an
        // empty entry.
        QCOMPARE(d->pos(), QPoint(418, 43));
        QCOMPARE(d->size(), QSize(382, 175));
        QVERIFY(!d->isModal());
        QVERIFY(d->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(d->entryEdit->text().isEmpty());
        DnaWindow *newer = dnaWindow("CATGAAATAGGgaa");
        QCOMPARE(frame->currentDnaWindow(), newer);
        // The dialog stays bound to the older window although the newer one is current. "gaa" is
        // found at 3-5, then at 8-10, and then no further match is reported.
        QTest::keyClicks(d->entryEdit, QStringLiteral("gaa"));
        QTest::keyClick(d->entryEdit, Qt::Key_Return); // "查找"
        QCOMPARE(selectionOf(older), QStringLiteral("3-5"));
        QCOMPARE(newer->selection().length, 0u); // the newest window is not searched
        QTest::keyClick(d->entryEdit, Qt::Key_Return); // after a hit Enter is "继续查找"
        QCOMPARE(selectionOf(older), QStringLiteral("8-10"));
        QVERIFY(fake.messages().isEmpty());
        QTest::keyClick(d->entryEdit, Qt::Key_Return);
        QCOMPARE(fake.messages(), QStringList{"Serach results...: No more match found!"});
        // A pattern typed anew starts from the beginning again.
        QTest::keyClick(d->entryEdit, Qt::Key_Backspace);
        // Backspace leaves "ga", a new pattern, so the search restarts and finds bases 3 to 4.
        QTest::keyClick(d->entryEdit, Qt::Key_Return);
        QCOMPARE(selectionOf(older), QStringLiteral("3-4"));

        // The ORF command opens its own dialog with the ORF entry, on its own window.
        triggerAction(newer->actions().findOrf);
        FindDialog *orf = lastFindDialog(frame);
        QVERIFY(orf != d);
        QCOMPARE(orf->entryEdit->text(), QStringLiteral("To find ORF???"));
        // In "CATGAAATAGGgaa" the ORF runs from ATG at base 2 through TAG at bases 8 to 10, giving
        // 2-10.
        orf->find();
        QCOMPARE(selectionOf(newer), QStringLiteral("2-10"));
        orf->findNext();
        QCOMPARE(fake.messages().last(), QStringLiteral("Serach results...: No more ORF found!"));
        d->entryEdit->clear();
        d->find();
        QCOMPARE(fake.messages().last(), QStringLiteral("Search results...: No match found!"));

        // A hidden result window is never searched: once the opener has closed, the dialog acts on
        // the visible DNA window that was active last.
        older->setSelection({0, 0});
        // Reversing "ttgaattgaa" gives "aagttaagtt". That result is then made active last and
        // hidden, and the older window closes with its deferred deletion flushed.
        triggerAction(older->actions().reverse); // aagttaagtt
        DnaWindow *result = frame->currentDnaWindow();
        QMdiSubWindow *resultSub = nullptr, *olderSub = nullptr, *newerSub = nullptr;
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList()) {
            if (sub->widget() == result)
                resultSub = sub;
            else if (sub->widget() == older)
                olderSub = sub;
            else if (sub->widget() == newer)
                newerSub = sub;
        }
        frame->mdiArea()->setActiveSubWindow(newerSub);
        frame->mdiArea()->setActiveSubWindow(resultSub);
        resultSub->hide();
        older->setModified(false);
        olderSub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        d->entryEdit->setText(QStringLiteral("aag"));
        d->find();
        // The hidden result holds "aag" but is skipped. The dialog turns to the newer window,
        // which lacks "aag" and has "gaa" at bases 4 to 6.
        QCOMPARE(d->searchedWindow(), newer);
        QCOMPARE(result->selection().length, 0u);
        QCOMPARE(fake.messages().last(), QStringLiteral("Search results...: No match found!"));
        d->entryEdit->setText(QStringLiteral("gaa"));
        d->find();
        QCOMPARE(selectionOf(newer), QStringLiteral("4-6"));

        // With the newest closed as well, Find keeps working on what is left, until nothing is.
        newer->setModified(false);
        // With the result shown again and the only DNA window left, the ORF dialog plain-searches
        // it: "gtt" first occurs at bases 3 to 5.
        newerSub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resultSub->show();
        orf->entryEdit->setText(QStringLiteral("gtt"));
        orf->find();
        QCOMPARE(selectionOf(result), QStringLiteral("3-5"));
        result->setModified(false);
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            if (qobject_cast<DnaWindow *>(sub->widget()))
                sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Once every DNA window is closed, Find only reports that none is open.
        d->find();
        QCOMPARE(fake.messages().last(), QStringLiteral("Search results...: No DNA window is open."));
        d->close();
        orf->close();
    }

    void vectorRemovalRemembersConfirmedSites() {
        // Clearing the remembered sites keeps earlier tests from changing what the dialog offers.
        frame->vectorSites() = {};
        DnaWindow *w = dnaWindow("ttGAATTCatgcccAAGCTTgg");
        w->setModified(false);
        QStringList offered;
        answerVectorDialog("GAATTC", "", false, &offered); // closed with the close box
        // The close box with nothing remembered offers empty fields and leaves the text and the
        // modified flag unchanged.
        triggerAction(w->actions().removeVector);
        QCOMPARE(offered, (QStringList{"", ""}));
        QCOMPARE(w->text(), std::string("ttGAATTCatgcccAAGCTTgg")); // empty sites cut nothing
        QVERIFY(!w->isModified());

        answerVectorDialog("gaattc", "AAGCTT", true, &offered);
        // The typed sites are matched regardless of case, and only the bases between the two sites
        // remain: "atgccc".
        triggerAction(w->actions().removeVector);
        QCOMPARE(w->text(), std::string("atgccc"));
        QVERIFY(w->isModified());

        DnaWindow *other = dnaWindow("xxGAATTCinsertAAGCTT");
        answerVectorDialog("x", "y", false, &offered);
        // The next window is offered the sites confirmed earlier, and although the dialog is
        // closed with "x" and "y" typed, it is cut with those remembered sites.
        triggerAction(other->actions().removeVector);
        QCOMPARE(offered, (QStringList{"gaattc", "AAGCTT"})); // remembered across windows
        QCOMPARE(other->text(), std::string("insert"));       // cut with the remembered sites
    }

    void fixedDialogsShowTheirWholePrompts() {
        // The vector hint ends "all 5'->3' please)": no prompt or caption is cut off in its place.
        VectorRemovalDialog vector;
        SelectRangeDialog range;
        AddTranslationDialog translation;
        for (QDialog *d : std::initializer_list<QDialog *>{&vector, &range, &translation}) {
            // Showing the dialog runs its layout, so label widths and positions are the real ones.
            d->show(); // laid out as the user sees it
            for (QLabel *l : d->findChildren<QLabel *>()) {
                QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
                QVERIFY2(d->rect().contains(l->geometry()), qPrintable(l->text()));
            }
            // the fields and the button stay inside too
            for (QWidget *w : d->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY(d->rect().contains(w->geometry()));
        }
        // Guards the check above against passing only because the dialog had no labels.
        QVERIFY(!vector.findChildren<QLabel *>().isEmpty());
    }

    void printsHeaderAndNumberedLinesToPdf() {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // The test is skipped rather than failed when the text extraction tool is missing.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("seq.pdf"));
        const auto textOf = [&](const QString &file) {
            QProcess p;
            // With -layout the extracted text keeps column spacing, and "-" sends it to standard
            // output; the wait is capped at 20 s.
            p.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
            p.waitForFinished(20000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        std::string text;
        // 2701 bases of repeating ACGT print as 60-base lines numbered at their ends. The first
        // page ends at 2700, and the second holds only base 2701, an A since 2700 % 4 is 0.
        for (int i = 0; i < 2701; ++i)
            text += "ACGT"[i % 4];
        DnaWindow *w = dnaWindow(text);
        fake.printAnswer = true;
        // printFile is the path the fake setup dialog returns, and the print then writes there.
        fake.printFile = pdf;
        triggerAction(w->actions().printSetup);
        triggerAction(w->actions().print);
        QVERIFY(fake.messages().isEmpty());
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("已打印到 ") + QDir::toNativeSeparators(pdf));
        const QString out = textOf(pdf);
        // Blanks are compared loosely: the text extraction spaces the columns by their position.
        QStringList pages = out.split(QLatin1Char('\f'));
        for (QString &page : pages)
            page = page.simplified();
        QVERIFY2(pages.size() >= 2, qPrintable(out.left(400)));
        const QString line1 = QStringLiteral("ACGTACGTAC GTACGTACGT ACGTACGTAC GTACGTACGT ACGTACGTAC GTACGTACGT 60");
        QVERIFY2(pages[0].startsWith(QStringLiteral("Printed by Basepad, Date: ")), qPrintable(pages[0].left(200)));
        const auto first = pages[0].indexOf(QStringLiteral(", DNA->Untitled ") + line1 + QLatin1Char(' '));
        QVERIFY2(first > 0, qPrintable(pages[0].left(200)));
        QVERIFY(pages[0].indexOf(QStringLiteral(" 120 ")) > first);
        QVERIFY(pages[0].endsWith(QStringLiteral(" 2700")));
        QCOMPARE(pages[1], QStringLiteral("A 2701"));

        // The protein window prints its own title, without "Date: ", on the same setup; the
        // first print is kept and the second goes to a fresh name beside it.
        ProteinWindow *pw = frame->newProteinWindow();
        // The first PDF already exists, so this print goes to seq-2.pdf beside it and leaves the
        // first file unchanged.
        pw->setText("MKV");
        triggerAction(pw->actions().print);
        const QString second = dir.filePath(QStringLiteral("seq-2.pdf"));
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("已打印到 ") + QDir::toNativeSeparators(second));
        QVERIFY(textOf(pdf).contains(QStringLiteral("DNA->Untitled")));
        const QString pout = textOf(second).simplified();
        QVERIFY2(pout.contains(QStringLiteral("Printed by Basepad, ")), qPrintable(pout));
        QVERIFY(!pout.contains(QStringLiteral("Date: ")));
        QVERIFY(pout.contains(QStringLiteral(", Protein->Untitled")));
        QVERIFY(pout.contains(QStringLiteral("MKV 3")));

        // The setup shows the chosen file again; confirming it lets the next print replace it (the
        // dialog asked), once.
        fake.printFile.clear();
        // With no file scripted, the setup shows the last chosen file. Confirming it lets exactly
        // one print overwrite it, and the following print moves on to seq-3.pdf.
        triggerAction(pw->actions().printSetup);
        QCOMPARE(fake.setupShowed.last(), pdf);
        triggerAction(pw->actions().print);
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("已打印到 ") + QDir::toNativeSeparators(pdf));
        QVERIFY(textOf(pdf).simplified().contains(QStringLiteral("MKV 3")));
        triggerAction(w->actions().print);
        QCOMPARE(frame->statusBar()->currentMessage(),
                 QStringLiteral("已打印到 ") + QDir::toNativeSeparators(dir.filePath(QStringLiteral("seq-3.pdf"))));
        // The fake is shared by the whole case, so its print answer is reset for later tests.
        fake.printAnswer = false;
    }

    void printingToAFolderChoosesAFreshFileInIt() {
        // The setup dialog offers a folder until a name is typed; printing then still works.
        QTemporaryDir dir;
        // A file already occupies the default name, so printing into the folder must choose a new
        // name and leave this file's bytes as they were.
        QFile existing(dir.filePath(QStringLiteral("Basepad.pdf")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("mine");
        existing.close();
        fake.printAnswer = true;
        // A trailing slash makes the scripted answer a folder instead of a file.
        fake.printFile = dir.path() + QLatin1Char('/');
        DnaWindow *w = dnaWindow("ACGT");
        triggerAction(w->actions().printSetup);
        triggerAction(w->actions().print);
        QVERIFY(fake.messages().isEmpty());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Basepad-2.pdf"))).size() > 0);
        QFile again(existing.fileName());
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("mine"));
        fake.printAnswer = false;
        fake.printFile.clear();
    }
};

// QTEST_MAIN creates the application and runs the private slots; the moc include builds the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestTools)
#include "tst_tools.moc"
