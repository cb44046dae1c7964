#pragma once
#include <iosfwd>
#include <optional>
#include <string>

#include "cli/Cli.h"
#include "core/documents/SequenceRecords.h"

namespace basepad::cli {

/// Reads record args.record of FILE. On failure prints why to err: "Cannot open the file: FILE",
/// "Not a sequence file: FILE" or "No record N in the file: FILE".
bool loadRecord(std::ostream &err, const ParsedArgs &args, const std::string &path, SeqKind kind,
                SequenceRecord &record);

/// The topology that --circular / --linear ask for, else the record's own.
Topology chosenTopology(const ParsedArgs &args, const SequenceRecord &record);

/// Reads an integer option that must be at least min; prints the usage error otherwise.
std::optional<int> integerAtLeast(std::ostream &err, const ParsedArgs &args, const std::string &option, int min,
                                  int fallback);

} // namespace basepad::cli
