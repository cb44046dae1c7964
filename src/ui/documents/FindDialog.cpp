#include "ui/documents/FindDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/WindowHost.h"

using namespace basepad::ui;

FindDialog::FindDialog(basepad::SeqKind kind, WindowHost *host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), kind_(kind), host_(host) {
    const bool dna = kind == basepad::SeqKind::Dna;
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(dna ? QStringLiteral("查找 DNA 序列") : QStringLiteral("查找蛋白质序列"));
    setFixedSize(382, 175);
    move(418, 43);
    auto *promptLabel =
        new QLabel(dna ? QStringLiteral("请输入要查找的序列:") : QStringLiteral("请输入你需要查找的序列:"), this);
    promptLabel->setGeometry(20, 16, 340, 22);
    auto *label = new QLabel(QStringLiteral("查找"), this);
    label->setGeometry(20, 52, 40, 22);

    entryEdit = new QLineEdit(this);
    entryEdit->setObjectName(QStringLiteral("entry"));
    entryEdit->setGeometry(64, 50, 296, 24);
    auto *findButton = new QPushButton(QStringLiteral("查找"), this);
    findButton->setObjectName(QStringLiteral("find"));
    findButton->setGeometry(40, 110, 85, 28);
    findButton->setDefault(true);
    auto *nextButton = new QPushButton(QStringLiteral("继续查找"), this);
    nextButton->setObjectName(QStringLiteral("findNext"));
    nextButton->setGeometry(148, 110, 85, 28);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->setGeometry(256, 110, 85, 28);
    connect(findButton, &QPushButton::clicked, this, &FindDialog::find);
    connect(nextButton, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(cancelButton, &QPushButton::clicked, this, &FindDialog::cancel);
}

void FindDialog::find() {
    if (kind_ == basepad::SeqKind::Dna)
        searchDna(false);
    else
        searchProtein(1, QStringLiteral("Search results..."), QStringLiteral("No match found!"));
}

void FindDialog::findNext() {
    if (kind_ == basepad::SeqKind::Dna)
        searchDna(true);
    else
        searchProtein(proteinNextStart, QStringLiteral("Serach results..."), QStringLiteral("No more match found!"));
}

void FindDialog::cancel() { close(); }

void FindDialog::searchDna(bool next) {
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

void FindDialog::searchProtein(std::size_t start, const QString &caption, const QString &notFound) {
    ProteinWindow *w = host_ ? host_->currentProteinWindow() : nullptr;
    if (!w) {
        // The window it searched has closed: there is nothing to search.
        showMessage(this, caption, QStringLiteral("No protein window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string pattern = entryEdit->text().toStdString();
    const std::size_t hit = basepad::findPattern(w->text(), pattern, start);
    if (!hit) {
        showMessage(this, caption, notFound, Buttons::Ok, Icon::Exclamation);
        return;
    }
    w->setSelection({hit - 1, pattern.size()});
    proteinNextStart = hit + 1;
    host_->hostWidget()->activateWindow();
    w->updateSelectionLabels();
    w->scrollToCaret();
}
