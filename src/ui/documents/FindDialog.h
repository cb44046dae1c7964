#pragma once
#include <QDialog>
#include <QPointer>
#include <cstddef>

#include "core/documents/Alphabet.h"
#include "core/tools/SequenceSearch.h"

class QLineEdit;
class QPushButton;

namespace basepad::ui {

class SequenceWindow;
class WindowHost;

/// The find dialog of a sequence window kind, searching the window it was opened from; once that
/// window has closed, the host's most recently active visible window of the kind. "查找 DNA 序列"
/// searches text or, with the entry "To find ORF???", ORFs; "查找蛋白质序列" searches a pattern.
/// Each dialog keeps its own resume points. After a hit, Enter means "继续查找".
/// 382 x 175 at (418, 43), on top, not modal, discarded on close.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    /// target: the window the dialog acts on (nullptr: the host's active window of the kind).
    FindDialog(basepad::SeqKind kind, WindowHost *host, QWidget *parent = nullptr, SequenceWindow *target = nullptr);

    /// The window the next search acts on; nullptr when there is none.
    SequenceWindow *searchedWindow() const;

    QLineEdit *entryEdit = nullptr;
    basepad::FindDialogState state;   ///< DNA: FindNextStart, LastORFFrame, LastORFStart
    std::size_t proteinNextStart = 1; ///< protein: one past the start of the last match

public slots:
    void find();     ///< from the start
    void findNext(); ///< on from the last match
    void cancel();

private:
    void searchDna(bool next);
    void searchProtein(bool next);
    /// The window to search, with the resume points restarted when it is another than last time.
    SequenceWindow *windowToSearch();
    void showHit(SequenceWindow &w, std::size_t first, std::size_t length);

    basepad::SeqKind kind_;
    WindowHost *host_;
    QPointer<SequenceWindow> target_, lastSearched_;
    QPushButton *findButton_ = nullptr, *nextButton_ = nullptr;
};

} // namespace basepad::ui
