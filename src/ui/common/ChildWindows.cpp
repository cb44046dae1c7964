/*
 * Helpers that treat a child window alike whether it sits in an MDI sub-window of the frame or
 * stands alone: each checks whether the widget's parent is a QMdiSubWindow and acts on that
 * sub-window, else on the widget. Title following connects to the document's title signal. The
 * placement functions compute a top-left point from the widget's current size, so that size must
 * be set before they are called.
 */
#include "ui/common/ChildWindows.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <algorithm>

#include "ui/common/UserDialogs.h"

namespace basepad::ui {

void bringForward(QWidget *w) {
    // The frame wraps each child in a QMdiSubWindow, so raising the widget itself would not change
    // which child is active.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        if (sub->isMinimized())
            sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        return;
    }
    w->raise();
    w->activateWindow();
}

Answer askSaveChanges(QWidget *w) {
    bringForward(w);
    return dialogs().saveChangesQuestion(w, w->windowTitle());
}

void titleAfterDocument(QWidget &w, const QString &caption, const QWidget &document) {
    // caption is captured by value because the lambda lives on as a slot after this call; w by
    // reference, which holds because &w is the connection's context and Qt drops the connection
    // when w is destroyed.
    const auto update = [&w, caption](const QString &title) {
        w.setWindowTitle(caption + QStringLiteral(" - ") + title);
    };
    update(document.windowTitle());
    QObject::connect(&document, &QWidget::windowTitleChanged, &w, update);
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

void placeOver(QWidget &w, const QWidget &owner) {
    const QPoint ownerTop = owner.mapToGlobal(QPoint(0, 0));
    const QPoint centre = owner.mapToGlobal(owner.rect().center());
    QPoint at(centre.x() - w.width() / 2, std::max(ownerTop.y(), centre.y() - w.height() / 2));
    if (const QScreen *screen = owner.screen()) {
        const QRect area = screen->availableGeometry();
        // The max keeps the upper bound no smaller than the lower for std::clamp: on a screen from
        // 0 to 1919, a 400-wide window gets x within 0..1520, and a window wider than the screen
        // gets x = 0.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - w.width())));
        // Y is only pulled up, so that the bottom fits on screen; it is never pushed down, and
        // never pulled above the screen's top.
        at.setY(std::min(at.y(), std::max(area.top(), area.bottom() + 1 - w.height())));
    }
    w.move(at);
}

} // namespace basepad::ui
