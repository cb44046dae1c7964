#include "ui/app/CommandWiring.h"

#include "ui/alignment/AlignCommands.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/primers/PrimerCommands.h"
#include "ui/restriction/RestrictionCommands.h"
#include "ui/tools/ToolCommands.h"

namespace basepad::ui {

void installDnaCommands(DnaWindow &w) {
    installToolCommands(w);
    installPrimerCommands(w);
    installRestrictionCommands(w);
    installAlignCommands(w);
}

void installProteinCommands(ProteinWindow &w) {
    installToolCommands(w);
    installAlignCommands(w);
}

} // namespace basepad::ui
