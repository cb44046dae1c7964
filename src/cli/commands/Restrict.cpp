/*
 * Runs the restrict command. It validates --sort, --map and --translate, loads one DNA sequence,
 * and searches it, or its --range slice, with a RestrictionMap. It then sorts, maps and adds the
 * translation in that order. The output is one tab-separated row per enzyme, a blank line, then
 * the map's text lines.
 */
#include <ostream>

#include "cli/Cli.h"
#include "core/restriction/RestrictionMap.h"
#include "core/util/PlatformInt.h"

namespace basepad::cli {
namespace {

// Splits on commas and drops empty names. For "EcoRI,,BamHI", the comma at 5 yields EcoRI, the
// comma at 6 yields nothing, and the end at 12 yields BamHI; from then becomes 13 and the loop
// stops. A trailing comma adds nothing.
std::vector<std::string> splitNames(const std::string &list) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        if (comma > from)
            names.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return names;
}

} // namespace

int cmdRestrict(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const std::string command = args.command;
    const auto sort = args.value("--sort");
    if (sort && *sort != "cuts" && *sort != "name")
        return usageError(err, command, "--sort takes cuts or name, not '" + *sort + "'");

    const auto mapChoice = args.value("--map");
    std::vector<std::string> selectedNames;
    // Any value other than all or single is a list of names. It is checked against a fresh table's
    // rows before the sequence is loaded, so the first unknown name fails early.
    if (mapChoice && *mapChoice != "all" && *mapChoice != "single") {
        selectedNames = splitNames(*mapChoice);
        RestrictionMap table;
        for (const auto &name : selectedNames) {
            bool known = false;
            for (const auto &r : table.rows())
                known = known || r.name == name;
            if (!known)
                return usageError(err, command, "unknown enzyme '" + name + "'");
        }
    }

    std::optional<std::pair<int, int>> translation;
    if (const auto t = args.value("--translate")) {
        // The search starts at index 1 so a leading minus stays with the start: "-5-20" splits at
        // index 2 into -5 and 20.
        const auto dash = t->find('-', 1);
        if (dash == std::string::npos)
            return usageError(err, command, "malformed translation range '" + *t + "' (expected S-E)");
        const auto start = integerOption(err, command, t->substr(0, dash));
        if (!start)
            return kExitUsage;
        const auto end = integerOption(err, command, t->substr(dash + 1));
        if (!end)
            return kExitUsage;
        translation = std::make_pair(*start, *end);
    }

    std::string sequence;
    if (!loadSequence(err, args, args.positionals[0], SeqKind::Dna, sequence))
        return kExitFailure;
    std::string_view chosen = sequence;
    if (const auto r = args.value("--range")) {
        int status = kExitOk;
        const auto sel = parseRange(err, command, *r, sequence.size(), &status);
        if (!sel)
            return status;
        // An empty selection searches the whole sequence, as the window command does.
        if (sel->length > 0)
            chosen = chosen.substr(sel->start, sel->length);
    }

    RestrictionMap map;
    // Only the chosen slice is passed, with no offset, so the map works on that slice alone.
    map.siteSearch(chosen);
    // Sorting happens before mapping, so the selection built below follows the sorted row order.
    if (sort)
        *sort == "cuts" ? map.sortByCuts() : map.sortByName();
    if (mapChoice) {
        if (*mapChoice == "all") {
            map.mapAllSites();
        } else if (*mapChoice == "single") {
            map.mapSingleSites();
        } else {
            // selected lines up with rows() index by index, and is true where a row's name was
            // listed.
            std::vector<bool> selected;
            for (const auto &row : map.rows()) {
                bool chosenRow = false;
                for (const auto &name : selectedNames)
                    chosenRow = chosenRow || row.name == name;
                selected.push_back(chosenRow);
            }
            map.mapSelectedSites(selected);
        }
    }
    if (translation)
        map.addTranslation(translation->first, translation->second);

    for (const auto &row : map.rows())
        out << row.name << '\t' << row.site << '\t' << row.cutsText() << '\t' << row.positionsText() << '\n';
    out << '\n';
    for (const auto &line : map.lines())
        out << line << '\n';
    return kExitOk;
}

} // namespace basepad::cli
