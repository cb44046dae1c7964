/*
 * Enables two DNA-window commands and opens the windows they ask for. openRestrictionMap maps the
 * selection or the whole text in a new window, hosted in the frame when there is one. That window
 * is closed when the DNA window is destroyed. Its circular box follows the document's topology
 * only when the whole text is mapped. Its site search starts at once, and its request for the
 * graphical map opens openMapView for the DNA window while that window still exists.
 */
#include "ui/restriction/RestrictionCommands.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>

#include "ui/common/ChildWindows.h"
#include "ui/common/UiText.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/restriction/CutSitesView.h"
#include "ui/restriction/MapViewWindow.h"
#include "ui/restriction/RestrictionMapWindow.h"

namespace basepad::ui {

void installRestrictionCommands(DnaWindow &w) {
    QAction *a = w.actions().openRestrictionMap;
    a->setEnabled(true);
    // A status tip set elsewhere is kept; only an empty one gets the default.
    if (a->statusTip().isEmpty())
        a->setStatusTip(trUi("打开限制性酶切图谱窗口"));
    // With &w as context, the connection goes when w is destroyed, so the reference captured by
    // the lambda is never used after that.
    QObject::connect(a, &QAction::triggered, &w, [&w] { openRestrictionMap(w); });
    QAction *map = w.actions().openMapView;
    map->setEnabled(true);
    QObject::connect(map, &QAction::triggered, &w, [&w] { openMapView(w); });
}

RestrictionMapWindow *openRestrictionMap(DnaWindow &w) {
    const std::string text = w.selectionOrAll();
    auto *form = new RestrictionMapWindow;
    titleAfterDocument(*form, form->windowTitle(), w);
    QWidget *frameChild = form;
    if (WindowHost *host = w.host()) {
        // frameChild is what the host returns for the form, or the form itself when there is no
        // host. It is what gets closed when the document goes.
        frameChild = host->addChildWindow(form, QSize(780, 540), true, ChildSize::outer);
    } else {
        form->show();
    }
    // The map belongs to its document: it goes when the document's window goes.
    QObject::connect(&w, &QObject::destroyed, frameChild, [frameChild] { frameChild->close(); });
    // For a 300-base selection of a 5000-base circular plasmid, whole is false, so the fragment is
    // mapped as a line whatever the topology.
    const bool whole = text.size() == w.text().size();
    form->cutSites->setCircular(w.isCircular() && whole);
    // The box follows the document's topology as it is switched.
    QObject::connect(w.actions().circular, &QAction::toggled, form,
                     [form, whole](bool circular) { form->cutSites->setCircular(circular && whole); });
    // The search reads the cut-sites box's topology, so the box is set before the search starts.
    form->siteSearch(text);
    QPointer<DnaWindow> dna(&w);
    // The request can come after the DNA window is gone; the QPointer then reads null and no map
    // opens.
    QObject::connect(form, &RestrictionMapWindow::mapViewRequested, form, [dna] {
        if (dna)
            openMapView(*dna);
    });
    return form;
}

} // namespace basepad::ui
