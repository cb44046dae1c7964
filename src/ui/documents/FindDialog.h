#pragma once
#include <QDialog>

#include "core/tools/SequenceSearch.h"

class QLineEdit;

namespace basepad::ui {

class WindowHost;

/// "查找 DNA 序列": text search or, with the entry "To find ORF???", ORF search in the
/// current DNA window (whichever window opened it). Each dialog keeps its own resume points.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    /// host: the frame whose current window is searched.
    explicit FindDialog(WindowHost *host, QWidget *parent = nullptr);

    QLineEdit *entryEdit = nullptr;
    basepad::FindDialogState state; ///< FindNextStart, LastORFFrame, LastORFStart

public slots:
    void find(); ///< Find
    void findNext(); ///< Find next
    void cancel(); ///< Cancel

private:
    WindowHost *host_;
    void search(bool next);
};

} // namespace basepad::ui
