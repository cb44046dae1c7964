#include "tools/TForm3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/TMForm.h"
#include "common/UserDialogs.h"
#include "documents/TDNAForm.h"

using namespace basepad::ui;

TForm3::TForm3(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("查找 DNA 序列"));
    setFixedSize(382, 175);
    move(418, 43);
    auto *prompt = new QLabel(QStringLiteral("请输入要查找的序列:"), this);
    prompt->setGeometry(20, 16, 340, 22);
    auto *label = new QLabel(QStringLiteral("查找"), this);
    label->setGeometry(20, 52, 40, 22);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(64, 50, 296, 24);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    find->setObjectName(QStringLiteral("Button1"));
    find->setGeometry(40, 110, 85, 28);
    find->setDefault(true);
    auto *next = new QPushButton(QStringLiteral("继续查找"), this);
    next->setObjectName(QStringLiteral("Button2"));
    next->setGeometry(148, 110, 85, 28);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Button3"));
    cancel->setGeometry(256, 110, 85, 28);
    connect(find, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(next, &QPushButton::clicked, this, &TForm3::Button2Click);
    connect(cancel, &QPushButton::clicked, this, &TForm3::Button3Click);
}

void TForm3::Button1Click() { search(false); }

void TForm3::Button2Click() { search(true); }

void TForm3::Button3Click() { close(); }

void TForm3::search(bool next) {
    TMForm *frame = TMForm::instance();
    TDNAForm *w = frame ? frame->currentDnaWindow() : nullptr;
    if (!w) {
        // The window it searched has closed: there is nothing to search.
        showMessage(this, QString::fromUtf8(next ? basepad::kRepeatedSearchCaption : basepad::kSearchResultsCaption),
                    QStringLiteral("No DNA window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string entry = Edit1->text().toStdString();
    const basepad::FindOutcome o = next ? state.findNext(w->text(), entry) : state.find(w->text(), entry);
    if (!o.found) {
        showMessage(this, QString::fromStdString(o.caption), QString::fromStdString(o.message), Buttons::Ok,
                    Icon::Exclamation);
        return;
    }
    w->setSelection({o.first - 1, o.length});
    frame->activateWindow();
    w->UpdateSelectionStatus();
    w->scrollToCaret();
}
