#include "ui/restriction/RestrictionCommands.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>

#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/restriction/CutSitesView.h"
#include "ui/restriction/MapViewWindow.h"
#include "ui/restriction/RestrictionMapWindow.h"

namespace basepad::ui {

void installRestrictionCommands(DnaWindow &w) {
    QAction *a = w.actions().openRestrictionMap;
    a->setEnabled(true);
    if (a->statusTip().isEmpty())
        a->setStatusTip(QStringLiteral("Open the restriction map window"));
    QObject::connect(a, &QAction::triggered, &w, [&w] { openRestrictionMap(w); });
    QAction *map = w.actions().openMapView;
    map->setEnabled(true);
    QObject::connect(map, &QAction::triggered, &w, [&w] { openMapView(w); });
}

RestrictionMapWindow *openRestrictionMap(DnaWindow &w) {
    const std::string text = w.selectionOrAll();
    auto *form = new RestrictionMapWindow;
    if (WindowHost *host = w.host()) {
        host->addChildWindow(form, QSize(780, 540), true, ChildSize::outer);
    } else {
        form->show();
    }
    form->cutSites->setCircular(w.isCircular() && text.size() == w.text().size());
    form->siteSearch(text);
    QPointer<DnaWindow> dna(&w);
    QObject::connect(form, &RestrictionMapWindow::mapViewRequested, form, [dna] {
        if (dna)
            openMapView(*dna);
    });
    return form;
}

} // namespace basepad::ui
