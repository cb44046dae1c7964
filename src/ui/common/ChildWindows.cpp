#include "ui/common/ChildWindows.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

namespace basepad::ui {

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
