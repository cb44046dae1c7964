/*
 * Reads one sequence file as DNA, or as protein with --protein. It then either prints the sequence
 * or header, or saves the record to a second path.
 */
#include <ostream>

#include "cli/Cli.h"
#include "core/documents/SequenceFile.h"
#include "core/util/FileName.h"
#include "core/util/SafeFile.h"

namespace basepad::cli {

int cmdRead(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const SeqKind kind = args.flag("--protein") ? SeqKind::Protein : SeqKind::Dna;
    std::string sequence, header;
    if (!loadSequence(err, args, args.positionals[0], kind, sequence, &header))
        return kExitFailure;
    // With --header the header replaces the sequence in the output; the two are never printed
    // together.
    out << (args.flag("--header") ? header : sequence) << "\n";
    return kExitOk;
}

int cmdSave(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    const SeqKind kind = args.flag("--protein") ? SeqKind::Protein : SeqKind::Dna;
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], kind, record))
        return kExitFailure;
    const std::string &target = args.positionals[1];
    // Only the kind and the bases are passed to the writer; the record's name and features are
    // not.
    if (!writeSequenceFile(target, record.kind, record.sequence)) { // a protein record keeps its kind
        err << saveFailureMessage() << ": " << shownPath(target) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace basepad::cli
