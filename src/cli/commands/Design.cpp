/*
 * Runs the design command: it reads optional settings and a mispriming library from side files,
 * builds DesignSettings from the options, loads one DNA sequence, narrows it with --range and
 * passes everything to designPrimerPairs. readSideFile checks every side file before any parsing,
 * and readMisprimingLibrary is also called by the primers command.
 */
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>

#include "cli/Cli.h"
#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"
#include "core/primers/BindingSites.h"
#include "core/primers/PenaltyDesign.h"

namespace basepad::cli {
namespace {

using namespace basepad::primers;

// A settings or library file is small text; anything larger than this is not one.
constexpr std::streamoff kLargestSideFile = 512LL * 1024 * 1024;

// Fills content with the whole file, or prints a message and returns false. A negative size means
// tellg failed. A NUL byte anywhere marks the file as binary rather than text, and is reported as
// not a sequence file.
bool readSideFile(std::ostream &err, const std::string &path, std::string &content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << kCannotOpenFile << ": " << path << "\n";
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Rewinds after measuring; without this the read below would start at the end and get nothing.
    in.seekg(0);
    if (size < 0 || size > kLargestSideFile) {
        err << kCannotOpenFile << ": " << path << "\n";
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (content.find('\0') != std::string::npos) {
        err << kNotSequenceFile << ": " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

// Returns null once readSideFile has printed why it refused the file. Text with no recognised
// record format is added whole as one sequence; otherwise each DNA record's bases are added
// separately.
std::unique_ptr<WordCounts> readMisprimingLibrary(std::ostream &err, const std::string &path) {
    std::string text;
    if (!readSideFile(err, path, text))
        return nullptr;
    auto library = std::make_unique<WordCounts>();
    const RecordFormat format = detectRecordFormat(text);
    if (format == RecordFormat::None)
        library->add(text);
    else
        for (const SequenceRecord &r : readRecords(text, format, SeqKind::Dna))
            library->add(r.sequence);
    return library;
}

int cmdDesign(const ParsedArgs &args, std::ostream &out, std::ostream &err) {
    const std::string &cmd = args.command;
    DesignSettings settings;
    if (auto path = args.value("--settings")) {
        std::string text;
        if (!readSideFile(err, *path, text))
            return kExitFailure;
        const std::string problem = readDesignSettings(text, settings);
        if (!problem.empty()) {
            err << problem << ": " << *path << "\n";
            return kExitFailure;
        }
    }
    // A --product of 100-300 gives a=100 and b=300, and this single range replaces any ranges from
    // the settings file. Text without a dash leaves both empty and falls to the usage error below,
    // as do 0-50 and 300-100.
    if (auto product = args.value("--product")) {
        const auto dash = product->find('-');
        std::optional<int> a, b;
        if (dash != std::string::npos) {
            a = integerOption(err, cmd, product->substr(0, dash));
            if (!a)
                return kExitUsage;
            b = integerOption(err, cmd, product->substr(dash + 1));
            if (!b)
                return kExitUsage;
        }
        if (!a || !b || *a < 1 || *a > *b)
            return usageError(err, cmd, "malformed product size range '" + *product + "' (expected MIN-MAX)");
        settings.productRanges = {{*a, *b}};
    }
    settings.checkTemplateSites = !args.flag("--any-sites");

    std::unique_ptr<WordCounts> library;
    if (auto path = args.value("--mispriming")) {
        library = readMisprimingLibrary(err, *path);
        if (!library)
            return kExitFailure;
    }

    std::string text;
    if (!loadSequence(err, args, args.positionals[0], SeqKind::Dna, text))
        return kExitFailure;
    // Without --range the region is the whole sequence, from 0 for its full length.
    Selection region{0, text.size()};
    if (auto range = args.value("--range")) {
        int status = kExitOk;
        auto sel = parseRange(err, cmd, *range, text.size(), &status);
        if (!sel)
            return status;
        region = *sel;
    }

    const DesignResult result = designPrimerPairs(text, static_cast<long long>(region.start),
                                                  static_cast<long long>(region.length), settings, library.get());
    if (!result.problem.empty()) {
        err << result.problem << "\n";
        return kExitFailure;
    }
    for (std::size_t i = 0; i < result.pairs.size(); ++i)
        out << designedPairLine(static_cast<int>(i + 1), result.pairs[i]) << "\n";
    // The left, right and pairs texts go to err, so out carries only the pair lines, which are
    // numbered from 1.
    err << "left: " << result.left.text() << "\n";
    err << "right: " << result.right.text() << "\n";
    err << "pairs: " << result.pair.text() << "\n";
    return kExitOk;
}

} // namespace basepad::cli
