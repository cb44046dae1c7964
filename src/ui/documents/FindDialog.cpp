/*
 * A modeless find box that stays on top and finds text in DNA or protein windows. "查找" searches
 * from the start and "继续查找" continues after the previous hit. It searches a fixed target window
 * when one is given, and otherwise the host's active window of its kind. It forgets its progress
 * whenever that window changes. DNA searches keep position and messages in `state`; protein
 * searches keep only proteinNextStart, a 1-based start position.
 */
#include "ui/documents/FindDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/WindowHost.h"

using namespace basepad::ui;

// The dialog deletes itself on close, so nothing may keep a pointer to it after cancel.
FindDialog::FindDialog(basepad::SeqKind kind, WindowHost *host, QWidget *parent, SequenceWindow *target)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), kind_(kind), host_(host), target_(target) {
    const bool dna = kind == basepad::SeqKind::Dna;
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(dna ? trUi("查找 DNA 序列") : trUi("查找蛋白质序列"));
    setFixedSize(382, 175);
    move(418, 43);
    auto *promptLabel = new QLabel(dna ? trUi("请输入要查找的序列:") : trUi("请输入你需要查找的序列:"), this);
    promptLabel->setGeometry(20, 16, 340, 22);
    auto *label = new QLabel(trUi("查找"), this);
    label->setGeometry(20, 52, 40, 22);

    entryEdit = new QLineEdit(this);
    entryEdit->setObjectName(QStringLiteral("entry"));
    entryEdit->setGeometry(64, 50, 296, 24);
    findButton_ = new QPushButton(trUi("查找"), this);
    findButton_->setObjectName(QStringLiteral("find"));
    findButton_->setGeometry(40, 110, 85, 28);
    findButton_->setDefault(true);
    nextButton_ = new QPushButton(trUi("继续查找"), this);
    nextButton_->setObjectName(QStringLiteral("findNext"));
    nextButton_->setGeometry(148, 110, 85, 28);
    auto *cancelButton = new QPushButton(trUi("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    cancelButton->setGeometry(256, 110, 85, 28);
    connect(findButton_, &QPushButton::clicked, this, &FindDialog::find);
    connect(nextButton_, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(cancelButton, &QPushButton::clicked, this, &FindDialog::cancel);
    // A new pattern starts from the beginning again: Enter is "查找" until it has a hit.
    connect(entryEdit, &QLineEdit::textEdited, this, [this] { findButton_->setDefault(true); });
}

void FindDialog::find() {
    if (kind_ == basepad::SeqKind::Dna)
        searchDna(false);
    else
        searchProtein(false);
}

void FindDialog::findNext() {
    if (kind_ == basepad::SeqKind::Dna)
        searchDna(true);
    else
        searchProtein(true);
}

void FindDialog::cancel() { close(); }

// A target given at construction always wins. Without one, the search follows whichever window of
// the kind is active at each click.
SequenceWindow *FindDialog::searchedWindow() const {
    if (target_)
        return target_;
    if (!host_)
        return nullptr;
    return kind_ == basepad::SeqKind::Dna ? static_cast<SequenceWindow *>(host_->activeDnaWindow())
                                          : static_cast<SequenceWindow *>(host_->activeProteinWindow());
}

SequenceWindow *FindDialog::windowToSearch() {
    SequenceWindow *w = searchedWindow();
    // Switching windows starts both kinds of search over, so "继续查找" never continues from a
    // position in another text.
    if (w != lastSearched_) {
        state = {};
        proteinNextStart = 1;
        lastSearched_ = w;
    }
    return w;
}

void FindDialog::showHit(SequenceWindow &w, std::size_t first, std::size_t length) {
    // Hit positions are 1-based, so a hit at 1 selects from offset 0. The host is activated so
    // that the selection shows in the window.
    w.setSelection({first - 1, length});
    if (host_)
        host_->hostWidget()->activateWindow();
    w.updateSelectionLabels();
    w.scrollToCaret();
    // Once there is a hit, Enter continues the search instead of starting again.
    nextButton_->setDefault(true);
}

void FindDialog::searchDna(bool next) {
    SequenceWindow *w = windowToSearch();
    if (!w) {
        showMessage(this, QString::fromUtf8(next ? basepad::kRepeatedSearchCaption : basepad::kSearchResultsCaption),
                    QStringLiteral("No DNA window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string entry = entryEdit->text().toStdString();
    // The DNA search state supplies the caption and message itself when nothing is found.
    const basepad::FindOutcome o = next ? state.findNext(w->text(), entry) : state.find(w->text(), entry);
    if (!o.found) {
        showMessage(this, QString::fromStdString(o.caption), QString::fromStdString(o.message), Buttons::Ok,
                    Icon::Exclamation);
        return;
    }
    showHit(*w, o.first, o.length);
}

void FindDialog::searchProtein(bool next) {
    const QString caption = next ? QStringLiteral("Serach results...") : QStringLiteral("Search results...");
    SequenceWindow *w = windowToSearch();
    if (!w) {
        showMessage(this, caption, QStringLiteral("No protein window is open."), Buttons::Ok, Icon::Exclamation);
        return;
    }
    const std::string pattern = entryEdit->text().toStdString();
    // findPattern gives a 1-based position, or 0 when there is no match. A fresh search always
    // starts at 1.
    const std::size_t hit = basepad::findPattern(w->text(), pattern, next ? proteinNextStart : 1);
    if (!hit) {
        showMessage(this, caption, next ? QStringLiteral("No more match found!") : QStringLiteral("No match found!"),
                    Buttons::Ok, Icon::Exclamation);
        return;
    }
    // Continuing starts one past the last hit, so overlapping matches are found. For example, "AA"
    // in "AAA" matches at 1 and then at 2.
    proteinNextStart = hit + 1;
    showHit(*w, hit, pattern.size());
}
