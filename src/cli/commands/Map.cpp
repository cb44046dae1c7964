/*
 * Builds a map figure of one DNA record and writes it as SVG, PDF or PNG, chosen by the --out
 * extension. All options are gathered and checked first, so a bad enzyme, count or output name
 * fails before the record is loaded. The record then supplies the title, the bases, its topology
 * and its features to buildMapFigure.
 */
#include <ostream>

#include "cli/Cli.h"
#include "core/documents/SequenceFile.h"
#include "core/figures/FigureFile.h"
#include "core/figures/MapFigure.h"
#include "core/restriction/EnzymeTable.h"

namespace basepad::cli {

int cmdMap(const ParsedArgs &args, std::ostream &, std::ostream &err) {
    figures::MapOptions options;
    if (const auto setName = args.value("--set")) {
        // A named set: unique and all as before, or names from that set.
        const auto choice = args.value("--enzymes").value_or("unique");
        // A set for which keepsOnlyUnique holds forces Unique, whatever --enzymes says. Otherwise
        // unique and all pick those modes, and any other text is taken as a list of names.
        options.enzymes = choice == "unique" || keepsOnlyUnique(*setName) ? figures::EnzymeChoice::Unique
                          : choice == "all"                               ? figures::EnzymeChoice::All
                                                                          : figures::EnzymeChoice::Listed;
        // On a copy of the arguments, --enzymes is erased for unique and all, so chosenEnzymes
        // does not read those words as enzyme names; a list stays in place for it to read.
        ParsedArgs named = args;
        if (choice == "unique" || choice == "all")
            named.values.erase("--enzymes");
        options.enzymeSet = chosenEnzymes(err, named, "--enzymes", "basic");
        if (!options.enzymeSet)
            return kExitUsage;
    } else if (const auto choice = args.value("--enzymes")) {
        if (*choice == "unique") {
            options.enzymes = figures::EnzymeChoice::Unique;
        } else if (*choice == "all") {
            options.enzymes = figures::EnzymeChoice::All;
        } else {
            options.enzymes = figures::EnzymeChoice::Listed;
            std::string unknown;
            options.listed = enzymeIndices(*choice, unknown);
            if (!unknown.empty())
                return usageError(err, args.command, "unknown enzyme '" + unknown + "'");
        }
    }
    options.features = args.flag("--features");
    if (args.value("--orfs")) {
        const auto codons = integerAtLeast(err, args, "--orfs", 1, 1);
        if (!codons)
            return kExitUsage;
        options.orfMinCodons = static_cast<std::size_t>(*codons);
    }
    const auto out = args.value("--out");
    if (!out)
        return usageError(err, args.command, "missing --out FILE.svg|FILE.pdf|FILE.png");
    // Checked before the record is read, so a wrong extension fails early.
    if (figures::figureFormatOf(*out) == figures::FigureFormat::Unknown)
        return usageError(err, args.command, "--out takes a .svg, .pdf or .png file, not '" + *out + "'");

    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], SeqKind::Dna, record))
        return kExitFailure;
    options.title = record.name;
    if (const auto range = args.value("--range")) {
        int status = kExitOk;
        const auto selection = parseRange(err, args.command, *range, record.sequence.size(), &status);
        if (!selection)
            return status;
        options.rangeStart = selection->start;
        // The end is exclusive: a range starting at 10 with length 5 gives rangeStart 10 and
        // rangeEnd 15.
        options.rangeEnd = selection->start + selection->length;
    }
    // The features are moved into the subject; record is not read again after this point.
    const figures::MapSubject subject{record.sequence, chosenTopology(args, record) == Topology::Circular,
                                      std::move(record.features)};
    if (!figures::writeFigure(figures::buildMapFigure(subject, options).figure, *out)) {
        err << kCannotWriteFile << ": " << *out << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace basepad::cli
