#include "documents/DocumentCommands.h"

#include "documents/TDNAForm.h"
#include "documents/TProForm.h"
#include "primers/PrimerCommands.h"
#include "restriction/RestrictionCommands.h"
#include "tools/ToolCommands.h"
#include "workspace/AlignCommands.h"

void installDnaCommands(TDNAForm &w) {
    // Each tool adds one call here, e.g. installReverseCommands(w);
    installToolCommands(w);
    installPrimerCommands(w);
    installRestrictionCommands(w);
    installAlignCommands(w);
    (void)w;
}

void installProteinCommands(TProForm &w) {
    // Each tool adds one call here.
    installToolCommands(w);
    installAlignCommands(w);
    (void)w;
}
