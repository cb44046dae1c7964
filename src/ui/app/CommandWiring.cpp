/*
 * Connects each tool area's commands to a new sequence window: DNA windows get tool, primer,
 * restriction, alignment and cloning commands plus GenBank and FASTA record exports, while protein
 * windows get only tool and alignment commands.
 */
#include "ui/app/CommandWiring.h"

#include <QAction>
#include <utility>

#include "ui/alignment/AlignCommands.h"
#include "ui/cloning/CloningCommands.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"
#include "ui/documents/RecordExport.h"
#include "ui/primers/PrimerCommands.h"
#include "ui/restriction/RestrictionCommands.h"
#include "ui/tools/ToolCommands.h"

namespace basepad::ui {

void installDnaCommands(DnaWindow &w) {
    installToolCommands(w);
    installPrimerCommands(w);
    installRestrictionCommands(w);
    installAlignCommands(w);
    installCloningCommands(w);
    const DnaWindowActions &actions = w.actions();
    for (auto [action, format] : {std::pair{actions.exportGenBank, ExportFormat::GenBank},
                                  std::pair{actions.exportFasta, ExportFormat::Fasta}}) {
        // Structured bindings cannot be captured directly before C++20, hence the init-capture of
        // format; the window is the connection's context, so the connection ends with it.
        QObject::connect(action, &QAction::triggered, &w, [&w, format = format] { askAndExportRecord(w, format); });
        action->setEnabled(true);
    }
}

void installProteinCommands(ProteinWindow &w) {
    installToolCommands(w);
    installAlignCommands(w);
}

} // namespace basepad::ui
