/*
 * Runs the primers and evaluate commands. cmdPrimers applies a preset, then each --set KEY=VALUE
 * in order, loads one DNA sequence and an optional mispriming library, and prints the forward and
 * reverse primer rows; with --pairs it also prints pairs of them. integerField maps integer
 * setting keys onto PrimerParameters members, and printRow writes one row with an optional
 * binding-site flag column.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "cli/Cli.h"
#include "core/primers/BindingSites.h"
#include "core/primers/PrimerEvaluation.h"
#include "core/primers/PrimerPairs.h"
#include "core/primers/PrimerSearch.h"

namespace basepad::cli {
namespace {

using namespace basepad::primers;

// Returns a pointer to the member named by key. It returns null when the key is not an integer
// setting, so the caller can try stability and region next.
int *integerField(PrimerParameters &p, const std::string &key) {
    if (key == "tris") return &p.trisMM;
    if (key == "salt") return &p.saltMM;
    if (key == "primer") return &p.primerNM;
    if (key == "product") return &p.productLength;
    if (key == "tm") return &p.targetTm;
    if (key == "tolerance") return &p.tmTolerance;
    if (key == "dimer") return &p.dimerLimit;
    if (key == "hairpin") return &p.hairpinLimit;
    if (key == "length") return &p.primerLength;
    if (key == "gc") return &p.gcContent;
    if (key == "specificity") return &p.specificity;
    return nullptr;
}

// flags, when given, adds the binding-site flag column after the list's seven fields.
void printRow(std::ostream &out, const PrimerRow &row, const std::function<std::string(const std::string &)> &flags) {
    const auto fields = row.fields();
    // Fields are separated by tabs, with no leading tab.
    for (std::size_t i = 0; i < fields.size(); ++i)
        out << (i ? "\t" : "") << fields[i];
    if (flags)
        out << "\t" << flags(row.primer);
    out << "\n";
}

} // namespace

int cmdPrimers(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const std::string &cmd = args.command;
    PrimerParameters params;
    // The preset is applied before any --set, so each --set value overrides it; standard leaves
    // the defaults in place.
    if (auto preset = args.value("--preset")) {
        if (*preset == "high")
            applyPreset(params, PrimerPreset::HighStringency);
        else if (*preset == "low")
            applyPreset(params, PrimerPreset::LowerStringency);
        else if (*preset != "standard")
            return usageError(err, cmd, "unknown preset '" + *preset + "' (expected standard, high or low)");
    }
    // Becomes the selected region when --range is given. A later region=whole or region=selection
    // setting overrides this.
    params.region = args.value("--range") ? RegionChoice::SelectedRegion : RegionChoice::WholeSequence;
    // Settings apply in the order given, so a key set twice keeps its last value: --set tm=58
    // --set tm=60 leaves targetTm at 60.
    for (const std::string &set : args.all("--set")) {
        const auto eq = set.find('=');
        if (eq == std::string::npos)
            return usageError(err, cmd, "malformed setting '" + set + "' (expected KEY=VALUE)");
        const std::string key = set.substr(0, eq), value = set.substr(eq + 1);
        if (int *field = integerField(params, key)) {
            auto v = integerOption(err, cmd, value);
            if (!v)
                return kExitUsage;
            *field = *v;
        } else if (key == "stability" && (value == "high" || value == "medium")) {
            params.stability = value == "high" ? EndStability::High : EndStability::Medium;
        } else if (key == "region" && (value == "whole" || value == "selection")) {
            params.region = value == "whole" ? RegionChoice::WholeSequence : RegionChoice::SelectedRegion;
        } else if (key == "stability" || key == "region") {
            return usageError(err, cmd, "invalid value '" + value + "' for '" + key + "'");
        } else {
            return usageError(err, cmd, "unknown setting '" + key + "'");
        }
    }
    const auto pairs = args.value("--pairs");
    // Checked before any file is read, so a bad rule fails early.
    if (pairs && *pairs != "best" && *pairs != "all")
        return usageError(err, cmd, "unknown pair rule '" + *pairs + "' (expected best or all)");

    std::unique_ptr<WordCounts> library;
    if (auto path = args.value("--mispriming")) {
        library = readMisprimingLibrary(err, *path);
        if (!library)
            return kExitFailure;
    }

    std::string text;
    if (!loadSequence(err, args, args.positionals[0], SeqKind::Dna, text))
        return kExitFailure;
    // Without --range the selection is empty, {0, 0}.
    Selection selection{0, 0};
    if (auto range = args.value("--range")) {
        int status = kExitOk;
        auto sel = parseRange(err, cmd, *range, text.size(), &status);
        if (!sel)
            return status;
        selection = *sel;
    }

    PrimerSearchState state;
    // The callback echoes the question to err and answers it with true, so the search never waits
    // for input.
    const PrimerSearchResult result = runPrimerSearch(text, selection, params, state, [&] {
        err << kSearchEntireQuestion << "\n";
        return true;
    });
    if (!result.problem.empty()) {
        err << result.problem << "\n";
        return kExitFailure;
    }
    std::function<std::string(const std::string &)> flags;
    std::unique_ptr<TemplateSites> sites;
    // A mispriming library turns the flag column on even without --flags. The template sites are
    // built once from the whole text and shared by every row's flags.
    if (args.flag("--flags") || library) {
        sites = std::make_unique<TemplateSites>(text);
        // Captures sites and library by reference; both live until the function returns, which is
        // after the last row is printed.
        flags = [&sites, &library](const std::string &primer) { return bindingFlags(*sites, library.get(), primer); };
    }
    out << "forward\n";
    for (const auto &row : result.forward)
        printRow(out, row, flags);
    out << "reverse\n";
    for (const auto &row : result.reverse)
        printRow(out, row, flags);
    if (pairs) {
        out << "pairs\n";
        // Each pair line carries the forward and reverse row numbers, their Tm difference and the
        // product size.
        auto print = [&out](const PrimerRow &f, const PrimerRow &r) {
            out << f.number << "\t" << r.number << "\t" << tmDifference(f, r) << "\t" << productSize(f, r) << "\n";
        };
        if (*pairs == "best") {
            // bestPairs picks pairs using the product length setting, and its indices point back
            // into the two row lists it was given.
            for (const PrimerPair &pair : bestPairs(result.forward, result.reverse, params.productLength))
                print(result.forward[pair.forwardIndex], result.reverse[pair.reverseIndex]);
        } else {
            // All pairs of a long region run to the billions: print each as it is found.
            for (const PrimerRow &f : result.forward)
                for (const PrimerRow &r : result.reverse)
                    if (keptByAllPairRule(f, r))
                        print(f, r);
        }
    }
    return kExitOk;
}

int cmdEvaluate(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    // Yields nothing when the argument is not an oligo primer; otherwise each label prints as a
    // key and value line.
    const auto evaluation = evaluatePrimer(args.positionals[0]);
    if (!evaluation) {
        err << kNotOligoPrimer << "\n";
        return kExitFailure;
    }
    for (const auto &[key, value] : evaluation->labels())
        out << key << "\t" << value << "\n";
    return kExitOk;
}

} // namespace basepad::cli
