#include "ui/common/HistoryActions.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <QWidget>

namespace basepad::ui {

HistoryActions addHistoryActions(QUndoStack &history, QWidget &owner, QMenu &menu) {
    const HistoryActions actions{history.createUndoAction(&owner), history.createRedoAction(&owner)};
    actions.undo->setShortcuts(QKeySequence::Undo);
    actions.redo->setShortcuts(QKeySequence::Redo);
    for (QAction *a : {actions.undo, actions.redo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        owner.addAction(a);
        menu.addAction(a);
    }
    return actions;
}

} // namespace basepad::ui
