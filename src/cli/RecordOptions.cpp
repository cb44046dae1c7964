/*
 * Helpers for the commands that read one sequence file: loading the chosen record with one error
 * line per failure, choosing a topology from the flags, and reading an integer option with a lower
 * bound.
 */
#include "cli/RecordOptions.h"

#include <ostream>

#include "core/documents/SequenceFile.h"

namespace basepad::cli {

// args.record is 0-based, and the message counts from 1: a record index of 2 that is absent prints
// "No record 3".
bool loadRecord(std::ostream &err, const ParsedArgs &args, const std::string &path, SeqKind kind,
                SequenceRecord &record) {
    switch (readSequenceRecord(path, kind, args.record, record)) {
    case ReadStatus::Ok:
        return true;
    case ReadStatus::CannotOpen:
        err << kCannotOpenFile << ": " << path << "\n";
        return false;
    case ReadStatus::NotSequence:
        err << kNotSequenceFile << ": " << path << "\n";
        return false;
    case ReadStatus::NoSuchRecord:
        err << "No record " << args.record + 1 << " in the file: " << path << "\n";
        return false;
    }
    // Reached only for a status that no case above handles.
    return false;
}

Topology chosenTopology(const ParsedArgs &args, const SequenceRecord &record) {
    // --circular is checked first, so it wins when both flags are given.
    if (args.flag("--circular"))
        return Topology::Circular;
    if (args.flag("--linear"))
        return Topology::Linear;
    return record.topology;
}

std::optional<int> integerAtLeast(std::ostream &err, const ParsedArgs &args, const std::string &option, int min,
                                  int fallback) {
    const auto text = args.value(option);
    // An absent option gives the fallback without checking it against min.
    if (!text)
        return fallback;
    const auto n = integerOption(err, args.command, *text);
    // integerOption has already printed its own message and the usage.
    if (!n)
        return std::nullopt;
    if (*n < min) {
        usageError(err, args.command, option + " must be " + std::to_string(min) + " or more");
        return std::nullopt;
    }
    return n;
}

} // namespace basepad::cli
