#include "core/tools/SequenceTools.h"

#include <array>

#include "core/documents/Alphabet.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

// Partner of each byte for the reverse complement; 0 marks a character that is left out.
constexpr std::array<char, 256> complementTable() {
    std::array<char, 256> t{};
    // The ambiguity letters of records pair up as their sets of bases do (R Y, K M, B V, D H; S and W
    // are their own partners); U pairs with A.
    const char from[] = "ACGTNacgtnURYKMSWBDHVurykmswbdhv";
    const char to[] = "TGCANtgcanAYRMKSWVHDBayrmkswvhdb";
    for (int i = 0; i < 32; ++i)
        t[static_cast<unsigned char>(from[i])] = to[i];
    return t;
}
constexpr auto kComplement = complementTable();

// The standard code indexed by 16 * first + 4 * second + third over T C A G; stops '*' (written Z).
constexpr std::string_view kCode = "FFLLSSSSYY**CC*W"
                                   "LLLLPPPPHHQQRRRR"
                                   "IIIMTTTTNNKKSSRR"
                                   "VVVVAAAADDEEGGGG";

inline char codonLetter(const char *c, std::size_t n) {
    // A codon with N gives X before the table is consulted; a partial one matches nothing.
    for (std::size_t i = 0; i < n; ++i)
        if (c[i] == 'N' || c[i] == 'n')
            return 'X';
    if (n < 3)
        return 0;
    const char letter = codonAgreement(kCode, c);
    return letter == '*' ? 'Z' : letter;
}

} // namespace

char codonAgreement(std::string_view letters, const char *codon) {
    const std::uint8_t sets[3] = {baseSet(codon[0]), baseSet(codon[1]), baseSet(codon[2])};
    if (sets[0] == 0 || sets[1] == 0 || sets[2] == 0)
        return 0;
    // Bits A 1, C 2, G 4, T 8 against the table's T C A G order; a plain codon is one look-up.
    constexpr int kTableIndex[4] = {2, 1, 3, 0};
    constexpr signed char kSingle[16] = {-1, 2, 1, -1, 3, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1, -1};
    if (kSingle[sets[0]] >= 0 && kSingle[sets[1]] >= 0 && kSingle[sets[2]] >= 0)
        return letters[static_cast<std::size_t>(16 * kSingle[sets[0]] + 4 * kSingle[sets[1]] + kSingle[sets[2]])];
    char agreed = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int d = 0; d < 4; ++d) {
                if (!(sets[0] >> a & 1) || !(sets[1] >> b & 1) || !(sets[2] >> d & 1))
                    continue;
                const char letter =
                    letters[static_cast<std::size_t>(16 * kTableIndex[a] + 4 * kTableIndex[b] + kTableIndex[d])];
                if (agreed != 0 && agreed != letter)
                    return 'X';
                agreed = letter;
            }
    return agreed;
}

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
