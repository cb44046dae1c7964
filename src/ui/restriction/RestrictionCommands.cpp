#include "ui/restriction/RestrictionCommands.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QSize>

#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"
#include "ui/restriction/CutSitesView.h"
#include "ui/restriction/RestrictionMapWindow.h"

namespace basepad::ui {

void installRestrictionCommands(DnaWindow &w) {
    QAction *a = w.actions().openRestrictionMap;
    a->setEnabled(true);
    if (a->statusTip().isEmpty())
        a->setStatusTip(QStringLiteral("Open the restriction map window"));
    QObject::connect(a, &QAction::triggered, &w, [&w] { openRestrictionMap(w); });
}

RestrictionMapWindow *openRestrictionMap(DnaWindow &w) {
    std::string text = w.selectedText();
    if (text.empty())
        text = w.text();
    auto *form = new RestrictionMapWindow;
    if (WindowHost *host = w.host()) {
        // 780 x 540 is the window's outer size, frame included; keep it centred at that size.
        QMdiSubWindow *sub = host->addChildWindow(form, QSize(780, 540), true);
        const QSize extra = sub->size() - QSize(780, 540);
        sub->resize(780, 540);
        sub->move(sub->pos() + QPoint(extra.width() / 2, extra.height() / 2));
    } else {
        form->show();
    }
    form->cutSites->setCircular(w.isCircular() && text.size() == w.text().size());
    form->siteSearch(text);
    return form;
}

} // namespace basepad::ui
