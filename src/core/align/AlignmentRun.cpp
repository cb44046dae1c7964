#include "core/align/AlignmentRun.h"

#include <fstream>
#include <memory>

#include "core/align/KtupleDistances.h"
#include "core/align/PairwiseDistances.h"
#include "core/align/accurate/AccurateAlignment.h"

namespace basepad::align {

RunStatus runAlignment(Engine &engine, const std::string &treeFileName) {
    std::unique_ptr<std::ofstream> treeFile;
    if (engine.sequences.count >= 2 && !treeFileName.empty()) {
        treeFile = engine.openOutputFile(treeFileName);
        if (!treeFile)
            return RunStatus::stopped;
    }
    if (engine.options.stripNewGaps || engine.options.stripAllGaps)
        engine.stripGaps();
    const bool isDna = engine.sequences.isDna;
    engine.penalties.gapOpen = engine.params.gapOpen.forType(isDna);
    engine.penalties.gapExt = engine.params.gapExt.forType(isDna);
    engine.penalties.pwGapOpen = engine.params.pwGapOpen.forType(isDna);
    engine.penalties.pwGapExt = engine.params.pwGapExt.forType(isDna);
    if (engine.options.mode == AlignMode::accurate)
        return runAccurateAlignment(engine, treeFile.get());

    const bool fast = engine.options.mode == AlignMode::fast;
    if (fast) {
        engine.showStatus("Start of k-tuple distances (word length %d)", ktupleSettingsFor(isDna).wordLength);
    } else {
        engine.showStatus("Start of Pairwise alignments");
        engine.showStatus("Aligning...");
    }

    if (fast) {
        // The pairwise scoring also sets the matrix average the later stages start from.
        setUpPairScoring(engine);
        ktupleDistances(engine);
    } else {
        engine.pairwiseDistances(0, engine.sequences.count, 0, engine.sequences.count);
    }

    if (engine.sequences.count >= 2 && treeFile) {
        // The text is the hand-over: the progressive stage parses the very text the file was given.
        const std::string treeText = engine.buildGuideTree(1, engine.sequences.count);
        *treeFile << treeText;
        treeFile->flush();
        const bool written = static_cast<bool>(*treeFile);
        treeFile.reset();
        if (written)
            return engine.progressiveAlign(treeText, treeFileName);
    }
    // No tree was written (fewer than two sequences, no file name, or a failed write): the stage looks for
    // the file itself and says what it finds.
    return engine.progressiveAlign(treeFileName);
}

} // namespace basepad::align
