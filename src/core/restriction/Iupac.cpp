/*
 * Maps IUPAC nucleotide letters to four-bit base sets and back, and uses that round trip to
 * reverse-complement ambiguous sequence text.
 */
#include "core/restriction/Iupac.h"

#include <array>

#include "core/util/Ascii.h"

namespace basepad {
namespace {

// Built at compile time: every byte not set below stays 0, which is how non-IUPAC characters are
// reported.
constexpr std::array<std::uint8_t, 256> kMasks = [] {
    std::array<std::uint8_t, 256> m{};
    const auto set = [&m](char c, std::uint8_t bits) {
        m[static_cast<unsigned char>(c)] = bits;
        m[static_cast<unsigned char>(asciiLower(c))] = bits;
    };
    set('A', 1), set('C', 2), set('G', 4), set('T', 8), set('U', 8);
    set('R', 5), set('Y', 10), set('K', 12), set('M', 3), set('S', 6), set('W', 9);
    set('B', 14), set('D', 13), set('H', 11), set('V', 7), set('N', 15);
    return m;
}();

// Indexed by mask, so the letter for a set of bases is kByMask[mask]; index 0 is never read
// because mask-0 characters are copied unchanged.
constexpr std::string_view kByMask = "-ACMGRSVTWYHKDBN";

} // namespace

std::uint8_t iupacMask(char letter) { return kMasks[static_cast<unsigned char>(letter)]; }

std::string iupacReverseComplement(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const std::uint8_t m = iupacMask(*it);
        if (m == 0) {
            out.push_back(*it);
            continue;
        }
        // Complementing swaps A<->T and C<->G: reverse the four bits.
        const auto c = static_cast<std::uint8_t>(((m & 1) << 3) | ((m & 2) << 1) | ((m & 4) >> 1) | ((m & 8) >> 3));
        out.push_back(kByMask[c]);
    }
    return out;
}

} // namespace basepad
