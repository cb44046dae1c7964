#include "core/align/Aligner.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/align/KtupleDistances.h"
#include "core/align/NeighbourJoining.h"
#include "core/align/PairwiseDistances.h"
#include "core/align/ProgressiveAlignment.h"
#include "core/align/accurate/AccurateAlignment.h"

namespace basepad::align {

namespace {

// The name messages give the guide tree when no file holds it: the window's work file name, so that a
// message reads the same whether or not the tree went to a file.
constexpr const char *kTreeName = "_tmp";

bool cancelled(const std::atomic<bool> *cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

// The stages in order. The tree text is the hand-over: the progressive stage follows the very text the
// tree file (when there is one) was given. With a tree file whose write failed the stage looks for the
// file itself and says what it finds.
RunStatus runStages(Engine &engine, std::ostream *treeFile, bool inMemory, const std::string &treeName,
                    GuideTreeOutcome &tree, const std::atomic<bool> *cancel) {
    if (engine.options.stripNewGaps || engine.options.stripAllGaps)
        engine.stripGaps();
    const bool isDna = engine.sequences.isDna;
    engine.penalties.gapOpen = engine.params.gapOpen.forType(isDna);
    engine.penalties.gapExt = engine.params.gapExt.forType(isDna);
    engine.penalties.pwGapOpen = engine.params.pwGapOpen.forType(isDna);
    engine.penalties.pwGapExt = engine.params.pwGapExt.forType(isDna);
    if (cancelled(cancel))
        return RunStatus::stopped;
    if (engine.options.mode == AlignMode::accurate) {
        std::ostringstream text;
        const RunStatus status = runAccurateAlignment(engine, &text);
        tree.text = std::move(text).str();
        if (treeFile && !tree.text.empty()) {
            *treeFile << tree.text;
            treeFile->flush();
        }
        return status;
    }

    const bool fast = engine.options.mode == AlignMode::fast;
    if (fast) {
        engine.showStatus("Start of k-tuple distances (word length %d)", ktupleSettingsFor(isDna).wordLength);
        // The pairwise scoring also sets the matrix average the later stages start from.
        setUpPairScoring(engine);
        ktupleDistances(engine);
    } else {
        engine.showStatus("Start of Pairwise alignments");
        engine.showStatus("Aligning...");
        pairwiseDistances(engine, 0, engine.sequences.count, 0, engine.sequences.count);
    }
    if (cancelled(cancel))
        return RunStatus::stopped;

    if (engine.sequences.count >= 2 && (treeFile || inMemory)) {
        tree.text = guideTreeText(engine, 1, engine.sequences.count);
        bool handedOver = inMemory;
        if (treeFile) {
            *treeFile << tree.text;
            treeFile->flush();
            handedOver = static_cast<bool>(*treeFile);
        }
        if (handedOver)
            return progressiveAlign(engine, tree.text, treeName);
        tree.text.clear();
    }
    return progressiveAlign(engine, treeName);
}

} // namespace

RunStatus runAlignmentStages(Engine &engine, GuideTreeOutcome &tree, const std::string &treeName,
                             const std::atomic<bool> *cancel) {
    return runStages(engine, nullptr, true, treeName, tree, cancel);
}

std::vector<AlignedRow> outputRows(const Engine &engine) {
    const std::string_view alphabet(residueAlphabet);
    std::vector<AlignedRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(0, engine.sequences.count)));
    for (int p = 1; p <= engine.sequences.count; ++p) {
        const auto s = static_cast<std::size_t>(engine.result.outputOrder[static_cast<std::size_t>(p)]);
        AlignedRow row{engine.sequences.names[s], {}};
        const auto &codes = engine.sequences.residues[s];
        const int length = engine.sequences.lengths[s];
        for (int k = 1; k <= length && k < static_cast<int>(codes.size()); ++k) {
            const int code = codes[static_cast<std::size_t>(k)];
            if (code == kEndMarker)
                break;
            // Gap codes, and anything no letter stands for, show as a gap.
            row.text +=
                code >= 0 && code < static_cast<int>(alphabet.size()) ? alphabet[static_cast<std::size_t>(code)] : '-';
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

AlignOutcome align(Engine &engine, const AlignOptions &options, const std::string &treeWorkFile) {
    AlignOutcome outcome;
    outcome.loaded = true;
    engine.options.mode = options.mode;
    // The thread and vector settings are still the pairwise stage's process-wide ones: a run that asks
    // for its own sets them for its time and puts back the default (every core, the widest vectors).
    struct Settings {
        int threads, vectorWidth;
        Settings(int t, int v) : threads(t), vectorWidth(v) {
            if (threads > 0)
                setPairwiseThreads(threads);
            if (vectorWidth != 0)
                setPairwiseVectorWidth(vectorWidth < 0 ? 0 : vectorWidth);
        }
        ~Settings() {
            if (threads > 0)
                setPairwiseThreads(0);
            if (vectorWidth != 0)
                setPairwiseVectorWidth(16);
        }
        Settings(const Settings &) = delete;
        Settings &operator=(const Settings &) = delete;
    } settings(options.threads, options.vectorWidth);
    std::unique_ptr<std::ofstream> treeFile;
    if (engine.sequences.count >= 2 && !treeWorkFile.empty()) {
        treeFile = engine.openOutputFile(treeWorkFile);
        if (!treeFile) {
            outcome.status = RunStatus::stopped;
            return outcome;
        }
    }
    const std::string &treeName = treeWorkFile.empty() ? std::string(kTreeName) : treeWorkFile;
    outcome.status = runStages(engine, treeFile.get(), treeWorkFile.empty(), treeName, outcome.tree, options.cancel);
    treeFile.reset();
    outcome.rows = outputRows(engine);
    return outcome;
}

RunStatus runAlignment(Engine &engine, const std::string &treeFileName) {
    AlignOptions options;
    options.mode = engine.options.mode;
    return align(engine, options, treeFileName).status;
}

AlignOutcome align(const AlignInput &input, const AlignOptions &options, EngineMessages &messages) {
    Engine engine(messages);
    engine.params = options.params;
    engine.options.stripAllGaps = options.stripAllGaps;
    engine.options.mode = options.mode;
    engine.init();
    const LoadResult load = input.kind == AlignInput::Kind::filePath ? engine.loadSequenceFile(input.bytes, false)
                                                                     : engine.loadSequences(input.bytes, false);
    if (!load.loaded())
        return {};
    AlignOutcome outcome = align(engine, options);
    outcome.distances = std::move(engine.result.distances);
    return outcome;
}

} // namespace basepad::align
