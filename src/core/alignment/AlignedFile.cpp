#include "core/alignment/AlignedFile.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "core/align/Engine.h"
#include "core/documents/SequenceFile.h"
#include "core/util/Ascii.h"

namespace basepad {

namespace {

bool isBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// What the loader reads back from a name line: the name's first word.
std::string_view firstWord(std::string_view name) {
    std::size_t start = 0;
    while (start < name.size() && isBlank(name[start]))
        ++start;
    std::size_t end = start;
    while (end < name.size() && !isBlank(name[end]))
        ++end;
    return name.substr(start, end - start);
}

std::string blanksAsUnderscores(std::string name) {
    for (char &c : name)
        if (isBlank(c))
            c = '_';
    return name;
}

// The names as the file holds them, so that the file reads back as written. A line break would start
// a line of its own (a name holding ">" would add a sequence) and a ";" right after "> " makes the file
// PIR: control characters other than tab become "_", and so do " ; , ( ) :", as the loader gives them
// anyway. A name still reads back as its first word, but names that differ and would read back alike
// are written with their blanks as "_", and if they still meet, with "_2", "_3"… (kept within the 30
// characters the loader compares, for a name that fits them). The same name twice stays the same: a
// duplicate the user made is the loader's to report.
std::vector<std::string> writtenNames(const std::vector<std::string> &names) {
    constexpr std::size_t kSignificant = 30;
    std::vector<std::string> safe;
    for (const auto &name : names) {
        std::string s = name;
        for (char &c : s)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f || c == ';' || c == ',' ||
                c == '(' || c == ')' || c == ':')
                c = '_';
        safe.push_back(std::move(s));
    }
    std::map<std::string, std::set<std::string>, std::less<>> readingAlike; // first word -> names
    for (std::size_t i = 0; i < names.size(); ++i)
        readingAlike[std::string(firstWord(safe[i]))].insert(names[i]);
    for (auto &s : safe)
        if (readingAlike.find(firstWord(s))->second.size() > 1)
            s = blanksAsUnderscores(std::move(s));

    std::map<std::string, std::string, std::less<>> writtenFor; // name -> written name
    std::set<std::string, std::less<>> taken;                   // what the written names read back as
    std::vector<std::string> written;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (auto it = writtenFor.find(names[i]); it != writtenFor.end()) {
            written.push_back(it->second);
            continue;
        }
        std::string w = safe[i];
        if (taken.count(firstWord(w)) != 0) {
            const std::string base = blanksAsUnderscores(w);
            w = base;
            for (int n = 2; taken.count(w) != 0; ++n) {
                const std::string suffix = "_" + std::to_string(n);
                w = (base.size() <= kSignificant ? base.substr(0, kSignificant - suffix.size()) : base) + suffix;
            }
        }
        taken.insert(std::string(firstWord(w)));
        writtenFor.emplace(names[i], w);
        written.push_back(std::move(w));
    }
    return written;
}

} // namespace

std::string alignedFileText(const AlignedRows &rows) {
    const std::vector<std::string> names = writtenNames(rows.names);
    std::string text;
    for (std::size_t i = 0; i < rows.names.size() && i < rows.texts.size(); ++i) {
        text += "\r\n> ";
        text += names[i];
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
    const auto &codes = engine.sequences.residues[static_cast<std::size_t>(seq)];
    const std::string_view alphabet(align::residueAlphabet);
    std::string text;
    const int length = engine.sequences.lengths[static_cast<std::size_t>(seq)];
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
    for (int p = 1; p <= engine.sequences.count; ++p) {
        const int s = engine.result.outputOrder[static_cast<std::size_t>(p)];
        rows.names.push_back(engine.sequences.names[static_cast<std::size_t>(s)]);
        rows.texts.push_back(engineRowText(engine, s));
    }
    return rows;
}

AlignedRows rowsInIndexOrder(const align::Engine &engine) {
    AlignedRows rows;
    std::size_t longest = 0;
    for (int s = 1; s <= engine.sequences.count; ++s)
        longest = std::max(
            longest, static_cast<std::size_t>(std::max(0, engine.sequences.lengths[static_cast<std::size_t>(s)])));
    for (int s = 1; s <= engine.sequences.count; ++s) {
        rows.names.push_back(engine.sequences.names[static_cast<std::size_t>(s)]);
        std::string text = engineRowText(engine, s);
        text.resize(std::max(text.size(), longest), ' ');
        rows.texts.push_back(std::move(text));
    }
    return rows;
}

} // namespace basepad
