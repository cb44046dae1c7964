#include "ui/common/ChildWindows.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include "ui/common/UserDialogs.h"

namespace basepad::ui {

Answer askSaveChanges(QWidget *w) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    }
    return dialogs().saveChangesQuestion(w, w->windowTitle());
}

void closeChildWindow(QWidget *w) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

void centreOnScreen(QWidget &w) {
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w.move(screen->geometry().center() - w.rect().center());
}

} // namespace basepad::ui
