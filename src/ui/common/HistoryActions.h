#pragma once

class QAction;
class QMenu;
class QUndoStack;
class QWidget;

namespace basepad::ui {

/// The Edit menu entries that walk a window's history and name the step they would take
/// ("撤销 粘贴", "重做 插入空格"); disabled while there is none.
struct HistoryActions {
    QAction *undo = nullptr, *redo = nullptr;
};

/// Adds both entries to menu with the usual undo and redo keys, which answer while the focus is
/// within owner (several windows carry the same keys).
HistoryActions addHistoryActions(QUndoStack &history, QWidget &owner, QMenu &menu);

} // namespace basepad::ui
