/*
 * Finds the window's direct child named primerDesign, or creates one, so each window keeps one
 * set.
 */
#include "ui/primers/PrimerDesign.h"

#include "ui/documents/DnaWindow.h"

namespace basepad::ui {

PrimerDesign &PrimerDesign::of(DnaWindow &w) {
    auto *design = w.findChild<PrimerDesign *>(QStringLiteral("primerDesign"), Qt::FindDirectChildrenOnly);
    return design ? *design : *new PrimerDesign(&w);
}

} // namespace basepad::ui
