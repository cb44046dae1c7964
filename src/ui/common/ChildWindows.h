#pragma once

class QWidget;

namespace basepad::ui {

/// Closes a window shown inside the frame: through its MDI sub-window when it has one (so the frame's
/// window list and close handling see it), else the widget itself (tests, no frame).
void closeChildWindow(QWidget *w);

/// Moves a top-level window to the centre of the primary screen.
void centreOnScreen(QWidget &w);

/// Moves a top-level window over the middle of the window it belongs to, never above that window's
/// top (so never over the frame's title or menu bar) and inside the screen where it fits.
void placeOver(QWidget &w, const QWidget &owner);

} // namespace basepad::ui
