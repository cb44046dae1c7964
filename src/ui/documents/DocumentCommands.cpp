#include "ui/documents/DocumentCommands.h"

#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/primers/PrimerCommands.h"
#include "ui/restriction/RestrictionCommands.h"
#include "ui/tools/ToolCommands.h"
#include "ui/alignment/AlignCommands.h"

namespace basepad::ui {

void installDnaCommands(DnaWindow &w) {
    // Each tool adds one call here, e.g. installReverseCommands(w);
    installToolCommands(w);
    installPrimerCommands(w);
    installRestrictionCommands(w);
    installAlignCommands(w);
    (void)w;
}

void installProteinCommands(ProteinWindow &w) {
    // Each tool adds one call here.
    installToolCommands(w);
    installAlignCommands(w);
    (void)w;
}

} // namespace basepad::ui
