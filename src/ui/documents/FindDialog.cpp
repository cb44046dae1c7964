#include "ui/documents/FindDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/common/FindDialogLayout.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"

using namespace basepad::ui;

FindDialog::FindDialog(WindowHost *host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), host_(host) {
    const FindDialogControls c =
        buildFindDialog(*this, QStringLiteral("查找 DNA 序列"), QStringLiteral("请输入要查找的序列:"));
    entryEdit = c.edit;
    connect(c.find, &QPushButton::clicked, this, &FindDialog::find);
    connect(c.next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(c.cancel, &QPushButton::clicked, this, &FindDialog::cancel);
}

void FindDialog::find() { search(false); }

void FindDialog::findNext() { search(true); }

void FindDialog::cancel() { close(); }

void FindDialog::search(bool next) {
    DnaWindow *w = host_ ? host_->currentDnaWindow() : nullptr;
    if (!w) {
        // The window it searched has closed: there is nothing to search.
        showMessage(this, QString::fromUtf8(next ? basepad::kRepeatedSearchCaption : basepad::kSearchResultsCaption),
                    QStringLiteral("No DNA window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string entry = entryEdit->text().toStdString();
    const basepad::FindOutcome o = next ? state.findNext(w->text(), entry) : state.find(w->text(), entry);
    if (!o.found) {
        showMessage(this, QString::fromStdString(o.caption), QString::fromStdString(o.message), Buttons::Ok,
                    Icon::Exclamation);
        return;
    }
    w->setSelection({o.first - 1, o.length});
    host_->hostWidget()->activateWindow();
    w->updateSelectionLabels();
    w->scrollToCaret();
}
