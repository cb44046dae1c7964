#pragma once
// The aligner's front door: one call runs a whole alignment (load, distances, guide tree, progressive or
// accurate stages) and hands back everything a caller shows or writes. The window, basepad-cli, the fuzz
// target and the benchmarks all come in here.
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "core/align/AlignParameters.h"
#include "core/align/Engine.h"
#include "core/align/EngineMessages.h"

namespace basepad::align {

/// What to align: the bytes of a sequence file in any format the engine reads, or the path of such a
/// file (read as the window's "打开队列文件..." reads it, with the engine's message when it cannot be).
/// Named texts (the window's "输入序列") come as the bytes of the aligned-sequence file they make
/// (alignedFileText), so that they load exactly as the window's import loads them.
struct AlignInput {
    enum class Kind { fileBytes, filePath };
    Kind kind = Kind::fileBytes;
    std::string bytes; ///< fileBytes: the content; filePath: the path

    static AlignInput ofFileBytes(std::string bytes) { return {Kind::fileBytes, std::move(bytes)}; }
    static AlignInput ofFilePath(std::string path) { return {Kind::filePath, std::move(path)}; }
};

/// How to align. threads and vectorWidth 0 mean the machine's (every core, the widest vectors); the
/// output is the same for every setting. A run whose cancel flag is set stops at its next stage.
struct AlignOptions {
    AlignMode mode = AlignMode::standard;
    AlignParameters params;
    bool stripAllGaps = true; ///< gaps already in the input are dropped before aligning
    int threads = 0;
    int vectorWidth = 0; ///< in 32-bit lanes: 16 (AVX-512 allowed), 8 (AVX2 at most), -1 for none
    const std::atomic<bool> *cancel = nullptr;
};

/// The guide tree of a run as its bracketed text (as the tree file holds it).
struct GuideTreeOutcome {
    std::string text; ///< empty with fewer than two sequences or when the run stopped before it
    bool empty() const { return text.empty(); }
};

/// One aligned sequence: its name and its row ("-" for a gap).
struct AlignedRow {
    std::string name;
    std::string text;
};

/// What a run gives.
struct AlignOutcome {
    /// loaded is false when the input could not be loaded (the engine said why); status then is empty.
    bool loaded = false;
    RunStatus status = RunStatus::empty;
    std::vector<AlignedRow> rows;               ///< in output order
    GuideTreeOutcome tree;                      ///< the guide tree the progressive stage followed
    std::vector<std::vector<double>> distances; ///< (n + 1)^2, pairs indexed 1..n, as the run leaves them
};

/// Loads the input into a fresh engine and aligns it. Messages (load errors, status lines, the divergence
/// question) go to messages in the order the run makes them. No file is written.
/// Errors: loaded false as the engine's loader says; otherwise as runAlignmentStages.
AlignOutcome align(const AlignInput &input, const AlignOptions &options, EngineMessages &messages);

/// The same run on the sequences an engine already holds (the alignment window loads its engine when it
/// opens or imports, and keeps it between runs). The engine's own options.stripAllGaps and params hold;
/// the distances stay in engine.result (outcome.distances is left empty). When treeWorkFile is not empty
/// the tree text also goes to that work file of the engine (the window's tree panel and export read
/// it); a work file that cannot be opened stops the run before it starts ("Bad output file [%s]",
/// "Cannot open output file [%s]").
AlignOutcome align(Engine &engine, const AlignOptions &options, const std::string &treeWorkFile = {});

/// align(engine, options with the engine's mode, treeFileName).status: the run as the tests drive it.
RunStatus runAlignment(Engine &engine, const std::string &treeFileName);

/// The stages of one run on a loaded engine: pairwise distances (k-tuple distances in fast mode), guide
/// tree, progressive alignment; the accurate mode runs its own stages instead. tree receives the guide
/// tree's text; treeName is only named in messages.
/// Errors: stopped when the tree does not fit or the user declines to go on with too divergent sequences,
/// or on cancel; noScoreTable when a profile step has no score table.
/// Complexity: n^2 / 2 pairwise alignments of O(L^2) time and O(L) space each (spread over the
/// pairwise threads), O(n^3) for the tree, n - 1 profile steps of O(L^2 + n L) each.
RunStatus runAlignmentStages(Engine &engine, GuideTreeOutcome &tree, const std::string &treeName,
                             const std::atomic<bool> *cancel = nullptr);

/// The rows of the engine's sequences in output order after a run.
std::vector<AlignedRow> outputRows(const Engine &engine);

} // namespace basepad::align
