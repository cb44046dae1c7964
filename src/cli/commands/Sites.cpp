/*
 * Prints the sites of the chosen enzymes in one DNA record, one line per site. After a blank line
 * it prints the fragments of each enzyme that cuts. Without --set the enzyme table gives one cut
 * field per site; with --set, setSites uses the named table, lists every cut of a site and marks
 * Dam and Dcm overlaps. Both paths sort and deduplicate the enzyme indices and take topology from
 * chosenTopology.
 */
#include <algorithm>
#include <ostream>

#include "cli/Cli.h"
#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeSites.h"
#include "core/restriction/EnzymeTable.h"

namespace basepad::cli {
namespace {

// Joins with commas and no trailing comma: {3, 10, 42} becomes 3,10,42, and an empty list becomes
// empty text.
std::string joined(const std::vector<std::size_t> &values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// With --set: any table, two cuts per site where an enzyme has them, and a fifth field marking a
// site that overlaps a Dam (GATC) or Dcm (CCWGG) site.
int setSites(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    auto enzymes = chosenEnzymes(err, args, "--enzymes", "basic");
    if (!enzymes)
        return kExitUsage;
    // Output follows the table's order, whatever order the list names them in.
    std::sort(enzymes->begin(), enzymes->end());
    enzymes->erase(std::unique(enzymes->begin(), enzymes->end()), enzymes->end());
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], SeqKind::Dna, record))
        return kExitFailure;
    const bool circular = chosenTopology(args, record) == Topology::Circular;
    auto results = findEnzymeSites(record.sequence, circular, *enzymes);
    // The dereference holds because setSites is reached only when --set was given. A unique-only
    // set drops enzymes whose total number of cuts is not exactly one.
    if (keepsOnlyUnique(*args.value("--set")))
        std::erase_if(results, [](const EnzymeSites &r) { return r.cuts.size() != 1; });
    for (const auto &r : results)
        for (const auto &s : r.sites) {
            std::vector<std::size_t> cuts;
            for (const auto &c : s.cuts)
                cuts.push_back(c.top + 1);
            std::sort(cuts.begin(), cuts.end());
            out << r.enzyme->name << '\t' << s.position << '\t' << s.strand << '\t' << joined(cuts);
            if (s.dam || s.dcm)
                out << '\t' << (s.dam && s.dcm ? "dam,dcm" : s.dam ? "dam" : "dcm");
            out << '\n';
        }
    out << '\n';
    for (const auto &r : results)
        if (!r.cuts.empty())
            out << r.enzyme->name << '\t' << joined(r.fragments) << '\n';
    return kExitOk;
}

} // namespace

int cmdSites(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    if (args.value("--set"))
        return setSites(args, out, err);
    std::vector<std::size_t> enzymes;
    if (const auto list = args.value("--enzymes")) {
        std::string unknown;
        enzymes = enzymeIndices(*list, unknown);
        if (!unknown.empty())
            return usageError(err, args.command, "unknown enzyme '" + unknown + "'");
        // Output follows the table's order, whatever order the list names them in.
        std::sort(enzymes.begin(), enzymes.end());
        enzymes.erase(std::unique(enzymes.begin(), enzymes.end()), enzymes.end());
    } else {
        // With no --enzymes, every table entry is used, already in table order.
        for (std::size_t i = 0; i < kEnzymeCount; ++i)
            enzymes.push_back(i);
    }
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], SeqKind::Dna, record))
        return kExitFailure;
    const bool circular = chosenTopology(args, record) == Topology::Circular;
    const auto results = findCutSites(record.sequence, circular, enzymes);
    for (const auto &r : results)
        for (const auto &s : r.sites) {
            out << enzymeTable()[r.enzyme].name << '\t' << s.position << '\t' << s.strand << '\t';
            // A site without a cut position leaves its fourth field empty but keeps the tab before
            // it.
            if (s.cut)
                out << *s.cut;
            out << '\n';
        }
    out << '\n';
    for (const auto &r : results)
        if (!r.cuts.empty())
            out << enzymeTable()[r.enzyme].name << '\t' << joined(r.fragments) << '\n';
    return kExitOk;
}

} // namespace basepad::cli
