#pragma once
#include <QDialog>
#include <cstddef>

#include "core/documents/Alphabet.h"
#include "core/tools/SequenceSearch.h"

class QLineEdit;

namespace basepad::ui {

class WindowHost;

/// The find dialog of a sequence window kind, searching the host's current window of that kind
/// (whichever window opened it). "查找 DNA 序列" searches text or, with the entry "To find ORF???",
/// ORFs; "查找蛋白质序列" searches a pattern. Each dialog keeps its own resume points.
/// 382 x 175 at (418, 43), on top, not modal, discarded on close.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(basepad::SeqKind kind, WindowHost *host, QWidget *parent = nullptr);

    QLineEdit *entryEdit = nullptr;
    basepad::FindDialogState state;   ///< DNA: FindNextStart, LastORFFrame, LastORFStart
    std::size_t proteinNextStart = 1; ///< protein: one past the start of the last match

public slots:
    void find();     ///< from the start
    void findNext(); ///< on from the last match
    void cancel();

private:
    void searchDna(bool next);
    void searchProtein(std::size_t start, const QString &caption, const QString &notFound);

    basepad::SeqKind kind_;
    WindowHost *host_;
};

} // namespace basepad::ui
