#include "core/tools/SequenceTools.h"

#include <array>

#include "core/util/Ascii.h"

namespace basepad {
namespace {

// Partner of each byte for the reverse complement; 0 marks a character that is left out.
constexpr std::array<char, 256> complementTable() {
    std::array<char, 256> t{};
    const char from[] = "ACGTNacgtn";
    const char to[] = "TGCANtgcan";
    for (int i = 0; i < 10; ++i)
        t[static_cast<unsigned char>(from[i])] = to[i];
    return t;
}
constexpr auto kComplement = complementTable();

// Base index 0..3 for T C A G (either case), 4 for N, -1 for anything else.
constexpr std::array<signed char, 256> baseTable() {
    std::array<signed char, 256> t{};
    for (auto &v : t)
        v = -1;
    const char bases[] = "TCAG";
    for (int i = 0; i < 4; ++i) {
        t[static_cast<unsigned char>(bases[i])] = static_cast<signed char>(i);
        t[static_cast<unsigned char>(asciiLower(bases[i]))] = static_cast<signed char>(i);
    }
    t[static_cast<unsigned char>('N')] = 4;
    t[static_cast<unsigned char>('n')] = 4;
    return t;
}
constexpr auto kBase = baseTable();

// The standard code indexed by 16 * first + 4 * second + third over T C A G; stops are Z.
constexpr std::string_view kCode = "FFLLSSSSYYZZCCZW"
                                   "LLLLPPPPHHQQRRRR"
                                   "IIIMTTTTNNKKSSRR"
                                   "VVVVAAAADDEEGGGG";

inline char codonLetter(const char *c, std::size_t n) {
    // A codon with N gives X before the table is consulted; a partial one matches nothing.
    int idx[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < n; ++i) {
        idx[i] = kBase[static_cast<unsigned char>(c[i])];
        if (idx[i] == 4)
            return 'X';
    }
    if (n < 3 || idx[0] < 0 || idx[1] < 0 || idx[2] < 0)
        return 0;
    return kCode[static_cast<std::size_t>(idx[0] * 16 + idx[1] * 4 + idx[2])];
}

} // namespace

std::string reverseComplement(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (auto it = text.rbegin(); it != text.rend(); ++it)
        if (char p = kComplement[static_cast<unsigned char>(*it)])
            out.push_back(p);
    return out;
}

std::string reverseText(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

char translateCodon(std::string_view codon) {
    return codonLetter(codon.data(), codon.size() < 3 ? codon.size() : 3);
}

std::string translateFrame(std::string_view text, std::size_t start, std::size_t len, int frame) {
    std::string protein;
    if (start < 1 || frame < 1)
        return protein;
    protein.reserve(len / 3 + 1);
    const std::size_t L = text.size();
    for (std::size_t k = 0; 3 * k < len; ++k) {
        const std::size_t p = start + static_cast<std::size_t>(frame - 1) + 3 * k; // 1-based
        if (p > L)
            break; // every later codon lies past the end too and appends nothing
        const std::size_t n = L - p + 1 < 3 ? L - p + 1 : 3;
        if (char l = codonLetter(text.data() + (p - 1), n))
            protein.push_back(l);
    }
    return protein;
}

TranslationInput translationInput(std::string_view text, Selection selection, std::string_view fileName) {
    TranslationInput in{1, text.size(), "Translation of " + std::string(fileName) + " "};
    if (selection.length > 0) {
        in.start = selection.start + 1;
        in.length = selection.length;
        const SelectionLabels labels = selectionLabels(selection);
        in.header += std::to_string(labels.from) + "->" + std::to_string(labels.to) + " ";
    }
    return in;
}

std::vector<TranslationResult> translateCommand(std::string_view text, Selection selection,
                                                std::string_view fileName, bool threeFrames) {
    const auto [start, len, base] = translationInput(text, selection, fileName);
    std::vector<TranslationResult> results;
    if (!threeFrames) {
        results.push_back({base, translateFrame(text, start, len, 1)});
        return results;
    }
    for (int frame = 1; frame <= 3; ++frame)
        results.push_back({base + "Frame" + std::to_string(frame), translateFrame(text, start, len, frame)});
    return results;
}

} // namespace basepad
