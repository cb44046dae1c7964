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

/// A child window holding work that may be unsaved: it asks before it goes.
class AsksBeforeClosing {
public:
    virtual ~AsksBeforeClosing() = default;
    /// The close question, with the window brought forward; true when the window may close
    /// (nothing unsaved, saved, or not wanted).
    virtual bool maybeSave() = 0;
    /// The question was asked already (on Exit, or by the window's owner): close without asking again.
    virtual void setCloseConfirmed() = 0;
};

/// Brings a child window forward (made the frame's active child) and asks "Save Changes?" about it,
/// naming it by its title.
enum class Answer;
Answer askSaveChanges(QWidget *w);

/// Makes a window shown inside the frame its active child, restored if it was minimised; a window
/// outside a frame is raised and activated.
void bringForward(QWidget *w);

/// Closes a window shown inside the frame: through its MDI sub-window when it has one (so the frame's
/// window list and close handling see it), else the widget itself (tests, no frame).
void closeChildWindow(QWidget *w);

/// Titles a window that shows something of a document "caption - document title", following the
/// document's title as it changes (a save under another name).
void titleAfterDocument(QWidget &w, const QString &caption, const QWidget &document);

/// Moves a top-level window to the centre of the primary screen.
void centreOnScreen(QWidget &w);

/// Moves a top-level window over the middle of the window it belongs to, never above that window's
/// top (so never over the frame's title or menu bar) and inside the screen where it fits.
void placeOver(QWidget &w, const QWidget &owner);

} // namespace basepad::ui
