/*
 * Exports a DNA window as a single FASTA or GenBank record. exportRecord collects the name,
 * description, metadata, text, features and topology into a SequenceRecord, renders it in the
 * chosen format and writes the bytes with saveFile. askAndExportRecord proposes a path beside the
 * window's file, asks the user for one, and exports only when a path was chosen. Neither function
 * changes the window's document.
 */
#include "ui/documents/RecordExport.h"

#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include "core/documents/RecordWriters.h"
#include "core/documents/SequenceFile.h"
#include "core/util/SafeFile.h"
#include "ui/common/UserDialogs.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/FeatureListView.h"

namespace basepad::ui {

bool exportRecord(DnaWindow &w, const QString &path, ExportFormat format) {
    SequenceRecord record;
    // A window with no record names uses its file's complete base name: "/x/lib.v2.gb" gives
    // "lib.v2". Otherwise the name of the window's current record is used.
    record.name = w.recordNames().empty() ? QFileInfo(w.fileName()).completeBaseName().toStdString()
                                          : w.recordNames()[w.recordIndex()];
    record.description = w.recordDescription();
    record.metadata = w.recordMetadata();
    record.sequence = w.text();
    record.features = w.featureList()->features();
    const Topology topology = w.isCircular() ? Topology::Circular : Topology::Linear;
    record.topology = topology;
    // Only GenBank output takes the topology and today's date for its LOCUS line; the FASTA text
    // is built from the record alone.
    const std::string bytes = format == ExportFormat::Fasta
                                  ? fastaText(record, SeqKind::Dna)
                                  : genBankText(record, SeqKind::Dna, topology, locusDateToday());
    if (saveFile(path.toStdString(), bytes)) {
        // After a successful GenBank write, features that featuresLeftOut reports are named on the
        // status bar: the first one, plus ", ..." when there are more. The export still returns
        // true.
        if (format == ExportFormat::GenBank)
            if (const auto left = featuresLeftOut(record, topology); !left.empty())
                w.findChild<QStatusBar *>()->showMessage(QStringLiteral("Feature left out: ") +
                                                         QString::fromStdString(left.front()) +
                                                         (left.size() > 1 ? QStringLiteral(", ...") : QString()));
        return true;
    }
    showMessage(&w, QStringLiteral("Error"), QString::fromLatin1(kCannotWriteFile));
    return false;
}

void askAndExportRecord(DnaWindow &w, ExportFormat format) {
    const bool fasta = format == ExportFormat::Fasta;
    const QString extension = fasta ? QStringLiteral("fasta") : QStringLiteral("gb");
    // Proposed: beside the window's file, under its name (another record's under the record's name).
    QString proposed;
    // Untitled documents propose no path, and the dialog is given an empty string.
    if (!w.document().isUntitled()) {
        const QFileInfo info(w.fileName());
        // Record 0, or an index past the names, proposes the file's own base name. Any other
        // record proposes its own name: record 2 named "pBR322" of "/x/lib.gb" gives
        // "/x/pBR322.gb".
        const QString stem = w.recordIndex() > 0 && w.recordIndex() < w.recordNames().size()
                                 ? QString::fromStdString(w.recordNames()[w.recordIndex()])
                                 : info.completeBaseName();
        proposed = info.dir().filePath(stem + QLatin1Char('.') + extension);
    }
    const QString path = dialogs().saveFile(
        &w, fasta ? QStringLiteral("FASTA|*.fasta|All Files|*.*") : QStringLiteral("GenBank|*.gb|All Files|*.*"),
        extension, proposed);
    if (!path.isEmpty())
        exportRecord(w, path, format);
}

} // namespace basepad::ui
