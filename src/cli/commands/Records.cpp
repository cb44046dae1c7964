#include <ostream>

#include "cli/Cli.h"
#include "core/documents/SequenceFile.h"
#include "core/util/FileName.h"
#include "core/util/SafeFile.h"

namespace basepad::cli {

int cmdRecords(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const std::string &path = args.positionals[0];
    std::vector<SequenceRecord> records;
    switch (readSequenceRecords(path, SeqKind::Dna, records)) {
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
    for (std::size_t i = 0; i < records.size(); ++i)
        out << i + 1 << '\t' << records[i].name << '\t' << records[i].sequence.size() << '\t'
            << (records[i].topology == Topology::Circular ? "circular" : "linear") << '\n';
    return kExitOk;
}

int cmdFeatures(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], SeqKind::Dna, record))
        return kExitFailure;
    for (const auto &f : record.features)
        out << f.type << '\t' << f.location << '\t' << featureLabel(f) << '\n';
    return kExitOk;
}

} // namespace basepad::cli
