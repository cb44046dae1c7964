#include <charconv>
#include <chrono>
#include <cstring>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "cli/Cli.h"
#include "core/align/Aligner.h"
#include "core/alignment/AlignedFile.h"
#include "core/alignment/AlignmentFormats.h"
#include "core/documents/SequenceFile.h"
#include "core/figures/AlignmentFigure.h"
#include "core/figures/FigureFile.h"
#include "core/util/FileName.h"
#include "core/util/SafeFile.h"

namespace basepad::cli {

namespace {

constexpr const char *kFileNotLoaded = "File not loaded";
constexpr const char *kNoGuideTree = "No guide tree";
constexpr int kMaxThreads = 1024;

// Without windows every engine message is a line on standard error, and the divergence question is
// answered Yes.
class StderrMessages : public align::EngineMessages {
public:
    explicit StderrMessages(std::ostream &err) : err_(err) {}
    char prompt(const std::string &text) override {
        line(text);
        return 'y';
    }
    void fatal(const std::string &text) override { line(text); }
    void error(const std::string &text) override { line(text); }
    void warning(const std::string &text) override { line(text); }
    void status(const std::string &text) override { line(text); }

private:
    void line(const std::string &text) {
        err_ << text;
        if (text.empty() || text.back() != '\n')
            err_ << '\n';
    }
    std::ostream &err_;
};

// Hands lines on to a stream in batches: a run prints a status line for every pair of sequences, and
// one write each would cost the run more than some of its alignments. A batch goes out once a line
// ends 100 ms after the last one, when the buffer is full, on flush, and at the end.
class BatchedLines : public std::streambuf {
public:
    explicit BatchedLines(std::ostream &to) : to_(to) {}
    BatchedLines(const BatchedLines &) = delete;
    BatchedLines &operator=(const BatchedLines &) = delete;
    ~BatchedLines() override { handOn(); }

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        text_.push_back(traits_type::to_char_type(ch));
        if (ch == '\n')
            lineEnded();
        return ch;
    }
    std::streamsize xsputn(const char *s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        if (n > 0 && std::memchr(s, '\n', static_cast<std::size_t>(n)))
            lineEnded();
        return n;
    }
    int sync() override {
        handOn();
        return 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    void lineEnded() {
        if (text_.size() >= (std::size_t{1} << 16) || Clock::now() - last_ >= std::chrono::milliseconds(100))
            handOn();
    }
    void handOn() {
        if (!text_.empty()) {
            to_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
            to_.flush();
            text_.clear();
        }
        last_ = Clock::now();
    }
    std::ostream &to_;
    std::string text_;
    Clock::time_point last_ = Clock::now();
};

} // namespace

int cmdAlign(const ParsedArgs &args, std::ostream &out, std::ostream &errStream) {
    BatchedLines batched(errStream);
    std::ostream err(&batched);
    const bool files = args.flag("--files");
    if (!files && args.positionals.size() != 1)
        return usageError(err, args.command, "without --files give exactly one FILE");
    align::AlignMode mode = align::AlignMode::standard;
    if (const auto chosen = args.value("--mode"); chosen && *chosen != "standard") {
        if (*chosen == "fast")
            mode = align::AlignMode::fast;
        else if (*chosen == "accurate")
            mode = align::AlignMode::accurate;
        else
            return usageError(err, args.command, "unknown mode '" + *chosen + "' (standard, fast or accurate)");
    }

    // The output is the same for any number of threads; without --threads every core is used.
    int threads = 0;
    if (const auto given = args.value("--threads")) {
        const auto [end, ec] = std::from_chars(given->data(), given->data() + given->size(), threads);
        if (ec != std::errc() || end != given->data() + given->size() || threads < 1 || threads > kMaxThreads)
            return usageError(err, args.command, "--threads takes a number from 1 to " + std::to_string(kMaxThreads));
    }

    AlignmentFormat format = AlignmentFormat::aligned;
    if (auto name = args.value("--format")) {
        const auto named = alignmentFormatNamed(*name);
        if (!named)
            return usageError(err, args.command, "unknown format '" + *name + "'");
        format = *named;
    }
    const auto figurePath = args.value("--figure");
    if (figurePath && figures::figureFormatOf(*figurePath) != figures::FigureFormat::Svg &&
        figures::figureFormatOf(*figurePath) != figures::FigureFormat::Pdf)
        return usageError(err, args.command, "--figure takes a FILE.svg or FILE.pdf");

    StderrMessages messages(err);
    align::AlignOptions options;
    options.mode = mode;
    options.threads = threads;

    // An import that could not open one of its files ends there: every such file is named, and nothing
    // is aligned or printed (the window would run on with an empty row, which is no result to print).
    bool unopened = false;
    align::AlignInput input;
    if (files) {
        AlignedRows imported;
        for (const auto &path : args.positionals) {
            std::string text;
            if (!readSequenceText(path, text)) {
                err << cannotOpenMessage(path) << ": " << shownPath(path) << "\n";
                unopened = true;
            }
            imported.names.push_back(fileNameOf(path));
            imported.texts.push_back(std::move(text));
        }
        if (unopened)
            return kExitFailure;
        // The bytes of the file the window writes for its import, loaded from memory.
        input = align::AlignInput::ofFileBytes(alignedFileText(imported));
    } else {
        input = align::AlignInput::ofFilePath(args.positionals.front());
    }
    const align::AlignOutcome run = align::align(input, options, messages);
    if (!run.loaded) {
        err << kFileNotLoaded;
        if (!files)
            err << ": " << shownPath(args.positionals.front());
        err << "\n";
        return kExitFailure;
    }
    // The run's lines come before the aligned file where both streams go to one place.
    err.flush();
    AlignedRows rows;
    for (const auto &row : run.rows) {
        rows.names.push_back(row.name);
        rows.texts.push_back(row.text);
    }
    if (!formatHoldsRows(rows, format)) {
        err << kNoColumnsToWrite << "\n";
        return kExitFailure;
    }
    const std::string bytes = alignmentText(rows, format);

    if (auto treeOut = args.value("--tree")) {
        // One sequence has no tree: the file is emptied rather than left holding an older tree. With two
        // or more a run that gives no tree has failed, and says so.
        if (run.tree.empty() && run.rows.size() >= 2) {
            err << kNoGuideTree << ": " << shownPath(*treeOut) << "\n";
            return kExitFailure;
        }
        if (!writeFileAtomically(*treeOut, run.tree.text)) {
            err << saveFailureMessage() << ": " << shownPath(*treeOut) << "\n";
            return kExitFailure;
        }
    }
    if (figurePath) {
        // A format whose writer is missing gives no bytes: that too is a file we cannot write.
        if (!figures::writeFigure(figures::alignmentFigure(rows.names, rows.texts), *figurePath)) {
            err << kCannotWriteFile << ": " << shownPath(*figurePath) << "\n";
            return kExitFailure;
        }
    }
    if (auto outPath = args.value("--out")) {
        if (!writeFileAtomically(*outPath, bytes)) {
            err << kCannotOpenFile << ": " << shownPath(*outPath) << "\n";
            return kExitFailure;
        }
    } else {
        out << bytes;
    }
    // A run that stopped (tree unreadable, a profile step without a score table) is not a success.
    return run.status != align::RunStatus::aligned ? kExitFailure : kExitOk;
}

} // namespace basepad::cli
