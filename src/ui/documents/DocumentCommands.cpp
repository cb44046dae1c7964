#include "documents/DocumentCommands.h"

#include "documents/TDNAForm.h"
#include "documents/TProForm.h"

void installDnaCommands(TDNAForm &w) {
    // Each tool adds one call here, e.g. installReverseCommands(w);
    (void)w;
}

void installProteinCommands(TProForm &w) {
    // Each tool adds one call here.
    (void)w;
}
