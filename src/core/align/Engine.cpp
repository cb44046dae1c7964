#include "core/align/Engine.h"

#include <cctype>
#include <new>

namespace basepad::align {

namespace {
// Every letter of the built-in matrix orders is a residue, so their index tables have no hole.
constexpr bool matrixOrdersAreResidues() {
    const std::string_view alphabet(residueAlphabet);
    for (std::string_view order : {std::string_view(protMatrixOrder), std::string_view(dnaMatrixOrder)})
        for (char c : order)
            if (alphabet.find(c) == std::string_view::npos)
                return false;
    return true;
}
static_assert(matrixOrdersAreResidues());
} // namespace

Engine::Engine(EngineMessages &messages) : messages_(messages) {}

void Engine::init() {
    maxResidueCode = kMaxResidueCode;
    gapCode1 = kGapCode1;
    gapCode2 = kGapCode2;

    const std::string_view alphabet(residueAlphabet);
    residueFilter.fill(0);
    for (char c : alphabet) {
        residueFilter[static_cast<unsigned char>(c)] = c;
        residueFilter[static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))] = c;
    }

    protMatrixIndex = matrixIndexFor(protMatrixOrder);
    dnaMatrixIndex = matrixIndexFor(dnaMatrixOrder);
}

char Engine::showPrompt(const std::string &text) {
    return messages_.prompt(text) == 'y' ? 'y' : 'n';
}

bool Engine::reallocResidues(int i, int length) {
    if (i < 1 || i > seqCount || length < 0)
        return false;
    try {
        seqResidues[i].resize(static_cast<std::size_t>(length) + 2, 0);
        return true;
    } catch (const std::bad_alloc &) {
        showFatal("Out of memory\n");
        return false;
    }
}

void Engine::stripGaps() {
    const bool dropNew = stripNewGaps || stripAllGaps;
    for (int i = 1; i <= seqCount; ++i) {
        auto &res = seqResidues[i];
        int kept = 0;
        for (int j = 1; j <= seqLengths[i]; ++j) {
            int code = res[j];
            if ((code == gapCode1 && dropNew) || (code == gapCode2 && stripAllGaps))
                continue;
            res[++kept] = res[j];
        }
        seqLengths[i] = kept;
        // Keep the end marker right after the last residue, as the readers of the rows expect.
        res[kept + 1] = kEndMarker;
    }
}

std::unique_ptr<std::ofstream> Engine::openOutputFile(const std::string &name) {
    if (!isPlainFileName(name)) {
        showError("Bad output file [%s]", name.c_str());
        return nullptr;
    }
    auto path = workFilePath(name);
    std::unique_ptr<std::ofstream> file;
    if (!path.empty()) {
        file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!*file)
            file.reset();
    }
    if (!file)
        showError("Cannot open output file [%s]", name.c_str());
    return file;
}

RunStatus Engine::runAlignment(const std::string &treeFileName) {
    std::unique_ptr<std::ofstream> treeFile;
    if (seqCount >= 2 && !treeFileName.empty()) {
        treeFile = openOutputFile(treeFileName);
        if (!treeFile)
            return RunStatus::stopped;
    }
    if (stripNewGaps || stripAllGaps)
        stripGaps();
    showStatus("Start of Pairwise alignments");
    showStatus("Aligning...");

    curGapOpen = params.gapOpen.forType(isDna);
    curGapExt = params.gapExt.forType(isDna);
    curPwGapOpen = params.pwGapOpen.forType(isDna);
    curPwGapExt = params.pwGapExt.forType(isDna);

    pairwiseDistances(0, seqCount, 0, seqCount);

    if (seqCount >= 2 && treeFile) {
        buildGuideTree(*treeFile, 1, seqCount);
        treeFile.reset();
    }
    return progressiveAlign(treeFileName);
}

} // namespace basepad::align
