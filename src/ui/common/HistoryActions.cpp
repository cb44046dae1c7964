/*
 * Makes undo and redo actions from one QUndoStack, which keeps their text and enabled state
 * current, and adds each to the owner widget, where its keys live, and to the menu.
 */
#include "ui/common/HistoryActions.h"

#include "ui/common/UiText.h"
#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <QWidget>

namespace basepad::ui {

HistoryActions addHistoryActions(QUndoStack &history, QWidget &owner, QMenu &menu) {
    // "撤销 粘贴", "重做 插入空格"; the bare word while there is no step.
    const HistoryActions actions{history.createUndoAction(&owner, trUi("撤销")),
                                 history.createRedoAction(&owner, trUi("重做"))};
    actions.undo->setShortcuts(QKeySequence::Undo);
    actions.redo->setShortcuts(QKeySequence::Redo);
    for (QAction *a : {actions.undo, actions.redo}) {
        // With the default window context, several children in one frame would claim the same keys
        // and Qt would treat them as ambiguous; this context limits each action to focus within
        // owner.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        owner.addAction(a);
        menu.addAction(a);
    }
    return actions;
}

} // namespace basepad::ui
