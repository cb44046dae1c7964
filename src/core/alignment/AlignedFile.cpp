#include "core/alignment/AlignedFile.h"

#include <algorithm>

#include "core/align/Engine.h"
#include "core/documents/SequenceFile.h"
#include "core/util/Ascii.h"

namespace basepad {

std::string alignedFileText(const AlignedRows &rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.names.size() && i < rows.texts.size(); ++i) {
        text += "\r\n> ";
        text += rows.names[i];
        text += "\r\n";
        text += rows.texts[i];
    }
    return text;
}

bool writeAlignedFile(const std::string &path, const AlignedRows &rows) {
    return writeFileAtomically(path, alignedFileText(rows));
}

std::string sequenceTextFrom(std::string_view content) {
    std::size_t start = 0;
    if (auto at = content.find("ORIGIN"); at != std::string_view::npos)
        start = at + 7;
    else if (at = content.find("^^"); at != std::string_view::npos)
        start = at + 2;
    else if (at = content.find(".."); at != std::string_view::npos)
        start = at + 2;
    static constexpr std::string_view letters = "FLIMVSPTAYZHQNKDECWRGX";
    std::string kept;
    for (std::size_t i = start; i < content.size(); ++i) {
        const char c = asciiUpper(content[i]);
        if (letters.find(c) != std::string_view::npos)
            kept += c;
    }
    return kept;
}

bool readSequenceText(const std::string &path, std::string &text) {
    text.clear();
    std::string content;
    if (!readTextFile(path, content))
        return false;
    text = sequenceTextFrom(content);
    return true;
}

std::string engineRowText(const align::Engine &engine, int seq) {
    const auto &codes = engine.seqResidues[static_cast<std::size_t>(seq)];
    const std::string_view alphabet(align::residueAlphabet);
    std::string text;
    const int length = engine.seqLengths[static_cast<std::size_t>(seq)];
    for (int k = 1; k <= length && k < static_cast<int>(codes.size()); ++k) {
        const int code = codes[static_cast<std::size_t>(k)];
        if (code == align::kEndMarker)
            break;
        // Gap codes, and anything no letter stands for, show as a gap.
        text += code >= 0 && code < static_cast<int>(alphabet.size()) ? alphabet[static_cast<std::size_t>(code)] : '-';
    }
    return text;
}

AlignedRows rowsInOutputOrder(const align::Engine &engine) {
    AlignedRows rows;
    for (int p = 1; p <= engine.seqCount; ++p) {
        const int s = engine.outputOrder[static_cast<std::size_t>(p)];
        rows.names.push_back(engine.seqNames[static_cast<std::size_t>(s)]);
        rows.texts.push_back(engineRowText(engine, s));
    }
    return rows;
}

AlignedRows rowsInIndexOrder(const align::Engine &engine) {
    AlignedRows rows;
    std::size_t longest = 0;
    for (int s = 1; s <= engine.seqCount; ++s)
        longest = std::max(longest, static_cast<std::size_t>(std::max(0, engine.seqLengths[static_cast<std::size_t>(s)])));
    for (int s = 1; s <= engine.seqCount; ++s) {
        rows.names.push_back(engine.seqNames[static_cast<std::size_t>(s)]);
        std::string text = engineRowText(engine, s);
        text.resize(std::max(text.size(), longest), ' ');
        rows.texts.push_back(std::move(text));
    }
    return rows;
}

} // namespace basepad
