#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <tuple>

#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"
#include "core/tools/FrameTranslation.h"
#include "core/tools/GeneticCodes.h"
#include "ui/app/MainWindow.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FeatureListView.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/RecordExport.h"
#include "ui/documents/RecordsChooser.h"
#include "ui/documents/SequenceEditor.h"
#include "ui/restriction/CutSitesView.h"
#include "ui/restriction/MapViewWindow.h"
#include "ui/restriction/RestrictionCommands.h"
#include "ui/restriction/RestrictionMapWindow.h"
#include "ui/tools/OrfFinderDialog.h"
#include "ui/tools/ToolCommands.h"

#include "support/RecordingDialogs.h"

using namespace basepad::ui;
using basepad::ui::testing::RecordingDialogs;

namespace {

// A 60 bp circular plasmid: EcoR I at 5, 40 and across the origin at 58, Fok I on the minus
// strand at 25 (its cut, 13 bases to the left, at 12).
const char kPlasmid[] = "TTCTGAATTCACTTCTAAGTCTTACATCCCAGTTACTCTGAATTCCTATTACGTTACGAA";

QByteArray plasmidGenBank() {
    QByteArray g = "LOCUS       pTiny                     60 bp    DNA     circular SYN 01-JAN-2026\n"
                   "DEFINITION  A small test plasmid.\n"
                   "FEATURES             Location/Qualifiers\n"
                   "     source          1..60\n"
                   "     gene            12..30\n"
                   "                     /gene=\"abc\"\n"
                   "     CDS             complement(join(33..38,45..50))\n"
                   "                     /product=\"xyz\"\n"
                   "ORIGIN\n        1 ";
    g += QByteArray(kPlasmid).toLower();
    g += "\n//\n";
    return g;
}

QStringList rowTexts(const QTreeWidget *list, int row) {
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c)
        texts << list->topLevelItem(row)->text(c);
    return texts;
}

QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }

} // namespace

class TestRecords : public QObject {
    Q_OBJECT
    RecordingDialogs *dialogs_ = nullptr;
    MainWindow *frame = nullptr;
    QTemporaryDir dir;

    QString file(const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private slots:
    void init() {
        dialogs_ = new RecordingDialogs;
        setDialogs(dialogs_);
        frame = new MainWindow;
        frame->show();
    }
    void cleanup() {
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList())
            if (auto *w = qobject_cast<SequenceWindow *>(sub->widget()))
                w->setModified(false);
        delete frame;
        setDialogs(nullptr);
        delete dialogs_;
    }

    void multiRecordFileOpensItsFirstRecordAndOffersTheOthers() {
        const QString path = file("two.fa", ">one first record\nACGT\nacgt\n>two second\nGGCC\n");
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(w->readFile(path));
        QCOMPARE(w->text(), std::string("ACGTacgt")); // the title is no part of the sequence
        QVERIFY(w->header().contains(QStringLiteral("one first record")));
        QVERIFY(w->actions().otherRecords->isEnabled());
        RecordsChooser chooser(*w);
        QCOMPARE(chooser.list->count(), 2);
        // Each record with its length and definition.
        QCOMPARE(chooser.list->item(0)->text(), QStringLiteral("1  one  8 bp  first record"));
        QCOMPARE(chooser.list->item(1)->text(), QStringLiteral("2  two  4 bp  second"));

        auto *second = qobject_cast<DnaWindow *>(w->openRecord(1));
        QVERIFY(second && second != w);
        QCOMPARE(second->text(), std::string("GGCC"));
        QCOMPARE(second->recordIndex(), std::size_t{1});
        QCOMPARE(w->text(), std::string("ACGTacgt"));
        // The first record's window is titled by its file; another record's also by number and name.
        QCOMPARE(w->windowTitle(), QStringLiteral("DNA->two.fa"));
        QCOMPARE(second->windowTitle(), QStringLiteral("DNA->two.fa [2: two]"));
        // The export proposes a name beside the file: the file's for its first record.
        dialogs_->savePath.clear();
        w->actions().exportGenBank->trigger();
        QCOMPARE(dialogs_->saveProposals.last(), dir.filePath(QStringLiteral("two.gb")));
        // Saved as a native file, the record is that file's only one.
        dialogs_->savePath = QDir(dir.path()).filePath(QStringLiteral("second.dna"));
        second->saveAs();
        QCOMPARE(second->windowTitle(), QStringLiteral("DNA->second.dna"));
        QVERIFY(!second->actions().otherRecords->isEnabled());

        // A file without records is one document, as before: nothing else is offered.
        DnaWindow *plain = frame->newDnaWindow();
        QVERIFY(plain->readFile(file("plain.txt", "acgtn\n")));
        QVERIFY(!plain->actions().otherRecords->isEnabled());
        QVERIFY(dialogs_->shown.isEmpty());
    }

    void proteinRecordsOpenInAProteinWindow() {
        // GenPept (LOCUS "aa") and an EMBL ID line with PRT: "打开..." in a DNA window opens a protein window.
        DnaWindow *w = frame->currentDnaWindow();
        const QByteArray genPept = "LOCUS       PEP1    12 aa    linear   SYN 01-DEC-2026\nORIGIN\n"
                                   "        1 mkvleflpqr st\n//\n";
        const QByteArray embl = "ID   PEP2   standard; PRT; 6 AA.\nSQ   Sequence 6 AA;\n     MKVLEF\n//\n";
        for (const auto &[name, bytes, residues] :
             {std::tuple{"pep.gp", genPept, "MKVLEFLPQRST"}, std::tuple{"pep.embl", embl, "MKVLEF"}}) {
            dialogs_->openPath = file(QString::fromLatin1(name), bytes);
            w->openFile();
            ProteinWindow *p = frame->currentProteinWindow();
            QVERIFY(p);
            QCOMPARE(p->text(), std::string(residues));
            QCOMPARE(p->fileName(), dialogs_->openPath);
            QVERIFY(w->text().empty()); // the DNA window is left as it was
            QVERIFY(dialogs_->shown.isEmpty());
        }

        // A FASTA record of protein letters asks first; No keeps it in the DNA window (its nucleotide
        // letters), Yes opens it in a protein window.
        const QString fasta = file("pep.fa", ">pep a protein\nMKVLAAGIWEFLPQRSTDHKNYCW\n");
        const int windows = int(frame->mdiArea()->subWindowList().size());
        dialogs_->openPath = fasta;
        dialogs_->answers = {Answer::No};
        w->openFile();
        QCOMPARE(dialogs_->texts(),
                 QStringList{QStringLiteral("This looks like a protein sequence. Open it in a protein window?")});
        QCOMPARE(dialogs_->shown.first().buttons, Buttons::YesNo);
        QCOMPARE(w->text(), std::string("MKVAAGWRSTDHKNYCW"));
        QCOMPARE(int(frame->mdiArea()->subWindowList().size()), windows);
        dialogs_->answers = {Answer::Yes};
        frame->openDnaFile(); // the frame's open asks the same
        QCOMPARE(frame->currentProteinWindow()->text(), std::string("MKVLAAGIWEFLPQRSTDHKNYCW"));
        QCOMPARE(dialogs_->shown.size(), 2);

        // A nucleotide FASTA with ambiguity letters asks nothing and keeps every letter.
        DnaWindow *dna = frame->newDnaWindow();
        dialogs_->openPath = file("amb.fa", ">amb\nACGTRYKMSWBDHVN\n");
        dna->openFile();
        QCOMPARE(dna->text(), std::string("ACGTRYKMSWBDHVN"));
        QCOMPARE(dialogs_->shown.size(), 2);
    }

    void fileWithNulOrReportWithoutSequenceIsRefused() {
        const QByteArray cases[] = {
            QByteArray("ACGT\0ACGT\n", 10),
            "LOCUS       empty 10 bp DNA linear\nFEATURES             Location/Qualifiers\n"
            "     gene            1..10\n//\n",
        };
        const QString messages[] = {QStringLiteral("Not a sequence file"), QStringLiteral("Record 1 has no sequence")};
        DnaWindow *w = frame->currentDnaWindow();
        for (int i = 0; i < 2; ++i) {
            const QByteArray &bytes = cases[i];
            dialogs_->shown.clear();
            QVERIFY(!w->readFile(file("bad.seq", bytes)));
            QCOMPARE(dialogs_->texts(), QStringList{messages[i]});
            QVERIFY(w->text().empty());
            QCOMPARE(w->fileName(), QStringLiteral("Untitled"));
        }
    }

    void featuresShowTheirSpansAndFollowEdits() {
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(w->readFile(file("ptiny.gb", plasmidGenBank())));
        QCOMPARE(w->text().size(), std::size_t{60});
        QVERIFY(w->isCircular());
        QVERIFY(label(w, "TopologyLabel").contains(QStringLiteral("环状")));

        FeatureListView *list = w->featureList();
        QVERIFY(list->isVisible());
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(rowTexts(list, 1), (QStringList{"gene", "12..30", "abc", ""}));
        QCOMPARE(rowTexts(list, 2), (QStringList{"CDS", "complement(join(33..38,45..50))", "xyz", ""}));
        QCOMPARE(w->editor()->cellBackgrounds.size(), std::size_t{3}); // gene and the CDS's two parts, not source

        // A click on a row selects the feature's span, first to last base.
        list->scrollToItem(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
        QCOMPARE(w->selection().start, std::size_t{11});
        QCOMPARE(w->selection().length, std::size_t{19});
        QCOMPARE(label(w, "FromLabel"), QStringLiteral("12"));
        QCOMPARE(label(w, "ToLabel"), QStringLiteral("30"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(2)).center());
        QCOMPARE(label(w, "FromLabel"), QStringLiteral("33"));
        QCOMPARE(label(w, "ToLabel"), QStringLiteral("50"));

        // An insertion before a feature moves it; a deletion inside one shortens it.
        w->setSelection({0, 0});
        w->replaceSelection("A");
        QCOMPARE(rowTexts(list, 1)[1], QStringLiteral("13..31"));
        w->setSelection({15, 2});
        w->replaceSelection({});
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(rowTexts(list, 0)[1], QStringLiteral("1..59"));
        QCOMPARE(rowTexts(list, 1)[1], QStringLiteral("13..29"));
        QCOMPARE(rowTexts(list, 2)[1], QStringLiteral("complement(join(32..37,44..49))"));
        // A change of case is no edit.
        w->actions().toUpperCase->trigger();
        QCOMPARE(list->topLevelItemCount(), 3);

        w->actions().circular->trigger();
        QVERIFY(!w->isCircular());
        QVERIFY(label(w, "TopologyLabel").contains(QStringLiteral("线性")));

        // Export writes what the window holds now: edited text, moved features, chosen topology.
        const QString out = dir.filePath("edited.gb");
        QVERIFY(exportRecord(*w, out, ExportFormat::GenBank));
        basepad::SequenceRecord back;
        QCOMPARE(basepad::readSequenceRecord(out.toStdString(), basepad::SeqKind::Dna, 0, back),
                 basepad::ReadStatus::Ok);
        QCOMPARE(back.name, std::string("pTiny"));
        QCOMPARE(back.description, std::string("A small test plasmid."));
        QCOMPARE(back.topology, basepad::Topology::Linear);
        QCOMPARE(QString::fromStdString(back.sequence).toUpper(), QString::fromStdString(w->text()));
        QCOMPARE(back.features.size(), std::size_t{3});
        QCOMPARE(back.features[2].location, std::string("complement(join(32..37,44..49))"));
    }

    void featureAcrossTheOriginIsOneShortFeature() {
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(w->readFile(QString::fromUtf8(BASEPAD_FIXTURES) + QStringLiteral("/records/origin.gb")));
        QVERIFY(w->isCircular());
        FeatureListView *list = w->featureList();
        QCOMPARE(rowTexts(list, 1), (QStringList{"misc_feature", "110..6", "ori-span", ""}));
        QCOMPARE(rowTexts(list, 4), (QStringList{"misc_feature", "50..250", "past the end", "location out of range"}));
        // Coloured from 110 through the origin to 6, not the 105 bases between.
        std::vector<std::pair<std::size_t, std::size_t>> coloured;
        for (const auto &b : w->editor()->cellBackgrounds)
            coloured.emplace_back(b.start, b.end);
        QVERIFY(std::find(coloured.begin(), coloured.end(), std::pair<std::size_t, std::size_t>{109, 120}) !=
                coloured.end());
        QVERIFY(std::find(coloured.begin(), coloured.end(), std::pair<std::size_t, std::size_t>{0, 6}) !=
                coloured.end());
        for (const auto &[start, end] : coloured)
            QVERIFY(end - start <= 21); // no span of the whole plasmid
        // A selection cannot wrap: the row selects the part before the origin.
        list->selectFeature(1);
        QCOMPARE(w->selection().start, std::size_t{109});
        QCOMPARE(w->selection().length, std::size_t{11});

        // Made linear, the reversed range is refused with a note, never read backwards.
        w->actions().circular->trigger();
        QCOMPARE(rowTexts(list, 1)[3], QStringLiteral("origin-spanning location on a linear sequence"));
        QCOMPARE(rowTexts(list, 2)[3], QStringLiteral("origin-spanning location on a linear sequence"));
        w->actions().circular->trigger();
        QCOMPARE(rowTexts(list, 1)[3], QString());

        // Export writes the join every reader agrees on.
        const QString out = dir.filePath("origin-export.gb");
        QVERIFY(exportRecord(*w, out, ExportFormat::GenBank));
        basepad::SequenceRecord back;
        QCOMPARE(basepad::readSequenceRecord(out.toStdString(), basepad::SeqKind::Dna, 0, back),
                 basepad::ReadStatus::Ok);
        QCOMPARE(back.features[1].location, std::string("join(110..120,1..6)"));
        QCOMPARE(back.features[2].location, std::string("complement(join(101..120,1..12))"));
    }

    void editsKeepFeaturesAndUndoGivesThemBack() {
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(w->readFile(QString::fromUtf8(BASEPAD_FIXTURES) + QStringLiteral("/records/origin.gb")));
        FeatureListView *list = w->featureList();
        auto table = [list] {
            QStringList rows;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows << rowTexts(list, i).join(QLatin1Char(' '));
            return rows;
        };
        const QStringList original = table();
        auto *status = w->findChild<QStatusBar *>();

        // Typing inside a feature lengthens it; source stays the whole record.
        w->setSelection({25, 0});
        QTest::keyClicks(w->editor(), QStringLiteral("gat"));
        QCOMPARE(rowTexts(list, 0)[1], QStringLiteral("1..123"));
        QCOMPARE(rowTexts(list, 3)[1], QStringLiteral("20..43"));
        QCOMPARE(rowTexts(list, 1)[1], QStringLiteral("113..6"));
        QCOMPARE(list->topLevelItemCount(), 5);
        QVERIFY(status->currentMessage().isEmpty());

        // A deletion over one end trims it; one over the whole feature removes it and says so.
        w->setSelection({15, 10});
        w->replaceSelection({});
        QCOMPARE(rowTexts(list, 3)[1], QStringLiteral("16..33"));
        w->setSelection({15, 18});
        w->replaceSelection({});
        QCOMPARE(list->topLevelItemCount(), 4);
        QCOMPARE(status->currentMessage(), QStringLiteral("Removed feature: gene abc"));
        // A deletion over the start of the feature across the origin trims that end.
        QCOMPARE(rowTexts(list, 1)[1], QStringLiteral("85..6"));
        w->setSelection({80, 10});
        w->replaceSelection({});
        QCOMPARE(rowTexts(list, 1)[1], QStringLiteral("81..6"));
        QCOMPARE(rowTexts(list, 2)[1], QStringLiteral("complement(76..12)"));

        // Undo brings back exactly what was there, step by step.
        for (int i = 0; i < 4; ++i)
            w->editor()->undo();
        QCOMPARE(w->text().size(), std::size_t{120});
        QCOMPARE(table(), original);
        // Redo makes the same edits again.
        for (int i = 0; i < 4; ++i)
            w->editor()->history()->redo();
        QCOMPARE(list->topLevelItemCount(), 4);
        QCOMPARE(rowTexts(list, 1)[1], QStringLiteral("81..6"));
    }

    void cutSitesTabListsBothStrandsAndDigests() {
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(w->readFile(file("ptiny.gb", plasmidGenBank())));
        RestrictionMapWindow *form = openRestrictionMap(*w);
        QCOMPARE(form->tabs->count(), 2);
        QCOMPARE(form->tabs->currentIndex(), 0); // the list and the map stay the default view
        CutSitesView *view = form->cutSites;
        QVERIFY(view->isCircular()); // from the window's topology

        QStringList rows;
        for (int i = 0; i < view->siteList->topLevelItemCount(); ++i)
            rows << rowTexts(view->siteList, i).join(QLatin1Char(' '));
        for (const char *expected :
             {"EcoR I GAATTC + 5 6", "EcoR I GAATTC + 40 41", "EcoR I GAATTC + 58 59", "Fok I GGATG - 25 12"})
            QVERIFY2(rows.contains(QString::fromLatin1(expected)), expected);
        const QString summary = view->summary->toPlainText();
        QVERIFY(summary.section(QStringLiteral("\n\n"), 0, 0).contains(QStringLiteral("Fok I")));
        QVERIFY(summary.section(QStringLiteral("\n\n"), 1, 1).contains(QStringLiteral("BamH I")));

        const auto eco = view->digestEnzymes->findItems(QStringLiteral("EcoR I"), Qt::MatchExactly);
        QCOMPARE(eco.size(), 1);
        eco.first()->setCheckState(Qt::Checked);
        QCOMPARE(view->fragments(), (std::vector<std::size_t>{35, 18, 7})); // the piece across the origin last
        view->setCircular(false); // the site across the origin goes, the tick stays
        QCOMPARE(view->fragments(), (std::vector<std::size_t>{5, 35, 20}));
        QCOMPARE(view->siteList->findItems(QStringLiteral("58"), Qt::MatchExactly, 3).size(), 0);
    }

    void orfFinderListsSixFramesAndSelects() {
        struct Case {
            const char *sequence;
            bool circular;
            QStringList rows;          // frame strand from to codons, by from
            std::size_t start, length; // the selection of the first row
        };
        const Case cases[] = {
            {"ccATGAAACCCTGAccTTACCCAAACATgg", false, {"+3 + 3 14 3", "-3 - 28 17 3"}, 2, 12},
            {"ACTAGCCCCCCCCCATGA", true, {"+3 + 15 5 2", "-3 - 16 2 4"}, 14, 4}, // across the origin
        };
        DnaWindow *w = frame->currentDnaWindow();
        for (const Case &c : cases) {
            w->setText(c.sequence);
            w->setCircular(c.circular);
            OrfFinderDialog *dialog = openOrfFinder(*w);
            QCOMPARE(dialog->circular->isChecked(), c.circular);
            dialog->minCodons->setValue(2);
            dialog->search();
            QStringList rows;
            for (int i = 0; i < dialog->list->topLevelItemCount(); ++i)
                rows << rowTexts(dialog->list, i).join(QLatin1Char(' '));
            QCOMPARE(rows, c.rows);
            dialog->list->setCurrentItem(dialog->list->topLevelItem(0));
            QCOMPARE(w->selection().start, c.start);
            QCOMPARE(w->selection().length, c.length);
            dialog->minusStrand->setChecked(false);
            dialog->search();
            QCOMPARE(dialog->list->topLevelItemCount(), 1);
            dialog->close();
        }
    }

    void orfFinderStartsAtTheTablesStartCodonsWhenAsked() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText("ccGTGAAACCCTAAcc");
        w->setCircular(false);
        OrfFinderDialog *dialog = openOrfFinder(*w);
        dialog->minCodons->setValue(2);
        dialog->minusStrand->setChecked(false);
        dialog->codeTable->setCurrentIndex(dialog->codeTable->findData(11));
        QCOMPARE(dialog->startCodons->currentIndex(), 0); // ATG alone by default
        dialog->search();
        QCOMPARE(dialog->list->topLevelItemCount(), 0);
        dialog->startCodons->setCurrentIndex(1); // GTG is a start codon of table 11
        dialog->search();
        QCOMPARE(dialog->list->topLevelItemCount(), 1);
        QCOMPARE(rowTexts(dialog->list, 0).join(QLatin1Char(' ')), QStringLiteral("+3 + 3 14 3"));
        dialog->close();
    }

    void mapWindowsCarryTheirDocumentsNameAndGoWithIt() {
        DnaWindow *w = frame->currentDnaWindow();
        QVERIFY(
            w->readFile(file("plasmid.gb", "LOCUS       pl 12 bp DNA circular\nORIGIN\n        1 gaattcgaattc\n//\n")));
        QPointer<RestrictionMapWindow> map = openRestrictionMap(*w);
        QCOMPARE(map->windowTitle(), QStringLiteral("限制性酶切图谱 - DNA->plasmid.gb"));
        QPointer<MapViewWindow> view = openMapView(*w);
        QCOMPARE(view->windowTitle(), QStringLiteral("图形图谱 - DNA->plasmid.gb"));
        // A save under another name renames them too.
        dialogs_->savePath = dir.filePath(QStringLiteral("renamed.dna"));
        w->saveAs();
        QCOMPARE(map->windowTitle(), QStringLiteral("限制性酶切图谱 - DNA->renamed.dna"));
        QCOMPARE(view->windowTitle(), QStringLiteral("图形图谱 - DNA->renamed.dna"));
        // The restriction tab's box follows the document's topology; the switch is unsaved work.
        QVERIFY(w->isCircular());
        QVERIFY(map->cutSites->circularBox->isChecked());
        QVERIFY(!w->isModified());
        w->actions().circular->trigger();
        QVERIFY(!map->cutSites->circularBox->isChecked());
        QVERIFY(w->isModified());
        QTest::keyClicks(w->editor(), "a");
        w->undo();
        QVERIFY2(w->isModified(), "the text is back, the topology is not");
        w->actions().circular->trigger();
        QVERIFY(map->cutSites->circularBox->isChecked());
        w->setModified(false);
        const auto children = frame->mdiArea()->subWindowList().size();
        // The restriction map goes with its document, as the alignment window does.
        QVERIFY(w->close());
        QTRY_VERIFY(!map);
        QVERIFY(frame->mdiArea()->subWindowList().size() < children);
    }

    void sixFrameTranslationUsesTheChosenTable() {
        DnaWindow *w = frame->currentDnaWindow();
        w->setText("ATGTGAAAA");
        // TGA ends a protein in the standard code and reads as Trp in the vertebrate mitochondrial one.
        for (const auto &[table, plusOne] : {std::pair{1, "MZK"}, std::pair{2, "MWK"}}) {
            const auto before = frame->mdiArea()->subWindowList().size();
            translateInSixFrames(*w, table);
            // One window holds the six frames as its records; the chooser switches between them.
            QCOMPARE(frame->mdiArea()->subWindowList().size(), before + 1);
            auto *p = qobject_cast<ProteinWindow *>(frame->mdiArea()->activeSubWindow()->widget());
            QVERIFY(p);
            QCOMPARE(p->recordNames(),
                     (std::vector<std::string>{"Frame+1", "Frame+2", "Frame+3", "Frame-1", "Frame-2", "Frame-3"}));
            QVERIFY(p->actions().otherRecords->isEnabled());
            QVERIFY(p->header().endsWith(QStringLiteral("Frame+1")));
            QCOMPARE(QString::fromStdString(p->text()), QString::fromLatin1(plusOne));
            QCOMPARE(p->windowTitle(), QStringLiteral("Protein->Untitled"));
            QVERIFY(p->isModified());
            // Switching keeps each record's edits, in the same window.
            QTest::keyClicks(p->editor(), "W");
            const std::string edited = p->text();
            QCOMPARE(p->openRecord(5), p);
            QVERIFY(p->header().endsWith(QStringLiteral("Frame-3")));
            QCOMPARE(p->windowTitle(), QStringLiteral("Protein->Untitled [6: Frame-3]"));
            QCOMPARE(p->text(),
                     basepad::translateWithCode("ATGTGAAAA", {}, "", 6, *basepad::geneticCode(table))[5].protein);
            QVERIFY(!p->actions().undoStep->isEnabled()); // the switch is no step to undo
            QVERIFY(p->isModified());
            RecordsChooser chooser(*p);
            QCOMPARE(chooser.list->currentRow(), 5);
            QVERIFY(chooser.list->item(0)->text().startsWith(QStringLiteral("1  Frame+1  %1 aa").arg(edited.size())));
            p->openRecord(0);
            QCOMPARE(p->text(), edited);
            // One question on closing, not one per frame.
            dialogs_->documentsAsked.clear();
            dialogs_->answer = Answer::No;
            QVERIFY(p->close());
            QCOMPARE(dialogs_->documentsAsked.size(), 1);
        }
    }
};

QTEST_MAIN(TestRecords)
#include "tst_records.moc"
