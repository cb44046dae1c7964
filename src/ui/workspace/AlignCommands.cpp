/*
 * Enables the sequence window's alignment action, when it has one, and makes it call
 * SeqAlignment1Click for that window.
 */
#include "workspace/AlignCommands.h"

#include <QAction>

#include "documents/SequenceWindow.h"
#include "workspace/TAlignForm.h"

void installAlignCommands(basepad::ui::SequenceWindow &w) {
    QAction *a = w.action(QStringLiteral("SeqAlignment1Click"));
    if (!a)
        return;
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, &w, [&w] { SeqAlignment1Click(w); });
}
