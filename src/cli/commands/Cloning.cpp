/*
 * Runs the PCR, restriction-cloning, assembly and gel commands. Each one loads its DNA files as
 * cloning parts through loadRecord and chosenTopology, hands them to a core cloning routine, and
 * prints one tab-separated line per product or lane to out. With --out the products are written as
 * GenBank records, or, for the gel, as a figure. A non-empty refusal from the core routine goes to
 * err and exits with kExitFailure; option errors exit with kExitUsage.
 */
#include <algorithm>
#include <cstdio>
#include <ostream>

#include "cli/Cli.h"
#include "core/cloning/Assembly.h"
#include "core/cloning/Gel.h"
#include "core/cloning/Pcr.h"
#include "core/cloning/RestrictionCloning.h"
#include "core/documents/SequenceFile.h"
#include "core/figures/FigureFile.h"
#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeSites.h"
#include "core/util/Ascii.h"
#include "core/util/FileName.h"
#include "core/util/SafeFile.h"

namespace basepad::cli {
namespace {

bool loadPart(std::ostream &err, const ParsedArgs &args, const std::string &path, CloningPart &part) {
    SequenceRecord record;
    if (!loadRecord(err, args, path, SeqKind::Dna, record))
        return false;
    // A record without a name takes its file's name. The bases are uppercased, and the topology
    // flags override the record's own.
    part.name = record.name.empty() ? std::string(fileNameOf(path)) : record.name;
    part.sequence = asciiUpper(record.sequence);
    part.circular = chosenTopology(args, record) == Topology::Circular;
    part.features = std::move(record.features);
    return true;
}

// Every product as a GenBank record, one after the other, to --out.
bool writeProducts(std::ostream &err, const ParsedArgs &args, const std::vector<CloningProduct> &products,
                   const std::vector<CloningPart> &parts, const std::string &stem) {
    // Without --out nothing is written, and that counts as success.
    const auto out = args.value("--out");
    if (!out)
        return true;
    std::string text;
    for (std::size_t i = 0; i < products.size(); ++i) {
        // Records are named by the stem and a 1-based index ("pcr1", "pcr2", …), and all of them
        // go into one file.
        const auto record = productRecord(products[i], parts, stem + std::to_string(i + 1));
        text += productGenBank(record, products[i].history);
    }
    if (!saveFile(*out, text)) {
        err << kCannotWriteFile << ": " << *out << "\n";
        return false;
    }
    return true;
}

void printProducts(std::ostream &out, const std::vector<CloningProduct> &products) {
    for (std::size_t i = 0; i < products.size(); ++i) {
        const auto &p = products[i];
        std::string junctions;
        for (const auto &j : p.junctions)
            junctions += (junctions.empty() ? "" : ",") + j;
        // Columns are the 1-based index, length, topology, orientation, checksum, and the
        // junctions joined by commas (empty when there are none).
        out << i + 1 << '\t' << p.sequence.size() << '\t' << (p.circular ? "circular" : "linear") << '\t'
            << p.orientation << '\t' << canonicalChecksum(p.sequence, p.circular) << '\t' << junctions << '\n';
    }
}

std::optional<std::vector<const RestrictionEnzyme *>> requiredEnzymes(std::ostream &err, const ParsedArgs &args,
                                                                      const std::string &option) {
    // chosenEnzymes alone would fall back to the whole set when the option is missing; here the
    // option is required.
    if (!args.value(option)) {
        usageError(err, args.command, "missing " + option);
        return std::nullopt;
    }
    return chosenEnzymes(err, args, option, "commercial");
}

} // namespace

int cmdPcr(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const auto forward = args.value("--forward");
    const auto reverse = args.value("--reverse");
    if (!forward || !reverse)
        return usageError(err, args.command, "missing --forward or --reverse");
    // Defaults to 15 when --min-anneal is absent; values below 1 are rejected.
    const auto anneal = integerAtLeast(err, args, "--min-anneal", 1, 15);
    if (!anneal)
        return kExitUsage;
    std::vector<CloningPart> parts(1);
    if (!loadPart(err, args, args.positionals[0], parts[0]))
        return kExitFailure;
    PcrOptions options;
    options.minAnneal = static_cast<std::size_t>(*anneal);
    options.circular = parts[0].circular;
    const auto result = pcrProducts(parts[0].sequence, *forward, *reverse, options);
    // A non-empty refusal means no products are printed or written.
    if (const auto refusal = pcrRefusal(result); !refusal.empty()) {
        err << refusal << "\n";
        return kExitFailure;
    }
    std::vector<CloningProduct> products;
    for (std::size_t i = 0; i < result.products.size(); ++i) {
        const auto &p = result.products[i];
        char tm[32];
        // The melting temperature is printed to one decimal place.
        std::snprintf(tm, sizeof tm, "%.1f", p.tm);
        out << i + 1 << '\t' << p.from << '\t' << p.to << '\t' << p.sequence.size() << '\t' << tm << '\t' << p.sequence
            << '\n';
        CloningProduct product;
        product.sequence = p.sequence;
        product.pieces.push_back({0, p.from - 1, p.templateLength, false, p.leftTail});
        const std::string names[2] = {"forward", "reverse"};
        // leftPrimer tells which primer binds at the product's left end: 0 means the forward
        // primer, otherwise the reverse one, so the lengths and the names indices swap
        // accordingly.
        const std::size_t leftLength = (p.leftPrimer == 0 ? *forward : *reverse).size();
        const std::size_t rightLength = (p.leftPrimer == 0 ? *reverse : *forward).size();
        product.extraFeatures.push_back({"primer_bind",
                                         "1.." + std::to_string(leftLength),
                                         {{"note", "\"" + names[p.leftPrimer] + " primer\"", true}}});
        // The right-end primer sits on the opposite strand at the product's end. For a 500-base
        // product and a 20-base primer this gives complement(481..500).
        product.extraFeatures.push_back({"primer_bind",
                                         "complement(" + std::to_string(p.sequence.size() - rightLength + 1) + ".." +
                                             std::to_string(p.sequence.size()) + ")",
                                         {{"note", "\"" + names[1 - p.leftPrimer] + " primer\"", true}}});
        product.history = "PCR product of " + parts[0].name + " " + std::to_string(p.from) + ".." +
                          std::to_string(p.to) + " with forward primer " + asciiUpper(*forward) +
                          " and reverse primer " + asciiUpper(*reverse) + ".";
        products.push_back(std::move(product));
    }
    return writeProducts(err, args, products, parts, "pcr") ? kExitOk : kExitFailure;
}

int cmdClone(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const auto vectorPath = args.value("--vector");
    const auto insertPath = args.value("--insert");
    if (!vectorPath || !insertPath)
        return usageError(err, args.command, "missing --vector or --insert");
    const auto vectorEnzymes = requiredEnzymes(err, args, "--vector-enzymes");
    if (!vectorEnzymes)
        return kExitUsage;
    const auto insertEnzymes = requiredEnzymes(err, args, "--insert-enzymes");
    if (!insertEnzymes)
        return kExitUsage;
    std::vector<CloningPart> parts(2);
    // The vector must stay at index 0 and the insert at index 1, because restrictionClone and
    // productRecord both receive them in that order.
    if (!loadPart(err, args, *vectorPath, parts[0]) || !loadPart(err, args, *insertPath, parts[1]))
        return kExitFailure;
    const auto result = restrictionClone(parts[0], *vectorEnzymes, parts[1], *insertEnzymes);
    if (!result.refusal.empty()) {
        err << result.refusal << "\n";
        return kExitFailure;
    }
    printProducts(out, result.products);
    return writeProducts(err, args, result.products, parts, "clone") ? kExitOk : kExitFailure;
}

int cmdAssemble(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const std::string method = args.value("--method").value_or("");
    // The method is checked before any file is read, so a bad method never reaches a file error.
    if (method != "overlap" && method != "golden-gate")
        return usageError(err, args.command, "--method takes overlap or golden-gate");
    std::vector<CloningPart> parts(args.positionals.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!loadPart(err, args, args.positionals[i], parts[i]))
            return kExitFailure;
    AssemblyResult result;
    if (method == "overlap") {
        // This is read only after every part has loaded, so a file error is reported before a bad
        // --min-overlap. The default is 20.
        const auto overlap = integerAtLeast(err, args, "--min-overlap", 1, 20);
        if (!overlap)
            return kExitUsage;
        result = overlapAssembly(parts, static_cast<std::size_t>(*overlap));
    } else {
        const auto enzymes = requiredEnzymes(err, args, "--enzyme");
        if (!enzymes)
            return kExitUsage;
        // A comma list naming two or more enzymes is rejected here.
        if (enzymes->size() != 1)
            return usageError(err, args.command, "--enzyme takes one enzyme");
        result = goldenGateAssembly(parts, *enzymes->front());
    }
    if (!result.refusal.empty()) {
        err << result.refusal << "\n";
        return kExitFailure;
    }
    printProducts(out, result.products);
    return writeProducts(err, args, result.products, parts, "assembly") ? kExitOk : kExitFailure;
}

} // namespace basepad::cli

namespace basepad::cli {

int cmdGel(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    // The ladder defaults to 1kb.
    const std::string ladderName = args.value("--ladder").value_or("1kb");
    if (ladderName != "1kb" && ladderName != "100bp")
        return usageError(err, args.command, "--ladder takes 1kb or 100bp");
    const GelLadder ladder = ladderName == "1kb" ? GelLadder::OneKb : GelLadder::HundredBp;
    std::vector<const RestrictionEnzyme *> enzymes;
    // Without --enzymes no enzyme cuts, so each record gives a single band of its full length.
    if (args.value("--enzymes")) {
        const auto chosen = chosenEnzymes(err, args, "--enzymes", "commercial");
        if (!chosen)
            return kExitUsage;
        enzymes = *chosen;
    }
    const auto figure = args.value("--out");
    // The figure format is checked before any file is read.
    if (figure && figures::figureFormatOf(*figure) == figures::FigureFormat::Unknown)
        return usageError(err, args.command, "--out takes a .svg, .pdf or .png file, not '" + *figure + "'");
    std::vector<GelLane> lanes;
    for (const auto &path : args.positionals) {
        // Every record of the file runs in the lane: a product set written by --out is one lane.
        std::string content;
        std::vector<SequenceRecord> records;
        // readFileBytes or detectRecordFormat can fail, or readRecords can yield nothing; in each
        // case loadRecord reads the file instead and prints why it failed.
        if (readFileBytes(path, content) && detectRecordFormat(content) != RecordFormat::None)
            records = readRecords(content, detectRecordFormat(content), SeqKind::Dna);
        if (records.empty()) {
            records.resize(1);
            if (!loadRecord(err, args, path, SeqKind::Dna, records[0]))
                return kExitFailure;
        }
        GelLane lane;
        lane.label = fileNameOf(path);
        for (const auto &record : records) {
            const bool circular = chosenTopology(args, record) == Topology::Circular;
            const auto found =
                enzymes.empty() ? std::vector<EnzymeSites>{} : findEnzymeSites(record.sequence, circular, enzymes);
            std::vector<std::size_t> cuts;
            for (const auto &f : found)
                cuts.insert(cuts.end(), f.cuts.begin(), f.cuts.end());
            // Cuts from all enzymes are merged, then sorted and deduplicated, so a position cut by
            // two enzymes counts once.
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            if (cuts.empty())
                lane.bands.push_back(record.sequence.size());
            for (std::size_t size : fragmentLengths(cuts, record.sequence.size(), circular))
                lane.bands.push_back(size);
        }
        // Bands are sorted largest first, e.g. 3000,1200,500.
        std::sort(lane.bands.rbegin(), lane.bands.rend());
        std::string sizes;
        for (std::size_t size : lane.bands)
            sizes += (sizes.empty() ? "" : ",") + std::to_string(size);
        out << lane.label << '\t' << sizes << '\n';
        lanes.push_back(std::move(lane));
    }
    if (figure && !figures::writeFigure(gelFigure(lanes, ladder), *figure)) {
        err << kCannotWriteFile << ": " << *figure << "\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace basepad::cli
