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
        engine.buildGuideTree(*treeFile, 1, engine.sequences.count);
        treeFile.reset();
    }
    return engine.progressiveAlign(treeFileName);
}

} // namespace basepad::align
