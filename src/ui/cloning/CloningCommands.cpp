/*
 * Connects a DNA window's three cloning actions to dialogs, and opens a PCR dialog with its
 * primers filled in. Each trigger creates a new CloningDialog for its reaction that deletes itself
 * when closed. The dialog's parent is the host frame when the window has a host.
 */
#include "ui/cloning/CloningCommands.h"

#include <QAction>
#include <QLineEdit>

#include "ui/cloning/CloningDialog.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/WindowHost.h"

namespace basepad::ui {
namespace {

CloningDialog *openDialog(DnaWindow &w, CloningDialog::Reaction reaction) {
    // Without a host, the window itself becomes the dialog's parent.
    auto *dialog = new CloningDialog(reaction, w, w.host() ? w.host()->hostWidget() : &w);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

} // namespace

void installCloningCommands(DnaWindow &w) {
    DnaWindow *self = &w;
    const DnaWindowActions &a = w.actions();
    const std::pair<QAction *, CloningDialog::Reaction> items[] = {
        {a.cloningPcr, CloningDialog::Reaction::Pcr},
        {a.cloningRestriction, CloningDialog::Reaction::RestrictionCloning},
        {a.cloningAssembly, CloningDialog::Reaction::Assembly},
    };
    for (const auto &[action, reaction] : items) {
        action->setEnabled(true);
        // With the window as context object, the connection ends when the window is destroyed.
        // Until then the lambda's self pointer is always valid.
        QObject::connect(action, &QAction::triggered, &w, [self, r = reaction] { openDialog(*self, r); });
    }
}

CloningDialog *openPcrDialog(DnaWindow &w, const QString &forward, const QString &reverse) {
    CloningDialog *dialog = openDialog(w, CloningDialog::Reaction::Pcr);
    dialog->forwardPrimer->setText(forward);
    dialog->reversePrimer->setText(reverse);
    // run is called at once, so the products are listed without pressing "运行". The primer fields
    // exist here because the dialog was made for PCR.
    dialog->run();
    return dialog;
}

} // namespace basepad::ui
