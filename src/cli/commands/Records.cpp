#include <ostream>

#include "cli/Cli.h"
#include "core/documents/FeatureSpans.h"
#include "core/documents/SequenceFile.h"
#include "core/util/FileName.h"
#include "core/util/SafeFile.h"

namespace basepad::cli {

int cmdRecords(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const std::string &path = args.positionals[0];
    // Listed as read, one record at a time: a file of a million records needs no million records.
    std::size_t n = 0;
    const ReadStatus status = scanSequenceRecords(path, SeqKind::Dna, [&](SequenceRecord &&r) {
        out << ++n << '\t' << r.name << '\t' << r.sequence.size() << '\t'
            << (r.topology == Topology::Circular ? "circular" : "linear");
        if (r.lacksSequence())
            out << "\tno sequence";
        out << '\n';
        return true;
    });
    switch (status) {
    case ReadStatus::Ok:
    case ReadStatus::NoSuchRecord:
        break;
    case ReadStatus::CannotOpen:
        err << cannotOpenMessage(path) << ": " << shownPath(path) << "\n";
        return kExitFailure;
    case ReadStatus::NotSequence:
        err << kNotSequenceFile << ": " << shownPath(path) << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

int cmdFeatures(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], SeqKind::Dna, record, true))
        return kExitFailure;
    // A feature that cannot be placed or was read malformed carries its note as a fourth field.
    const bool circular = record.topology == Topology::Circular;
    for (const auto &f : record.features) {
        out << f.type << '\t' << f.location << '\t' << featureLabel(f);
        std::string note = featureNote(f, record.sequence.size(), circular);
        // Without bases every location is past the end: only what was read malformed is noted.
        if (record.lacksSequence() && note == kLocationOutOfRange)
            note.clear();
        if (!note.empty())
            out << '\t' << note;
        out << '\n';
    }
    return kExitOk;
}

} // namespace basepad::cli
