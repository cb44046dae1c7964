#include "ui/app/GuardedApplication.h"

#include <new>

#include "core/util/SafeFile.h"
#include "ui/common/UserDialogs.h"

namespace basepad::ui {

void showOutOfMemory(QWidget *parent) {
    showMessage(parent, QStringLiteral("Error"), QString::fromLatin1(kOutOfMemory), Buttons::Ok, Icon::Error);
}

bool GuardedApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        // What the failed command held has been released by the unwinding; the message needs little.
        showOutOfMemory(activeWindow());
        return false;
    }
}

} // namespace basepad::ui
