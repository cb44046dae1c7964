/*
 * Wires the DNA and protein windows' tool actions to commands that work on the window's text and
 * selection. Each action is connected through hook to a lambda that holds a pointer to its window.
 * Most commands hand their results to the window's WindowHost, which opens new DNA or protein
 * windows, and they do nothing when the window has no host. Vector removal and printing work on
 * the window itself, and the ORF finder falls back to the window as its parent.
 */
#include "ui/tools/ToolCommands.h"

#include <QAction>
#include <QLineEdit>

#include "core/documents/SequenceFile.h"
#include "core/documents/SequencePrint.h"
#include "core/documents/SequenceRecords.h"
#include "core/tools/FrameTranslation.h"
#include "core/tools/SequenceTools.h"
#include "core/tools/VectorRemoval.h"
#include "core/util/FileName.h"
#include "ui/common/Printing.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FindDialog.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/tools/OrfFinderDialog.h"
#include "ui/tools/VectorRemovalDialog.h"

#include "ui/common/UiText.h"
#include <QInputDialog>

namespace basepad::ui {

namespace {

// Uses the window as the connection's context, so the slot is disconnected once the window is
// destroyed, then enables the action.
template <typename F> void hook(SequenceWindow &w, QAction *a, F slot) {
    QObject::connect(a, &QAction::triggered, &w, slot);
    a->setEnabled(true);
}

void showReverse(DnaWindow &w) {
    if (WindowHost *host = w.host())
        host->showDnaResult(basepad::reverseText(w.selectionOrAll()), "Reverse Sequence");
}

void showReverseComplement(DnaWindow &w) {
    if (WindowHost *host = w.host())
        host->showDnaResult(basepad::reverseComplement(w.selectionOrAll()), "Reverse Complement Sequence");
}

// Each translation result opens its own protein window, titled by its header.
void translate(DnaWindow &w, bool threeFrames) {
    WindowHost *host = w.host();
    if (!host)
        return;
    // Computed before any window opens: the new windows must not change what is translated.
    const auto results = basepad::translateCommand(w.text(), w.selection(),
                                                   basepad::fileNameOf(w.fileName().toStdString()), threeFrames);
    for (const auto &r : results)
        host->showProteinResult(r.protein, r.header);
}

void askTableAndTranslate(DnaWindow &w) {
    QStringList names;
    const auto choices = geneticCodeChoices();
    for (const auto &choice : choices)
        names << choice.second;
    bool ok = false;
    // Starts on the first table; false makes the list non-editable, so chosen is always one of
    // names.
    const QString chosen = QInputDialog::getItem(&w, trUi("翻译 六个框架"), trUi("密码表"), names, 0, false, &ok);
    if (ok)
        translateInSixFrames(w, choices[static_cast<std::size_t>(names.indexOf(chosen))].first);
}

void openFindDialog(DnaWindow &w, const QString &entry) {
    QWidget *owner = w.host() ? w.host()->hostWidget() : &w;
    // The dialog is parented to the host's widget when there is one, otherwise to the DNA window.
    auto *dialog = new FindDialog(SeqKind::Dna, w.host(), owner, &w);
    dialog->entryEdit->setText(entry);
    dialog->show();
    w.updateSelectionLabels();
}

void askAndRemoveVector(DnaWindow &w) {
    WindowHost *host = w.host();
    if (!host)
        return;
    VectorRemovalDialog dialog(&w);
    // Prefills both entries with the sites last held by the host.
    dialog.leftEdit->setText(QString::fromStdString(host->vectorSites().left));
    dialog.rightEdit->setText(QString::fromStdString(host->vectorSites().right));
    const bool ok = dialog.exec() == QDialog::Accepted;
    applyVectorRemoval(w, ok, dialog.leftEdit->text().toStdString(), dialog.rightEdit->text().toStdString());
}

} // namespace

void applyVectorRemoval(DnaWindow &w, bool ok, const std::string &left, const std::string &right) {
    WindowHost *host = w.host();
    if (!host)
        return;
    basepad::VectorSites &sites = host->vectorSites();
    // Runs even when the dialog was cancelled; confirm decides which sites are then held, and
    // removal uses those.
    sites.confirm(ok, left, right);
    const std::string cut = basepad::removeVector(w.text(), sites.left, sites.right);
    // The text is replaced, with that label, only when removal actually changed it.
    if (cut != w.text())
        w.setText(cut, trUi("移除载体序列"));
}

void translateInSixFrames(DnaWindow &w, int table) {
    WindowHost *host = w.host();
    const auto code = basepad::geneticCode(table);
    if (!host || !code)
        return;
    const auto results =
        basepad::translateWithCode(w.text(), w.selection(), basepad::fileNameOf(w.fileName().toStdString()), 6, *code);
    // One window holds the six frames as its records, named by their frame.
    const std::string base =
        basepad::translationInput(w.text(), w.selection(), basepad::fileNameOf(w.fileName().toStdString())).header;
    std::vector<basepad::SequenceRecord> frames;
    for (const auto &r : results) {
        basepad::SequenceRecord record;
        // When the header is longer than the base header, its first base.size() characters are
        // dropped to form the name; otherwise the whole header is used.
        record.name = r.header.size() > base.size() ? r.header.substr(base.size()) : r.header;
        record.description = r.header;
        record.header = r.header;
        record.sequence = r.protein;
        frames.push_back(std::move(record));
    }
    // If no protein window is created, the six records are discarded.
    if (ProteinWindow *p = host->newProteinWindow())
        p->holdRecords(std::move(frames));
}

OrfFinderDialog *openOrfFinder(DnaWindow &w) {
    // WA_DeleteOnClose frees the dialog when it closes, so the returned pointer is only valid
    // until then.
    auto *dialog = new OrfFinderDialog(w, w.host() ? w.host()->hostWidget() : &w);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

bool printSequenceWindow(SequenceWindow &w) {
    // The print job is built from the window's kind, text, title and the current date and time.
    return printFromWindow(&w, basepad::sequencePrintJob(w.kind(), w.text(), w.windowTitle().toStdString(),
                                                         basepad::currentDateTimeText()));
}


void installToolCommands(DnaWindow &w) {
    // Capturing a raw pointer is enough here, because hook ties each connection's life to w.
    DnaWindow *self = &w;
    const DnaWindowActions &a = w.actions();
    hook(w, a.reverse, [self] { showReverse(*self); });
    hook(w, a.reverseComplement, [self] { showReverseComplement(*self); });
    hook(w, a.translateOneFrame, [self] { translate(*self, false); });
    hook(w, a.translateThreeFrames, [self] { translate(*self, true); });
    hook(w, a.find, [self] { openFindDialog(*self, QString()); });
    // Opens the same find dialog as Find, but prefilled with the ORF-mode entry.
    hook(w, a.findOrf,
         [self] { openFindDialog(*self, QString::fromLatin1(basepad::kOrfModeEntry.data(),
                                                            static_cast<int>(basepad::kOrfModeEntry.size()))); });
    hook(w, a.translateSixFrames, [self] { askTableAndTranslate(*self); });
    hook(w, a.findOrfsSixFrames, [self] { openOrfFinder(*self); });
    hook(w, a.removeVector, [self] { askAndRemoveVector(*self); });
    hook(w, a.print, [self] { printSequenceWindow(*self); });
}

void installToolCommands(ProteinWindow &w) {
    ProteinWindow *self = &w;
    hook(w, w.actions().print, [self] { printSequenceWindow(*self); });
    // Follows the same owner rule as openFindDialog, but for protein text and with an empty entry.
    hook(w, w.actions().find, [self] {
        auto *dialog =
            new FindDialog(SeqKind::Protein, self->host(), self->host() ? self->host()->hostWidget() : self, self);
        dialog->show();
    });
}

} // namespace basepad::ui
