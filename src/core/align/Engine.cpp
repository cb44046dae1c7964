/*
 * Sets up the engine and holds helpers the stages share: init builds the residue filter and matrix
 * index tables, the loads forward to the free loader functions, and the rest prompt the owner,
 * resize residue rows, strip gap codes in place and open work files. A compile-time check keeps
 * every letter of the built-in matrix orders inside the residue alphabet.
 */
#include "core/align/Engine.h"

#include <new>

#include "core/util/Ascii.h"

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
    tables.maxResidueCode = kMaxResidueCode;
    tables.gapCode1 = kGapCode1;
    tables.gapCode2 = kGapCode2;

    const std::string_view alphabet(residueAlphabet);
    // Zeroing first leaves every character outside the alphabet mapped to 0; each alphabet letter
    // and its lower-case form both map to the alphabet's own character.
    tables.residueFilter.fill(0);
    for (char c : alphabet) {
        tables.residueFilter[static_cast<unsigned char>(c)] = c;
        tables.residueFilter[static_cast<unsigned char>(asciiLower(c))] = c;
    }

    tables.protMatrixIndex = matrixIndexFor(protMatrixOrder);
    tables.dnaMatrixIndex = matrixIndexFor(dnaMatrixOrder);
}

LoadResult Engine::loadSequences(std::string_view content, bool append) {
    return align::loadSequences(*this, content, append);
}

LoadResult Engine::loadSequenceFile(const std::string &path, bool append) {
    return align::loadSequenceFile(*this, path, append);
}

char Engine::showPrompt(const std::string &text) {
    // Any answer other than 'y' counts as 'n'.
    return messages_.prompt(text) == 'y' ? 'y' : 'n';
}

bool Engine::reallocResidues(int i, int length) {
    if (i < 1 || i > sequences.count || length < 0)
        return false;
    try {
        // Two extra slots: index 0 stays unused and length + 1 holds the end marker; new slots are
        // zero.
        sequences.residues[i].resize(static_cast<std::size_t>(length) + 2, 0);
        return true;
    } catch (const std::bad_alloc &) {
        showFatal("Out of memory\n");
        return false;
    }
}

void Engine::stripGaps() {
    // stripAllGaps drops both gap codes, stripNewGaps only gapCode1.
    const bool dropNew = options.stripNewGaps || options.stripAllGaps;
    for (int i = 1; i <= sequences.count; ++i) {
        auto &res = sequences.residues[i];
        int kept = 0;
        for (int j = 1; j <= sequences.lengths[i]; ++j) {
            int code = res[j];
            if ((code == tables.gapCode1 && dropNew) || (code == tables.gapCode2 && options.stripAllGaps))
                continue;
            // Compacts in place: kept never passes j, so each write lands on a slot already read.
            // For example, with A, gap, B and the gap dropped, A stays at 1, B moves to 2, and the
            // length becomes 2.
            res[++kept] = res[j];
        }
        sequences.lengths[i] = kept;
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
        // trunc replaces any earlier content of the work file; binary keeps the text's bytes as
        // written.
        file = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
        if (!*file)
            file.reset();
    }
    if (!file)
        showError("Cannot open output file [%s]", name.c_str());
    return file;
}

} // namespace basepad::align
