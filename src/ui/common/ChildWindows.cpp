#include "ui/common/ChildWindows.h"

#include <QMdiSubWindow>

namespace basepad::ui {

void closeChildWindow(QWidget *w) {
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        sub->close();
    else
        w->close();
}

} // namespace basepad::ui
