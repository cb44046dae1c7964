#pragma once
#include <QSize>
#include <QString>
#include <cstddef>
#include <string>

class QMdiSubWindow;
class QWidget;

namespace basepad {
struct VectorSites;
}

namespace basepad::ui {

class DnaWindow;
class ProteinWindow;

/// Whether the size given for a child window is its client area or its outer size, frame included.
enum class ChildSize { client, outer };

/// What a window may ask of the frame that holds it: new and current sequence windows, the
/// remembered vector sites and a place for child windows. The frame hands itself to the windows
/// it creates, so nothing below it has to reach up for it.
class WindowHost {
public:
    virtual ~WindowHost() = default;

    virtual DnaWindow *newDnaWindow() = 0;
    virtual ProteinWindow *newProteinWindow() = 0;
    /// A new window holding text unchanged and header; it starts modified.
    virtual DnaWindow *showDnaResult(const std::string &text, const std::string &header) = 0;
    virtual ProteinWindow *showProteinResult(const std::string &text, const std::string &header) = 0;
    /// The most recently created window of each kind; nullptr once that window has closed.
    virtual DnaWindow *currentDnaWindow() const = 0;
    virtual ProteinWindow *currentProteinWindow() const = 0;
    /// The visible window of each kind that was active most recently; nullptr when none is open.
    virtual DnaWindow *activeDnaWindow() const = 0;
    virtual ProteinWindow *activeProteinWindow() const = 0;
    /// The vector sites last confirmed in any DNA window.
    virtual basepad::VectorSites &vectorSites() = 0;
    /// Adds a child window of the given size, shown and active; centred, or cascaded from the top left.
    virtual QMdiSubWindow *addChildWindow(QWidget *w, QSize size, bool centred,
                                          ChildSize sizeOf = ChildSize::client) = 0;
    /// The frame's "open DNA file" question and read.
    virtual void openDnaFile() = 0;
    /// Reads record (0-based) of path into the current protein window when it is empty, else into a new one.
    virtual void openInProteinWindow(const QString &path, std::size_t record) = 0;
    virtual void showAbout() = 0;
    /// The frame as a widget: owner of floating dialogs, brought to the front after a find.
    virtual QWidget *hostWidget() = 0;
};

} // namespace basepad::ui
