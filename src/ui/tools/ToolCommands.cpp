#include "tools/ToolCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>

#include "app/TMForm.h"
#include "common/Printing.h"
#include "common/UserDialogs.h"
#include "documents/SequenceFile.h"
#include "documents/SequencePrint.h"
#include "documents/TDNAForm.h"
#include "documents/TProForm.h"
#include "tools/SequenceTools.h"
#include "tools/TForm2.h"
#include "tools/TForm3.h"
#include "tools/VectorRemoval.h"

using namespace basepad::ui;

namespace {

template <typename F> void hook(SequenceWindow &w, const char *handler, F slot) {
    if (QAction *a = w.action(QString::fromLatin1(handler))) {
        QObject::connect(a, &QAction::triggered, &w, slot);
        a->setEnabled(true);
    }
}

// The tools work on the selected text, or on the whole text when nothing is selected.
std::string toolInput(const TDNAForm &w) {
    std::string selected = w.selectedText();
    return selected.empty() ? w.text() : selected;
}

void Reverse1Click(TDNAForm &w) {
    if (TMForm *frame = TMForm::instance())
        frame->ShowDNAResult(basepad::ReverseText(toolInput(w)), "Reverse Sequence");
}

void ReverseComplementry1Click(TDNAForm &w) {
    if (TMForm *frame = TMForm::instance())
        frame->ShowDNAResult(basepad::ReverseComplement(toolInput(w)), "Reverse Complement Sequence");
}

void translate(TDNAForm &w, bool threeFrames) {
    TMForm *frame = TMForm::instance();
    if (!frame)
        return;
    // Computed before any window opens: the new windows must not change what is translated.
    const auto results = basepad::translateCommand(w.text(), w.selection(),
                                                   QFileInfo(w.fileName()).fileName().toStdString(), threeFrames);
    for (const auto &r : results)
        frame->ShowProteinResult(r.protein, r.header);
}

void openFindDialog(TDNAForm &w, const QString &entry) {
    QWidget *owner = TMForm::instance() ? static_cast<QWidget *>(TMForm::instance()) : &w;
    auto *dialog = new TForm3(owner);
    dialog->Edit1->setText(entry);
    dialog->show();
    w.UpdateSelectionStatus();
}

void RemoveVectorSeq1Click(TDNAForm &w) {
    TMForm *frame = TMForm::instance();
    if (!frame)
        return;
    TForm2 dialog(&w);
    dialog.Edit1->setText(QString::fromStdString(frame->LeftVectorSite));
    dialog.Edit2->setText(QString::fromStdString(frame->RightVectorSite));
    const bool ok = dialog.exec() == QDialog::Accepted;
    applyVectorRemoval(w, ok, dialog.Edit1->text().toStdString(), dialog.Edit2->text().toStdString());
}

} // namespace

namespace basepad::ui {

void applyVectorRemoval(TDNAForm &w, bool ok, const std::string &left, const std::string &right) {
    TMForm *frame = TMForm::instance();
    if (!frame)
        return;
    basepad::VectorSites sites{frame->LeftVectorSite, frame->RightVectorSite};
    sites.confirm(ok, left, right);
    frame->LeftVectorSite = sites.LeftVectorSite;
    frame->RightVectorSite = sites.RightVectorSite;
    const std::string cut = basepad::removeVector(w.text(), sites.LeftVectorSite, sites.RightVectorSite);
    if (cut != w.text())
        w.setText(cut);
}

bool printSequenceWindow(SequenceWindow &w, QPrinter *printer) {
    const basepad::PrintJob job =
        basepad::sequencePrintJob(w.kind(), w.text(), w.windowTitle().toStdString(), basepad::currentDateTimeText());
    if (printJob(job, printer))
        return true;
    showMessage(&w, QStringLiteral("Error"), QStringLiteral("The printer could not start the job."), Buttons::Ok,
                Icon::Error);
    return false;
}

} // namespace basepad::ui

void installToolCommands(TDNAForm &w) {
    TDNAForm *self = &w;
    hook(w, "Reverse1Click", [self] { Reverse1Click(*self); });
    hook(w, "ReverseComplementry1Click", [self] { ReverseComplementry1Click(*self); });
    hook(w, "T1Click", [self] { translate(*self, false); });
    hook(w, "Translatethreeframe1Click", [self] { translate(*self, true); });
    hook(w, "Find1Click", [self] { openFindDialog(*self, QString()); });
    hook(w, "FindORF1Click",
         [self] { openFindDialog(*self, QString::fromLatin1(basepad::kOrfModeEntry.data(),
                                                            static_cast<int>(basepad::kOrfModeEntry.size()))); });
    hook(w, "RemoveVectorSeq1Click", [self] { RemoveVectorSeq1Click(*self); });
    hook(w, "FilePrintItemClick", [self] { printSequenceWindow(*self); });
}

void installToolCommands(TProForm &w) {
    TProForm *self = &w;
    hook(w, "FilePrintItemClick", [self] { printSequenceWindow(*self); });
}
