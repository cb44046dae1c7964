/*
 * Writes one loaded record to the target path as FASTA or GenBank text. --format is checked before
 * the file is read, and the whole text is written in one atomic step.
 */
#include <ostream>

#include "cli/Cli.h"
#include "core/documents/RecordWriters.h"
#include "core/documents/SequenceFile.h"

namespace basepad::cli {

int cmdExport(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    const auto format = args.value("--format");
    if (!format)
        return usageError(err, args.command, "missing --format");
    if (*format != "fasta" && *format != "genbank")
        return usageError(err, args.command, "--format takes fasta or genbank, not '" + *format + "'");
    const SeqKind kind = args.flag("--protein") ? SeqKind::Protein : SeqKind::Dna;
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], kind, record))
        return kExitFailure;
    // FASTA takes only the record and its kind; GenBank also takes the chosen topology and today's
    // date for its locus line.
    const std::string text = *format == "fasta"
                                 ? fastaText(record, record.kind)
                                 : genBankText(record, record.kind, chosenTopology(args, record), locusDateToday());
    const std::string &target = args.positionals[1];
    if (!writeFileAtomically(target, text)) {
        err << kCannotWriteFile << ": " << target << "\n";
        return kExitFailure;
    }
    // Features the GenBank text could not carry are listed only after a successful write, and they
    // do not change the exit status.
    if (*format == "genbank")
        for (const auto &left : featuresLeftOut(record, chosenTopology(args, record)))
            err << "Feature left out: " << left << "\n";
    return kExitOk;
}

} // namespace basepad::cli
