/*
 * Looks up the numbered genetic code tables compiled into kCodes and translates one frame of text
 * with a chosen table. geneticCode scans the rows in order and wraps the first row with a matching
 * number in a GeneticCode. translateFrameWith walks the codons from a 1-based start. It checks
 * every codon for N before anything else, drops partial codons, and leaves ambiguity letters to
 * codonAgreement over the table's letters.
 */
#include "core/tools/GeneticCodes.h"

#include <array>

#include "core/tools/SequenceTools.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

struct CodeRow {
    int number;
    const char *name;
    const char *letters;
    const char *starts;
};

constexpr CodeRow kCodes[] = {
#include "core/tools/GeneticCodes.inc"
};

// Every byte maps to -1 except T C A G in either case, which map to 0..3 in that order, so any
// other character makes codonIndex negative.
constexpr std::array<signed char, 256> baseIndex() {
    std::array<signed char, 256> t{};
    for (auto &v : t)
        v = -1;
    const char bases[] = "TCAG";
    for (int i = 0; i < 4; ++i) {
        t[static_cast<unsigned char>(bases[i])] = static_cast<signed char>(i);
        t[static_cast<unsigned char>(asciiLower(bases[i]))] = static_cast<signed char>(i);
    }
    return t;
}
constexpr auto kBaseIndex = baseIndex();

} // namespace

int GeneticCode::codonIndex(const char *codon) {
    const int a = kBaseIndex[static_cast<unsigned char>(codon[0])];
    const int b = kBaseIndex[static_cast<unsigned char>(codon[1])];
    const int c = kBaseIndex[static_cast<unsigned char>(codon[2])];
    // Valid indices are 0..3, so the OR is negative exactly when one of them is -1; "ATG" gives 16
    // * 2 + 4 * 0 + 3 = 35.
    return (a | b | c) < 0 ? -1 : 16 * a + 4 * b + c;
}

std::optional<GeneticCode> geneticCode(int number) {
    for (const auto &row : kCodes)
        if (row.number == number)
            return GeneticCode{row.number, row.name, row.letters, row.starts};
    return std::nullopt;
}

std::string translateFrameWith(const GeneticCode &code, std::string_view text, std::size_t start, std::size_t len,
                               int frame) {
    std::string protein;
    // Positions are 1-based, so a start of 0 or a frame below 1 yields an empty protein.
    if (start < 1 || frame < 1)
        return protein;
    protein.reserve(len / 3 + 1);
    const std::size_t L = text.size();
    for (std::size_t k = 0; 3 * k < len; ++k) {
        // With start 1 and frame 2, codon k = 0 begins at position 2 and codon k = 1 at position
        // 5.
        const std::size_t p = start + static_cast<std::size_t>(frame - 1) + 3 * k; // 1-based
        if (p > L)
            break;
        // The count of characters left from p, capped at 3; with L = 10 and p = 9 it is 2, a
        // partial codon.
        const std::size_t n = L - p + 1 < 3 ? L - p + 1 : 3;
        const char *c = text.data() + (p - 1);
        // An N among the characters present gives X before the codon is looked up.
        bool hasN = false;
        for (std::size_t i = 0; i < n; ++i)
            hasN = hasN || c[i] == 'N' || c[i] == 'n';
        if (hasN) {
            protein.push_back('X');
            continue;
        }
        if (n < 3)
            continue;
        // The other ambiguity letters give the amino acid all their readings agree on, else X.
        const char letter = codonAgreement(code.letters, c);
        // A zero letter means a character is not a nucleotide letter, so the codon appends
        // nothing.
        if (letter != 0)
            protein.push_back(letter == '*' ? 'Z' : letter);
    }
    return protein;
}

} // namespace basepad
