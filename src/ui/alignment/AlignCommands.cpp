/*
 * Enables the window's open-alignment action and connects it to open an alignment window for that
 * window and its host.
 */
#include "ui/alignment/AlignCommands.h"

#include <QAction>

#include "ui/documents/SequenceWindow.h"
#include "ui/alignment/AlignmentWindow.h"

namespace basepad::ui {

void installAlignCommands(basepad::ui::SequenceWindow &w) {
    QAction *a = w.actions().openAlignmentWindow;
    a->setEnabled(true);
    QObject::connect(a, &QAction::triggered, &w, [&w] { openAlignmentWindow(w, w.host()); });
}

} // namespace basepad::ui
