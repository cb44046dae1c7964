/*
 * Parses basepad-cli command lines against one static table, where each command names its options,
 * the bounds on its positional arguments and its handler. run matches the first argument to a
 * command, sorts the rest into flags, option values and positionals, checks counts and the options
 * shared by all commands, then calls the handler. An out-of-memory error becomes a failure exit.
 * The helpers that follow are used by handlers to load one record, parse ranges and integers, pick
 * enzymes and choose topology. Usage errors print the reason, then that command's synopsis.
 */
#include "cli/Cli.h"

#include <new>
#include <ostream>

#include "core/documents/SequenceFile.h"
#include "core/restriction/EnzymeSets.h"
#include "core/restriction/EnzymeTable.h"
#include "core/util/FileName.h"
#include "core/util/PlatformInt.h"
#include "core/util/SafeFile.h"

#ifndef BASEPAD_VERSION
// Used when the build defines no version.
#define BASEPAD_VERSION "0"
#endif

namespace basepad::cli {
namespace {

// takesValue decides whether run stores a value (the next argument or the text after "=") or just
// sets a flag.
struct OptionSpec {
    std::string name; ///< with the leading "--"
    bool takesValue;
};

using Handler = int (*)(const ParsedArgs &, std::ostream &, std::ostream &);

// run checks the positional bounds only after every argument is read. clone allows exactly zero,
// so all its inputs come through options.
struct CommandSpec {
    std::string name;
    std::string synopsis;
    std::vector<OptionSpec> options;
    std::size_t minPositionals;
    std::size_t maxPositionals; ///< SIZE_MAX: any number
    Handler handler;
};

// The table is built on the first call, and findCommand hands out pointers into it that stay valid
// for the program's life. Each synopsis is the exact line printUsage prints.
const std::vector<CommandSpec> &commands() {
    static const std::vector<CommandSpec> table = {
        {"read",
         "basepad-cli read [--protein] [--header] FILE",
         {{"--protein", false}, {"--header", false}, {"--record", true}},
         1,
         1,
         cmdRead},
        {"save", "basepad-cli save [--protein] IN OUT", {{"--protein", false}, {"--record", true}}, 2, 2, cmdSave},
        {"reverse",
         "basepad-cli reverse [--complement] [--range A-B] FILE",
         {{"--complement", false}, {"--range", true}, {"--record", true}},
         1,
         1,
         cmdReverse},
        {"translate",
         "basepad-cli translate [--frames 1|3|6] [--table N] [--range A-B] FILE",
         {{"--frames", true}, {"--table", true}, {"--range", true}, {"--record", true}},
         1,
         1,
         cmdTranslate},
        {"find",
         "basepad-cli find [--protein] PATTERN FILE",
         {{"--protein", false}, {"--record", true}},
         2,
         2,
         cmdFind},
        {"orf", "basepad-cli orf FILE", {{"--record", true}}, 1, 1, cmdOrf},
        {"vector",
         "basepad-cli vector [--left SITE] [--right SITE] FILE",
         {{"--left", true}, {"--right", true}, {"--record", true}},
         1,
         1,
         cmdVector},
        {"restrict",
         "basepad-cli restrict [--range A-B] [--sort cuts|name] [--map all|single|NAMES] [--translate S-E] FILE",
         {{"--range", true}, {"--sort", true}, {"--map", true}, {"--translate", true}, {"--record", true}},
         1,
         1,
         cmdRestrict},
        {"primers",
         "basepad-cli primers [--preset standard|high|low] [--set KEY=VALUE]... [--range A-B] [--pairs best|all] "
         "[--flags] [--mispriming FILE.fa] FILE",
         {{"--preset", true},
          {"--set", true},
          {"--range", true},
          {"--pairs", true},
          {"--record", true},
          {"--flags", false},
          {"--mispriming", true}},
         1,
         1,
         cmdPrimers},
        {"evaluate", "basepad-cli evaluate PRIMER", {}, 1, 1, cmdEvaluate},
        {"design",
         "basepad-cli design [--range A-B] [--product MIN-MAX] [--settings FILE] [--mispriming FILE.fa] "
         "[--any-sites] FILE",
         {{"--range", true},
          {"--product", true},
          {"--settings", true},
          {"--mispriming", true},
          {"--any-sites", false},
          {"--record", true}},
         1,
         1,
         cmdDesign},
        {"align",
         "basepad-cli align [--mode standard|fast|accurate] [--threads N] [--files] [--out FILE] [--tree FILE] "
         "[--format aligned|fasta|clustal|msf|phylip|phylip-relaxed|stockholm] [--figure FILE.svg|FILE.pdf] FILE...",
         {{"--mode", true},
          {"--threads", true},
          {"--files", false},
          {"--out", true},
          {"--tree", true},
          {"--format", true},
          {"--figure", true}},
         1,
         SIZE_MAX,
         cmdAlign},
        {"records", "basepad-cli records FILE", {}, 1, 1, cmdRecords},
        {"features", "basepad-cli features [--record N] FILE", {{"--record", true}}, 1, 1, cmdFeatures},
        {"export",
         "basepad-cli export --format fasta|genbank [--record N] [--protein] [--circular|--linear] IN OUT",
         {{"--format", true}, {"--record", true}, {"--protein", false}, {"--circular", false}, {"--linear", false}},
         2,
         2,
         cmdExport},
        {"sites",
         "basepad-cli sites [--set NAME] [--enzymes NAMES] [--record N] [--circular|--linear] FILE",
         {{"--set", true}, {"--enzymes", true}, {"--record", true}, {"--circular", false}, {"--linear", false}},
         1,
         1,
         cmdSites},
        {"orfs",
         "basepad-cli orfs [--min-length N] [--strand both|plus|minus] [--table N] [--starts atg|table] "
         "[--record N] [--circular|--linear] FILE",
         {{"--min-length", true},
          {"--strand", true},
          {"--starts", true},
          {"--table", true},
          {"--record", true},
          {"--circular", false},
          {"--linear", false}},
         1,
         1,
         cmdOrfs},
        {"map",
         "basepad-cli map [--set NAME] [--enzymes unique|all|NAMES] [--features] [--orfs N] [--range A-B] [--record N] "
         "[--circular|--linear] --out FILE.svg|FILE.pdf|FILE.png FILE",
         {{"--set", true},
          {"--enzymes", true},
          {"--range", true},
          {"--features", false},
          {"--orfs", true},
          {"--record", true},
          {"--circular", false},
          {"--linear", false},
          {"--out", true}},
         1,
         1,
         cmdMap},
        {"pcr",
         "basepad-cli pcr --forward SEQ --reverse SEQ [--min-anneal N] [--record N] [--circular|--linear] "
         "[--out FILE.gb] TEMPLATE",
         {{"--forward", true},
          {"--reverse", true},
          {"--min-anneal", true},
          {"--record", true},
          {"--circular", false},
          {"--linear", false},
          {"--out", true}},
         1,
         1,
         cmdPcr},
        {"clone",
         "basepad-cli clone --vector FILE --vector-enzymes E1[,E2] --insert FILE --insert-enzymes E1[,E2] "
         "[--set NAME] [--out FILE.gb]",
         {{"--vector", true},
          {"--vector-enzymes", true},
          {"--insert", true},
          {"--insert-enzymes", true},
          {"--set", true},
          {"--circular", false},
          {"--linear", false},
          {"--out", true}},
         0,
         0,
         cmdClone},
        {"assemble",
         "basepad-cli assemble --method overlap|golden-gate [--min-overlap N] [--enzyme NAME] [--set NAME] "
         "[--out FILE.gb] FILE...",
         {{"--method", true},
          {"--min-overlap", true},
          {"--enzyme", true},
          {"--set", true},
          {"--circular", false},
          {"--linear", false},
          {"--out", true}},
         1,
         SIZE_MAX,
         cmdAssemble},
        {"gel",
         "basepad-cli gel [--ladder 1kb|100bp] [--set NAME] [--enzymes NAMES] [--circular|--linear] "
         "[--out FILE.svg|FILE.pdf|FILE.png] FILE...",
         {{"--ladder", true},
          {"--set", true},
          {"--enzymes", true},
          {"--circular", false},
          {"--linear", false},
          {"--out", true}},
         1,
         SIZE_MAX,
         cmdGel},
    };
    return table;
}

// Exact-name linear search. Null means unknown, and printUsage reads null as every command.
const CommandSpec *findCommand(const std::string &name) {
    for (const auto &c : commands())
        if (c.name == name)
            return &c;
    return nullptr;
}

// With a command given, only its synopsis is printed; with null, every synopsis plus the general
// lines.
void printUsage(std::ostream &os, const CommandSpec *only) {
    os << "usage:\n";
    for (const auto &c : commands())
        if (!only || only == &c)
            os << "  " << c.synopsis << "\n";
    if (!only)
        os << "  basepad-cli --help | --version\n  basepad-cli COMMAND --help\n"
              "every command that reads one sequence file takes --record N (record N of a multi-record file)\n";
}

} // namespace

// The last occurrence wins: "--set a --set b" gives "b". An absent option or an empty list gives
// nullopt.
std::optional<std::string> ParsedArgs::value(const std::string &name) const {
    auto it = values.find(name);
    if (it == values.end() || it->second.empty())
        return std::nullopt;
    return it->second.back();
}

// Returns every value in the order given, for repeatable options such as primers' --set.
std::vector<std::string> ParsedArgs::all(const std::string &name) const {
    auto it = values.find(name);
    return it == values.end() ? std::vector<std::string>{} : it->second;
}

// Returns kExitUsage so callers can return it directly. An empty or unknown command name prints
// the full usage, since findCommand returns null.
int usageError(std::ostream &err, const std::string &command, const std::string &why) {
    err << "basepad-cli: " << why << "\n";
    printUsage(err, findCommand(command));
    return kExitUsage;
}

// On failure, this prints the message and usage but leaves the exit code to the caller, which sees
// nullopt.
std::optional<int> integerOption(std::ostream &err, const std::string &command, const std::string &text) {
    auto v = parsePlatformInt(text);
    if (!v) {
        // The platform's text alone, as the windows show it, then the usage.
        err << invalidIntegerMessage(text) << "\n";
        printUsage(err, findCommand(command));
    }
    return v;
}

std::optional<Selection> parseRange(std::ostream &err, const std::string &command, const std::string &text,
                                    std::size_t textLength, int *status) {
    // The search starts at index 1, so a leading minus stays with A instead of being taken as the
    // separator.
    const auto dash = text.find('-', 1);
    if (dash == std::string::npos) {
        *status = usageError(err, command, "malformed range '" + text + "' (expected A-B)");
        return std::nullopt;
    }
    const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
    auto va = parsePlatformInt(a);
    if (!va) {
        integerOption(err, command, a);
        *status = kExitUsage;
        return std::nullopt;
    }
    auto vb = parsePlatformInt(b);
    if (!vb) {
        integerOption(err, command, b);
        *status = kExitUsage;
        return std::nullopt;
    }
    // Both ends count from 1 and B may equal A: "3-3" is accepted, "5-2" is refused.
    if (*va < 1 || *vb < *va) {
        *status = usageError(err, command, "malformed range '" + text + "' (expected 1 <= A <= B)");
        return std::nullopt;
    }
    *status = kExitOk;
    // Each failing path above set *status to kExitUsage, so callers tell success from failure by
    // *status as well as by the result.
    auto sel = selectFromTo(*va, *vb, textLength);
    // A range wholly past the end selects nothing: the caret stands at the end of the text.
    return sel ? *sel : Selection{textLength, 0};
}

// Wraps loadRecord for commands that need only the bases and optionally the header; a null header
// is skipped. On false, loadRecord has already printed the message.
bool loadSequence(std::ostream &err, const ParsedArgs &args, const std::string &path, SeqKind kind,
                  std::string &sequence, std::string *header) {
    SequenceRecord record;
    if (!loadRecord(err, args, path, kind, record))
        return false;
    sequence = std::move(record.sequence);
    if (header)
        *header = std::move(record.header);
    return true;
}

// args[0] is the command itself, with no program name before it. An empty vector is a usage error,
// not a crash.
int run(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    if (args.empty())
        return usageError(err, "", "missing command");
    const std::string &first = args[0];
    if (first == "--help" || first == "-h") {
        printUsage(out, nullptr);
        return kExitOk;
    }
    if (first == "--version") {
        out << "basepad-cli " << BASEPAD_VERSION << "\n";
        return kExitOk;
    }
    const CommandSpec *spec = findCommand(first);
    if (!spec)
        return usageError(err, "", "unknown command '" + first + "'");

    ParsedArgs parsed;
    parsed.command = spec->name;
    bool onlyPositionals = false;
    // Options and positionals may be interleaved. After "--", every argument is positional, even
    // "--help" or one that starts with "--".
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (!onlyPositionals && a == "--") {
            onlyPositionals = true;
            continue;
        }
        if (!onlyPositionals && a == "--help") {
            printUsage(out, spec);
            return kExitOk;
        }
        // Requiring more than two characters keeps "--" and single-dash words such as "-5" as
        // positionals.
        if (!onlyPositionals && a.size() > 2 && a.compare(0, 2, "--") == 0) {
            std::string name = a, inlineValue;
            bool hasInline = false;
            // Splits at the first "=": "--set=KEY=VALUE" gives the name "--set" and the value
            // "KEY=VALUE".
            if (auto eq = a.find('='); eq != std::string::npos) {
                name = a.substr(0, eq);
                inlineValue = a.substr(eq + 1);
                hasInline = true;
            }
            const OptionSpec *opt = nullptr;
            // Only this command's options are searched, so an option valid for one command is
            // unknown to another.
            for (const auto &o : spec->options)
                if (o.name == name)
                    opt = &o;
            if (!opt)
                return usageError(err, spec->name, "unknown option '" + name + "'");
            if (!opt->takesValue) {
                if (hasInline)
                    return usageError(err, spec->name, "option '" + name + "' takes no value");
                parsed.flags[name] = true;
            } else if (hasInline) {
                parsed.values[name].push_back(inlineValue);
            } else {
                // The next argument is taken as the value even when it starts with "--": "--out
                // --tree" stores "--tree" for --out.
                if (i + 1 >= args.size())
                    return usageError(err, spec->name, "option '" + name + "' needs a value");
                parsed.values[name].push_back(args[++i]);
            }
            continue;
        }
        parsed.positionals.push_back(a);
    }
    // Counts are checked after the loop, so a "--help" anywhere prints usage even when arguments
    // are missing.
    if (parsed.positionals.size() < spec->minPositionals)
        return usageError(err, spec->name, "missing argument");
    if (parsed.positionals.size() > spec->maxPositionals)
        return usageError(err, spec->name, "too many arguments");
    if (parsed.flag("--circular") && parsed.flag("--linear"))
        return usageError(err, spec->name, "--circular and --linear exclude each other");
    // --record is handled here for every command that accepts it. The user gives it 1-based and it
    // is stored 0-based: "--record 3" becomes 2. The fallback of 1 is unused because the option
    // has a value at this point.
    if (parsed.value("--record")) {
        const auto n = integerAtLeast(err, parsed, "--record", 1, 1);
        if (!n)
            return kExitUsage;
        parsed.record = static_cast<std::size_t>(*n - 1);
    }
    // A file or a result too large for memory ends the command with one message, not an abort.
    try {
        // Only bad_alloc is caught. Output is flushed first so what the handler already wrote
        // appears before the message.
        return spec->handler(parsed, out, err);
    } catch (const std::bad_alloc &) {
        out.flush();
        err << kOutOfMemory << "\n";
        return kExitFailure;
    }
}

// Turns each ReadStatus into one message on err and returns true only for a usable record.
// basesOptional lets callers accept a record with no bases.
bool loadRecord(std::ostream &err, const ParsedArgs &args, const std::string &path, SeqKind kind,
                SequenceRecord &record, bool basesOptional) {
    switch (readSequenceRecord(path, kind, args.record, record)) {
    case ReadStatus::Ok:
        if (!basesOptional && record.lacksSequence()) {
            err << noSequenceMessage(args.record) << "\n";
            return false;
        }
        // A record that says it is a protein is shown and exported as one; the DNA tools refuse it.
        if (kind == SeqKind::Dna && record.kind == SeqKind::Protein && args.command != "read" &&
            args.command != "save" && args.command != "features" && args.command != "export") {
            // The record is reported 1-based, as the user typed it.
            err << "Record " << args.record + 1 << " is a protein sequence: " << path << "\n";
            return false;
        }
        return true;
    case ReadStatus::CannotOpen:
        err << cannotOpenMessage(path) << ": " << shownPath(path) << "\n";
        return false;
    case ReadStatus::NotSequence:
        err << kNotSequenceFile << ": " << shownPath(path) << "\n";
        return false;
    case ReadStatus::NoSuchRecord:
        err << "No record " << args.record + 1 << " in the file: " << shownPath(path) << "\n";
        return false;
    }
    // Reached only if readSequenceRecord returns a status the switch does not list.
    return false;
}

// Copies the "basic" set once on first use. Its entries are what enzymeIndices maps into the
// table's rows.
const std::vector<const RestrictionEnzyme *> &basicSet() {
    static const auto set = *enzymeSet("basic");
    return set;
}

// --set picks the set, defaulting per caller, and the named option narrows it to enzymes from that
// set. Without that option the whole set is returned. Errors print usage and return nullopt,
// leaving the exit code to the caller.
std::optional<std::vector<const RestrictionEnzyme *>>
chosenEnzymes(std::ostream &err, const ParsedArgs &args, const std::string &option, const std::string &defaultSet) {
    const std::string setName = args.value("--set").value_or(defaultSet);
    auto set = enzymeSet(setName);
    if (!set) {
        usageError(err, args.command, "unknown enzyme set '" + setName + "'");
        return std::nullopt;
    }
    const auto list = args.value(option);
    if (!list)
        return set;
    std::string unknown;
    auto named = enzymesNamed(*set, *list, unknown);
    if (!unknown.empty()) {
        usageError(err, args.command, "unknown enzyme '" + unknown + "'");
        return std::nullopt;
    }
    return named;
}

// Splits on commas and skips empty names, so "EcoRI,,BamHI," gives two names. The loop runs while
// from is at most the size, so the text after the last comma is read; from then becomes size + 1.
// The first unknown name sets unknown and returns an empty list. Each index is the enzyme's offset
// from the first entry of basicEnzymes().
std::vector<std::size_t> enzymeIndices(const std::string &list, std::string &unknown) {
    std::vector<std::size_t> indices;
    unknown.clear();
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        from = comma + 1;
        if (name.empty())
            continue;
        // Names as people type them ("EcoRI", "bamhi", "Sau3AI") name the table's rows too.
        const auto &basic = basicSet();
        const RestrictionEnzyme *enzyme = findEnzyme(basic, name);
        const std::size_t index = enzyme ? static_cast<std::size_t>(enzyme - &basicEnzymes().front()) : kEnzymeCount;
        if (index == kEnzymeCount) {
            unknown = name;
            return {};
        }
        indices.push_back(index);
    }
    return indices;
}

// An explicit flag beats the record's own topology. run already refused both flags together.
Topology chosenTopology(const ParsedArgs &args, const SequenceRecord &record) {
    if (args.flag("--circular"))
        return Topology::Circular;
    if (args.flag("--linear"))
        return Topology::Linear;
    return record.topology;
}

// An absent option returns the fallback without checking it against min. A bad number returns
// nullopt after its message, and a number below min gives a message such as "--record must be 1 or
// more".
std::optional<int> integerAtLeast(std::ostream &err, const ParsedArgs &args, const std::string &option, int min,
                                  int fallback) {
    const auto text = args.value(option);
    if (!text)
        return fallback;
    const auto n = integerOption(err, args.command, *text);
    if (!n)
        return std::nullopt;
    if (*n < min) {
        usageError(err, args.command, option + " must be " + std::to_string(min) + " or more");
        return std::nullopt;
    }
    return n;
}

} // namespace basepad::cli
