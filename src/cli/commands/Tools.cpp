/*
 * Runs the simple sequence tools: reverse, translate, find, orf and vector. Each loads one DNA
 * sequence, or a protein one for find with --protein, and prints to out. reverse and translate go
 * through loadWithRange, where an empty selection stands for the whole sequence. find and orf
 * share one loop: a first search, then repeated finds until one misses, printing each hit as an
 * inclusive start and end and finally the closing message.
 */
#include <ostream>

#include "cli/Cli.h"
#include "core/tools/FrameTranslation.h"
#include "core/tools/SequenceSearch.h"
#include "core/tools/SequenceTools.h"
#include "core/tools/VectorRemoval.h"
#include "core/util/FileName.h"

namespace basepad::cli {
namespace {

// Reads FILE as a DNA window and applies --range when given. Returns kExitOk or the failure status.
int loadWithRange(const ParsedArgs &args, std::ostream &err, std::string &text, Selection &sel) {
    if (!loadSequence(err, args, args.positionals[0], SeqKind::Dna, text))
        return kExitFailure;
    // Reset to empty first, so a caller sees {0, 0} whenever --range is absent.
    sel = Selection{0, 0};
    if (auto range = args.value("--range")) {
        int status = kExitOk;
        auto parsed = parseRange(err, args.command, *range, text.size(), &status);
        if (!parsed)
            return status;
        sel = *parsed;
    }
    return kExitOk;
}

} // namespace

int cmdReverse(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    std::string text;
    Selection sel;
    if (int status = loadWithRange(args, err, text, sel); status != kExitOk)
        return status;
    // A zero-length selection means the whole text rather than nothing.
    const std::string_view input =
        sel.length > 0 ? std::string_view(text).substr(sel.start, sel.length) : std::string_view(text);
    out << (args.flag("--complement") ? reverseComplement(input) : reverseText(input)) << "\n";
    return kExitOk;
}

int cmdTranslate(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    int frames = 1;
    if (auto value = args.value("--frames")) {
        auto n = integerOption(err, args.command, *value);
        if (!n)
            return kExitUsage;
        if (*n != 1 && *n != 3 && *n != 6)
            return usageError(err, args.command, "--frames must be 1, 3 or 6");
        frames = *n;
    }
    std::optional<GeneticCode> code;
    if (auto table = args.value("--table")) {
        auto n = integerOption(err, args.command, *table);
        if (!n)
            return kExitUsage;
        code = geneticCode(*n);
        if (!code)
            return usageError(err, args.command, "no genetic code table " + *table);
    }
    std::string text;
    Selection sel;
    if (int status = loadWithRange(args, err, text, sel); status != kExitOk)
        return status;
    // Without --table and six frames, the window's own translation, unchanged.
    const auto windows = code || frames == 6
                             ? translateWithCode(text, sel, fileNameOf(args.positionals[0]), frames,
                                                 code ? *code : *geneticCode(1))
                             : translateCommand(text, sel, fileNameOf(args.positionals[0]), frames == 3);
    for (const auto &window : windows)
        out << window.header << "\n" << window.protein << "\n";
    return kExitOk;
}

int cmdFind(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const SeqKind kind = args.flag("--protein") ? SeqKind::Protein : SeqKind::Dna;
    const std::string &pattern = args.positionals[0];
    std::string text;
    if (!loadSequence(err, args, args.positionals[1], kind, text))
        return kExitFailure;
    // The DNA window's dialog decides its mode from the entry on every press, so "To find ORF???"
    // runs ORF mode here too; the protein dialog has no ORF mode and searches text.
    if (kind == SeqKind::Dna) {
        FindDialogState dialog;
        // find starts the search and each findNext resumes from the dialog's state. The loop ends
        // on the first miss, and that miss's message is printed last.
        FindOutcome o = dialog.find(text, pattern, /*textUnchanged=*/true);
        while (o.found) {
            // The end is inclusive: a hit at 5 with length 3 prints 5 and 7.
            out << o.first << "\t" << o.first + o.length - 1 << "\n";
            o = dialog.findNext(text, pattern, /*textUnchanged=*/true);
        }
        out << o.message << "\n";
        return kExitOk;
    }
    // Each hit moves the resume point on by one.
    std::size_t FindNextStart = 1;
    PatternScanner scanner;
    // The first call passes false and later calls pass true; all calls share the resume point and
    // the scanner.
    FindOutcome o = textSearch(text, pattern, false, FindNextStart, &scanner);
    while (o.found) {
        out << o.first << "\t" << o.first + o.length - 1 << "\n";
        o = textSearch(text, pattern, true, FindNextStart, &scanner);
    }
    out << o.message << "\n";
    return kExitOk;
}

int cmdOrf(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    std::string text;
    if (!loadSequence(err, args, args.positionals[0], SeqKind::Dna, text))
        return kExitFailure;
    FindDialogState dialog;
    // The fixed ORF entry drives the same dialog loop as find, so each ORF prints as a start and
    // an inclusive end.
    FindOutcome o = dialog.find(text, kOrfModeEntry);
    while (o.found) {
        out << o.first << "\t" << o.first + o.length - 1 << "\n";
        o = dialog.findNext(text, kOrfModeEntry, /*textUnchanged=*/true);
    }
    out << o.message << "\n";
    return kExitOk;
}

int cmdVector(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    std::string text;
    if (!loadSequence(err, args, args.positionals[0], SeqKind::Dna, text))
        return kExitFailure;
    VectorSites sites;
    // A missing --left or --right passes empty text; removeVector then uses the sides as confirm
    // left them.
    sites.confirm(true, args.value("--left").value_or(""), args.value("--right").value_or(""));
    out << removeVector(text, sites.left, sites.right) << "\n";
    return kExitOk;
}

} // namespace basepad::cli
