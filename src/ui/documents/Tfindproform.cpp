/*
 * A floating find dialog for the protein windows. Find searches the current protein window's text
 * from position 1, and Find Next searches from FindNextStart, just after the previous hit's start.
 * A hit becomes that window's selection, the frame comes to the front, and the window's selection
 * status and scroll follow it. When there is no hit or no protein window, a message is shown
 * instead.
 */
#include "documents/Tfindproform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/TMForm.h"
#include "common/UserDialogs.h"
#include "documents/ProteinFind.h"
#include "documents/TProForm.h"

using namespace basepad::ui;

// Stays on top and modeless so the protein window can still be used while it is open; it deletes
// itself when closed.
Tfindproform::Tfindproform(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("查找蛋白质序列"));
    setFixedSize(382, 175);
    move(418, 43);
    auto *prompt = new QLabel(QStringLiteral("请输入你需要查找的序列:"), this);
    prompt->setGeometry(20, 16, 340, 22);
    auto *label = new QLabel(QStringLiteral("查找"), this);
    label->setGeometry(20, 52, 40, 22);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(64, 50, 296, 24);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    find->setGeometry(40, 110, 85, 28);
    find->setDefault(true);
    auto *next = new QPushButton(QStringLiteral("继续查找"), this);
    next->setGeometry(148, 110, 85, 28);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setGeometry(256, 110, 85, 28);
    connect(find, &QPushButton::clicked, this, &Tfindproform::Button1Click);
    connect(next, &QPushButton::clicked, this, &Tfindproform::Button2Click);
    connect(cancel, &QPushButton::clicked, this, &Tfindproform::Button3Click);
}

void Tfindproform::Button1Click() {
    search(1, QStringLiteral("Search results..."), QStringLiteral("No match found!"));
}

void Tfindproform::Button2Click() {
    search(FindNextStart, QStringLiteral("Serach results..."), QStringLiteral("No more match found!"));
}

void Tfindproform::Button3Click() { close(); }

void Tfindproform::search(std::size_t start, const QString &caption, const QString &notFound) {
    TMForm *frame = TMForm::instance();
    // The target window is looked up on each click rather than kept, so a window that has closed
    // is never searched.
    TProForm *w = frame ? frame->currentProteinWindow() : nullptr;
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
    // The hit is taken as 1-based: a hit at 5 with a three-letter pattern selects offsets 4 to 6.
    w->setSelection({*hit - 1, pattern.size()});
    // This is one past the hit's start, not its end, so overlapping matches are found: after a hit
    // at 5, the next search begins at 6.
    FindNextStart = *hit + 1;
    frame->activateWindow();
    w->UpdateSelectionStatus();
    w->scrollToCaret();
}
