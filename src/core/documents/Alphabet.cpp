/*
 * Answers per-character questions about sequence text by indexing 256-entry tables built at
 * compile time, one table per character set. Each lookup casts the char to unsigned char, so bytes
 * above 127 index 128..255 rather than a negative slot. The two filters copy the kept characters
 * in their original order, and baseSet maps a nucleotide letter to a four-bit mask of the bases it
 * covers.
 */
#include "core/documents/Alphabet.h"

#include <array>

namespace basepad {
namespace {

using Table = std::array<bool, 256>;

// Value-initialization leaves every byte false; only the listed letters are set true.
constexpr Table makeTable(std::string_view letters) {
    Table t{};
    for (char c : letters)
        t[static_cast<unsigned char>(c)] = true;
    return t;
}

constexpr Table kDnaAlphabet = makeTable("AGCTNagctn");
constexpr Table kProteinAlphabet = makeTable("FLIMVSPTAYZHQNKDECWRGX");
constexpr Table kNucleotideCodes = makeTable("AGCTNURYKMSWBDHVagctnurykmswbdhv");
constexpr Table kDnaTypable = makeTable("ACGTacgt");
constexpr Table kProteinTypable = makeTable("FLIMVSPTAYZHQNKDECWRG");

// Any kind other than Dna gets the protein table.
const Table &alphabetOf(SeqKind kind) { return kind == SeqKind::Dna ? kDnaAlphabet : kProteinAlphabet; }

} // namespace

std::string filterToAlphabet(SeqKind kind, std::string_view text) {
    const Table &keep = alphabetOf(kind);
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (keep[static_cast<unsigned char>(c)])
            out.push_back(c);
    return out;
}

std::string filterToNucleotideCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (kNucleotideCodes[static_cast<unsigned char>(c)])
            out.push_back(c);
    return out;
}

namespace {

constexpr std::array<std::uint8_t, 256> baseSets() {
    std::array<std::uint8_t, 256> t{};
    constexpr std::string_view letters = "ACGTURYKMSWBDHVN";
    // sets[i] is the mask for letters[i], so the two lists must stay aligned in length and order;
    // e.g. R at index 5 gives 1|4 = 5 (A or G), and U at index 4 shares T's 8.
    constexpr std::uint8_t sets[] = {1,     2,     4,     8,         8,         1 | 4,     2 | 8,     4 | 8,
                                     1 | 2, 2 | 4, 1 | 8, 2 | 4 | 8, 1 | 4 | 8, 1 | 2 | 8, 1 | 2 | 4, 15};
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const char upper = letters[i];
        t[static_cast<unsigned char>(upper)] = sets[i];
        // The lower-case entry comes from the upper-case one by offset ('R' to 'r'), so both cases
        // share a mask.
        t[static_cast<unsigned char>(upper - 'A' + 'a')] = sets[i];
    }
    return t;
}
constexpr auto kBaseSets = baseSets();

} // namespace

// A byte that is not a listed letter reads 0 from the zero-initialized table.
std::uint8_t baseSet(char c) { return kBaseSets[static_cast<unsigned char>(c)]; }

bool acceptsTypedChar(SeqKind kind, char c) {
    const Table &t = kind == SeqKind::Dna ? kDnaTypable : kProteinTypable;
    return t[static_cast<unsigned char>(c)];
}

} // namespace basepad
