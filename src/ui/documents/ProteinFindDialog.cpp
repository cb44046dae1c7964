/*
 * Runs the protein find dialog. Find searches from residue 1, and Find next searches from
 * FindNextStart. Each hit moves FindNextStart to one past the match's start, so overlapping
 * matches are found too. A hit selects the match, raises the host frame, refreshes the window's
 * labels and scrolls to the caret. A miss, or having no protein window, shows a message instead.
 */
#include "ui/documents/ProteinFindDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/common/FindDialogLayout.h"
#include "ui/common/UserDialogs.h"
#include "core/documents/ProteinFind.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/WindowHost.h"

using namespace basepad::ui;

ProteinFindDialog::ProteinFindDialog(WindowHost *host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), host_(host) {
    const FindDialogControls c =
        buildFindDialog(*this, QStringLiteral("查找蛋白质序列"), QStringLiteral("请输入你需要查找的序列:"));
    entryEdit = c.edit;
    connect(c.find, &QPushButton::clicked, this, &ProteinFindDialog::find);
    connect(c.next, &QPushButton::clicked, this, &ProteinFindDialog::findNext);
    connect(c.cancel, &QPushButton::clicked, this, &ProteinFindDialog::cancel);
}

void ProteinFindDialog::find() {
    search(1, QStringLiteral("Search results..."), QStringLiteral("No match found!"));
}

void ProteinFindDialog::findNext() {
    search(FindNextStart, QStringLiteral("Serach results..."), QStringLiteral("No more match found!"));
}

void ProteinFindDialog::cancel() { close(); }

// start is 1-based. The window is fetched from the host on every search, so the dialog acts on
// whichever protein window is current at that moment.
void ProteinFindDialog::search(std::size_t start, const QString &caption, const QString &notFound) {
    ProteinWindow *w = host_ ? host_->currentProteinWindow() : nullptr;
    if (!w) {
        // The window it searched has closed: there is nothing to search.
        showMessage(this, caption, QStringLiteral("No protein window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string pattern = entryEdit->text().toStdString();
    const auto hit = basepad::findProteinMatch(w->text(), pattern, start);
    if (!hit) {
        showMessage(this, caption, notFound, Buttons::Ok, Icon::Exclamation);
        return;
    }
    // findProteinMatch returns a 1-based position and the selection is 0-based. A match at residue
    // 5 selects from 4 for the pattern's length, and the next search resumes at 6.
    w->setSelection({*hit - 1, pattern.size()});
    FindNextStart = *hit + 1;
    host_->hostWidget()->activateWindow();
    w->updateSelectionLabels();
    w->scrollToCaret();
}
