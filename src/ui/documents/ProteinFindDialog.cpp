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
    Edit1 = c.edit;
    connect(c.find, &QPushButton::clicked, this, &ProteinFindDialog::Button1Click);
    connect(c.next, &QPushButton::clicked, this, &ProteinFindDialog::Button2Click);
    connect(c.cancel, &QPushButton::clicked, this, &ProteinFindDialog::Button3Click);
}

void ProteinFindDialog::Button1Click() {
    search(1, QStringLiteral("Search results..."), QStringLiteral("No match found!"));
}

void ProteinFindDialog::Button2Click() {
    search(FindNextStart, QStringLiteral("Serach results..."), QStringLiteral("No more match found!"));
}

void ProteinFindDialog::Button3Click() { close(); }

void ProteinFindDialog::search(std::size_t start, const QString &caption, const QString &notFound) {
    ProteinWindow *w = host_ ? host_->currentProteinWindow() : nullptr;
    if (!w) {
        // The window it searched has closed: there is nothing to search.
        showMessage(this, caption, QStringLiteral("No protein window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string pattern = Edit1->text().toStdString();
    const auto hit = basepad::findProteinMatch(w->text(), pattern, start);
    if (!hit) {
        showMessage(this, caption, notFound, Buttons::Ok, Icon::Exclamation);
        return;
    }
    w->setSelection({*hit - 1, pattern.size()});
    FindNextStart = *hit + 1;
    host_->hostWidget()->activateWindow();
    w->UpdateSelectionStatus();
    w->scrollToCaret();
}
