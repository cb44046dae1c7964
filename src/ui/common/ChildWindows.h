#pragma once
#include <QList>

class QAction;
class QWidget;

namespace basepad::ui {

/// A child window whose menus the frame shows in its own menu bar, in place of its "文件" menu, while
/// the child is active. A menu bar the child carries for use on its own is hidden inside the frame.
class FrameMenus {
public:
    virtual ~FrameMenus() = default;
    virtual QList<QAction *> menuBarActions() const = 0;
};

/// Closes a window shown inside the frame: through its MDI sub-window when it has one (so the frame's
/// window list and close handling see it), else the widget itself (tests, no frame).
void closeChildWindow(QWidget *w);

/// Moves a top-level window to the centre of the primary screen.
void centreOnScreen(QWidget &w);

} // namespace basepad::ui
