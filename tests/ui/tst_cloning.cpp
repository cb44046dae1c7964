#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/restriction/Iupac.h"
#include "core/util/Ascii.h"
#include "ui/app/MainWindow.h"
#include "ui/cloning/CloningCommands.h"
#include "ui/cloning/CloningDialog.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FeatureListView.h"
#include "ui/restriction/CutSitesView.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using namespace basepad::ui::testing;

namespace {

// Joins the fixture directory given by the BASEPAD_FIXTURES macro, its cloning subfolder and the
// file name.
QString fixture(const char *name) { return QStringLiteral(BASEPAD_FIXTURES "/cloning/") + QString::fromLatin1(name); }

// Returns the last CloningDialog that findChildren lists under the frame, which the tests take as
// the one just opened, or nullptr when there is none.
CloningDialog *lastCloningDialog(const MainWindow *frame) {
    const auto dialogs = frame->findChildren<CloningDialog *>();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
}

} // namespace

class TestCloning : public QObject {
    Q_OBJECT
    RecordingDialogs fake;
    MainWindow *frame = nullptr;

private slots:
    // Runs once for the whole class, so every test shares this frame. Answering No to every
    // question lets windows left modified close without writing files.
    void initTestCase() {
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

    // "克隆 > 酶切连接...": the window's record as the vector, an insert from a file, the product
    // listed and opened with its features in a new DNA window.
    void restrictionCloningFromTheMenu() {
        DnaWindow *vector = frame->newDnaWindow();
        QVERIFY(vector->readFile(fixture("vector.gb")));
        QVERIFY(vector->actions().cloningRestriction->isEnabled());
        triggerAction(vector->actions().cloningRestriction);
        CloningDialog *dialog = lastCloningDialog(frame);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("酶切连接"));
        // The window that opened the dialog gives the one part already listed: its record as the
        // vector.
        QCOMPARE(dialog->partList->count(), 1);
        QVERIFY(dialog->openWindows->count() >= 1);
        QVERIFY(dialog->addFilePart(fixture("insert_bglii.gb")));
        dialog->vectorEnzymes->setText(QStringLiteral("EcoRI,BamHI"));
        // The lowercase "ecori" is accepted like "EcoRI", so names match without regard to case.
        dialog->insertEnzymes->setText(QStringLiteral("ecori,BglII"));
        dialog->run();
        QCOMPARE(dialog->productList->topLevelItemCount(), 1);
        const QTreeWidgetItem *row = dialog->productList->topLevelItem(0);
        // Column 1 holds the product length, column 2 its topology and column 4 the note on each
        // joined pair of sites.
        QCOMPARE(row->text(1), QStringLiteral("3076"));
        QCOMPARE(row->text(2), QStringLiteral("circular"));
        QCOMPARE(row->text(4), QStringLiteral("EcoRI regenerated, BamHI/BglII lost"));
        QCOMPARE(row->text(5).size(), 40);

        // The product opens as a new window that starts modified and carries the record's
        // features.
        DnaWindow *product = dialog->openProduct(0);
        QVERIFY(product);
        QVERIFY(product != vector);
        QCOMPARE(product->text().size(), std::size_t(3076));
        QVERIFY(product->isCircular());
        QCOMPARE(product->featureList()->features().size(), std::size_t(5));
        QVERIFY(product->isModified());

        // A refusal shows in the message line, and no product is listed.
        dialog->insertEnzymes->setText(QStringLiteral("EcoRI,PstI"));
        dialog->run();
        QCOMPARE(dialog->productList->topLevelItemCount(), 0);
        dialog->insertEnzymes->setText(QStringLiteral("Nope"));
        dialog->run();
        QCOMPARE(dialog->message->text(), QStringLiteral("未知的酶: Nope"));
        dialog->close();
    }

    // The forward primer is bases 41..60 and the reverse primer is the reverse complement of bases
    // 681..700 (1-based). The product therefore spans 41..700, which is 700 − 41 + 1 = 660 bp.
    void pcrAndAssemblyDialogs() {
        DnaWindow *insert = frame->newDnaWindow();
        QVERIFY(insert->readFile(fixture("insert.gb")));
        const std::string seq = basepad::asciiUpper(insert->text());
        const QString forward = QString::fromStdString(seq.substr(40, 20));
        const QString reverse = QString::fromStdString(basepad::iupacReverseComplement(seq.substr(680, 20)));
        CloningDialog *pcr = openPcrDialog(*insert, forward, reverse);
        QCOMPARE(pcr->productList->topLevelItemCount(), 1);
        QCOMPARE(pcr->productList->topLevelItem(0)->text(1), QStringLiteral("660"));
        QCOMPARE(pcr->productList->topLevelItem(0)->text(2), QStringLiteral("linear"));
        QCOMPARE(pcr->productList->topLevelItem(0)->text(3), QStringLiteral("41..700"));
        pcr->close();

        triggerAction(insert->actions().cloningAssembly);
        CloningDialog *assembly = lastCloningDialog(frame);
        // The assembly command opens a dialog of its own rather than reusing the closed PCR
        // dialog.
        QVERIFY(assembly && assembly != pcr);
        // Start over with the Golden Gate parts only.
        for (QPushButton *b : assembly->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("清除"))
                b->click();
        // The parts are numbered in the order they are added: backbone 1, gg_part2_rev 2, gg_part1
        // 3. Column 3 of the product lists them in that numbering.
        for (const char *part : {"gg_backbone.fa", "gg_part2_rev.fa", "gg_part1.fa"})
            QVERIFY(assembly->addFilePart(fixture(part)));
        assembly->method->setCurrentText(QStringLiteral("golden-gate"));
        assembly->run();
        QCOMPARE(assembly->productList->topLevelItemCount(), 1);
        QCOMPARE(assembly->productList->topLevelItem(0)->text(3), QStringLiteral("1,3,2r"));
        assembly->close();
    }

    // The restriction window's second tab searches any named set; the digest follows it.
    void cutSitesViewTakesAnEnzymeSet() {
        DnaWindow *source = frame->newDnaWindow();
        QVERIFY(source->readFile(fixture("vector.gb")));
        // A view built on its own, apart from any map window, holding the vector's sequence as a
        // circular one.
        CutSitesView view;
        view.setCircular(true);
        view.setSequence(source->text());
        QCOMPARE(view.enzymeSetBox->currentText(), QStringLiteral("basic"));
        // The default set is searched first and lists its own spelling of the enzyme name.
        QVERIFY(!view.siteList->findItems(QStringLiteral("EcoR I"), Qt::MatchExactly, 0).isEmpty());
        view.enzymeSetBox->setCurrentText(QStringLiteral("commercial"));
        QVERIFY(view.siteList->findItems(QStringLiteral("EcoR I"), Qt::MatchExactly, 0).isEmpty());
        const auto bam = view.siteList->findItems(QStringLiteral("BamHI"), Qt::MatchExactly, 0);
        QCOMPARE(bam.size(), 1);
        QCOMPARE(bam[0]->text(4), QStringLiteral("432 dam"));
        // Only the digest list entries named EcoRI and BamHI are checked. The two cuts in the
        // circular 2400 bp vector leave two fragments, 30 and 2370 bp.
        for (int i = 0; i < view.digestEnzymes->count(); ++i) {
            QListWidgetItem *item = view.digestEnzymes->item(i);
            if (item->text() == QStringLiteral("EcoRI") || item->text() == QStringLiteral("BamHI"))
                item->setCheckState(Qt::Checked);
        }
        QCOMPARE(view.fragments(), (std::vector<std::size_t>{30, 2370}));
        // A new search of the basic table (as the map window makes) keeps the chosen set.
        view.showFound(CutSitesView::find(source->text(), true));
        QVERIFY(view.siteList->findItems(QStringLiteral("EcoR I"), Qt::MatchExactly, 0).isEmpty());
    }
};

QTEST_MAIN(TestCloning)
#include "tst_cloning.moc"
