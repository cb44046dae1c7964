/*
 * Runs a find dialog for DNA text that stays on top of other windows. Find and Next both call
 * search, which looks up the frame's current DNA window on every call, so the search always
 * follows whichever window is current. The state member carries the search position between calls:
 * find starts afresh and findNext continues from the previous hit.
 */
#include "tools/TForm3.h"

#include <QLineEdit>
#include <QPushButton>

#include "app/TMForm.h"
#include "common/FindDialogLayout.h"
#include "common/UserDialogs.h"
#include "documents/TDNAForm.h"

using namespace basepad::ui;

TForm3::TForm3(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    const FindDialogControls c =
        buildFindDialog(*this, QStringLiteral("查找 DNA 序列"), QStringLiteral("请输入要查找的序列:"));
    Edit1 = c.edit;
    connect(c.find, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(c.next, &QPushButton::clicked, this, &TForm3::Button2Click);
    connect(c.cancel, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::Button1Click() { search(false); }

void TForm3::Button2Click() { search(true); }

void TForm3::Button3Click() { close(); }

void TForm3::search(bool next) {
    TMForm *frame = TMForm::instance();
    // A missing frame or a frame with no DNA window both end in the message below.
    TDNAForm *w = frame ? frame->currentDnaWindow() : nullptr;
    if (!w) {
        // The window it searched has closed: there is nothing to search.
        showMessage(this, QString::fromUtf8(next ? basepad::kRepeatedSearchCaption : basepad::kSearchResultsCaption),
                    QStringLiteral("No DNA window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string entry = Edit1->text().toStdString();
    // Both calls take the entry exactly as typed; the outcome's caption and message are shown as
    // they stand when nothing is found.
    const basepad::FindOutcome o = next ? state.findNext(w->text(), entry) : state.find(w->text(), entry);
    if (!o.found) {
        showMessage(this, QString::fromStdString(o.caption), QString::fromStdString(o.message), Buttons::Ok,
                    Icon::Exclamation);
        return;
    }
    // o.first is one-based, so a hit at base 1 selects from zero-based position 0.
    w->setSelection({o.first - 1, o.length});
    // Brings the frame forward so the new selection is visible behind this stay-on-top dialog.
    frame->activateWindow();
    w->UpdateSelectionStatus();
    w->scrollToCaret();
}
