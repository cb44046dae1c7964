/*
 * Lists open reading frames of one DNA record across six frames. Length, strand, start rule and
 * genetic code table are validated first. Each ORF found prints as one tab-separated line of from,
 * to, strand and codon count.
 */
#include <ostream>

#include "cli/Cli.h"
#include "core/tools/SixFrameOrfs.h"

namespace basepad::cli {

int cmdOrfs(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    OrfOptions options;
    const auto minLength = integerAtLeast(err, args, "--min-length", 1, 30);
    if (!minLength)
        return kExitUsage;
    options.minCodons = static_cast<std::size_t>(*minLength);
    if (const auto strand = args.value("--strand")) {
        if (*strand != "both" && *strand != "plus" && *strand != "minus")
            return usageError(err, args.command, "--strand takes both, plus or minus, not '" + *strand + "'");
        // plus clears minus, minus clears plus, and both keeps both; without --strand the defaults
        // in the options stand.
        options.plus = *strand != "minus";
        options.minus = *strand != "plus";
    }
    if (const auto starts = args.value("--starts")) {
        if (*starts != "atg" && *starts != "table")
            return usageError(err, args.command, "--starts takes atg or table, not '" + *starts + "'");
        options.tableStarts = *starts == "table";
    }
    const auto number = integerAtLeast(err, args, "--table", 1, 1);
    if (!number)
        return kExitUsage;
    // A table number with no genetic code is a usage error, reported before the record is loaded.
    const auto code = geneticCode(*number);
    if (!code)
        return usageError(err, args.command, "no genetic code table " + std::to_string(*number));
    SequenceRecord record;
    if (!loadRecord(err, args, args.positionals[0], SeqKind::Dna, record))
        return kExitFailure;
    // circular is taken from chosenTopology for this record.
    options.circular = chosenTopology(args, record) == Topology::Circular;
    for (const auto &orf : findSixFrameOrfs(record.sequence, *code, options))
        out << orf.from << '\t' << orf.to << '\t' << orf.strand << '\t' << orf.codons << '\n';
    return kExitOk;
}

} // namespace basepad::cli
