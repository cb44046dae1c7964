#include "core/documents/Alphabet.h"

#include <array>

namespace basepad {
namespace {

using Table = std::array<bool, 256>;

constexpr Table makeTable(std::string_view letters) {
    Table t{};
    for (char c : letters)
        t[static_cast<unsigned char>(c)] = true;
    return t;
}

constexpr Table kDnaAlphabet = makeTable("AGCTNagctn");
constexpr Table kProteinAlphabet = makeTable("FLIMVSPTAYZHQNKDECWRGX");
constexpr Table kDnaTypable = makeTable("ACGTacgt");
constexpr Table kProteinTypable = makeTable("FLIMVSPTAYZHQNKDECWRG");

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

bool acceptsTypedChar(SeqKind kind, char c) {
    const Table &t = kind == SeqKind::Dna ? kDnaTypable : kProteinTypable;
    return t[static_cast<unsigned char>(c)];
}

} // namespace basepad
