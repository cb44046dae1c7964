#pragma once
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/documents/Alphabet.h"
#include "core/documents/EditorLayout.h"
#include "core/documents/SequenceRecords.h"
#include "core/primers/BindingSites.h"
#include "core/restriction/EnzymeSets.h"

namespace basepad::cli {

/// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

/// The options and arguments of one command line, as the parser found them.
struct ParsedArgs {
    std::string command;
    std::map<std::string, std::vector<std::string>> values; ///< option -> values in order
    std::map<std::string, bool> flags;                      ///< flag -> present
    std::vector<std::string> positionals;
    std::size_t record = 0; ///< --record N, 0-based

    bool flag(const std::string &name) const { return flags.count(name) != 0; }
    std::optional<std::string> value(const std::string &name) const; ///< last value given
    std::vector<std::string> all(const std::string &name) const;
};

/// Runs basepad-cli with args (without the program name). Returns the exit status.
int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

/// Prints a one-line explanation and the command's usage to err; returns kExitUsage.
int usageError(std::ostream &err, const std::string &command, const std::string &why);

/// Reads an integer option as the windows read entry fields. On failure prints the platform's
/// message and the usage and returns nothing.
std::optional<int> integerOption(std::ostream &err, const std::string &command, const std::string &text);

/// Parses "A-B" into a selection of a text of the given length (start A-1, length B-A+1, clamped
/// to the text). On a malformed range prints the usage error and returns nothing; *status is set.
std::optional<Selection> parseRange(std::ostream &err, const std::string &command, const std::string &text,
                                    std::size_t textLength, int *status);

/// Reads record args.record of FILE with the sequence windows' reader. On failure prints
/// "Cannot open the file: FILE" (or why the file or record cannot be read).
bool loadSequence(std::ostream &err, const ParsedArgs &args, const std::string &path, SeqKind kind,
                  std::string &sequence, std::string *header = nullptr);

// Command handlers; each in its own file under commands/.
int cmdRead(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdSave(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdReverse(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdTranslate(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdFind(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdOrf(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdVector(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdRestrict(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdPrimers(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdEvaluate(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdDesign(const ParsedArgs &args, std::ostream &out, std::ostream &err);

/// The words of a mispriming library file (FASTA or any sequence records; other text is one sequence).
/// On failure prints why ("Cannot open the file: FILE") and returns nothing.
std::unique_ptr<primers::WordCounts> readMisprimingLibrary(std::ostream &err, const std::string &path);
int cmdAlign(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdRecords(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdFeatures(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdExport(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdSites(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdOrfs(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdMap(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdPcr(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdClone(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdAssemble(const ParsedArgs &args, std::ostream &out, std::ostream &err);
int cmdGel(const ParsedArgs &args, std::ostream &out, std::ostream &err);

// Record choice and topology of the commands that read one sequence file.

/// Reads record args.record of FILE. On failure prints why to err: "Cannot open the file: FILE",
/// "Not a sequence file: FILE", "No record N in the file: FILE", or, unless basesOptional,
/// "Record N has no sequence" for a record without bases.
bool loadRecord(std::ostream &err, const ParsedArgs &args, const std::string &path, SeqKind kind,
                SequenceRecord &record, bool basesOptional = false);

/// The topology that --circular / --linear ask for, else the record's own.
Topology chosenTopology(const ParsedArgs &args, const SequenceRecord &record);

/// The table indices of a comma-separated list of enzyme names (as the table writes them or as
/// people type them: "EcoRI", "bamhi"), in list order (empty items skipped). On an unknown name, that name and no
/// indices.
std::vector<std::size_t> enzymeIndices(const std::string &list, std::string &unknown);

/// The basic table as a set (the first release's 59 enzymes).
const std::vector<const RestrictionEnzyme *> &basicSet();

/// The enzymes that --set (default defaultSet) and the list in option name; the whole set when
/// the option is not given. Prints the usage error and returns nothing on an unknown set or name.
std::optional<std::vector<const RestrictionEnzyme *>>
chosenEnzymes(std::ostream &err, const ParsedArgs &args, const std::string &option, const std::string &defaultSet);

/// Reads an integer option that must be at least min; prints the usage error otherwise.
std::optional<int> integerAtLeast(std::ostream &err, const ParsedArgs &args, const std::string &option, int min,
                                  int fallback);

} // namespace basepad::cli
