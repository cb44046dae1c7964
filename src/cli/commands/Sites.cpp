#include <algorithm>
#include <ostream>

#include "cli/Cli.h"
#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeTable.h"

namespace basepad::cli {
namespace {

std::string joined(const std::vector<std::size_t> &values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

} // namespace

int cmdSites(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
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
