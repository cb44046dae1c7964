#include "restriction/RestrictionCommands.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QSize>

#include "app/TMForm.h"
#include "documents/TDNAForm.h"
#include "restriction/TRForm2.h"

void installRestrictionCommands(TDNAForm &w) {
    QAction *a = w.action(QStringLiteral("RestrictionMap1Click"));
    if (!a)
        return;
    a->setEnabled(true);
    if (a->statusTip().isEmpty())
        a->setStatusTip(QStringLiteral("Open the restriction map window"));
    QObject::connect(a, &QAction::triggered, &w, [&w] { RestrictionMap1Click(w); });
}

TRForm2 *RestrictionMap1Click(TDNAForm &w) {
    std::string text = w.selectedText();
    if (text.empty())
        text = w.text();
    auto *form = new TRForm2;
    if (TMForm *frame = TMForm::instance()) {
        // 780 x 540 is the window's outer size, frame included; keep it centred at that size.
        QMdiSubWindow *sub = frame->addChildWindow(form, QSize(780, 540), true);
        const QSize extra = sub->size() - QSize(780, 540);
        sub->resize(780, 540);
        sub->move(sub->pos() + QPoint(extra.width() / 2, extra.height() / 2));
    } else {
        form->show();
    }
    form->siteSearch(text);
    return form;
}
