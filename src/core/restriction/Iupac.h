#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace basepad {

/// The bases an IUPAC nucleotide letter stands for, one bit each (A 1, C 2, G 4, T/U 8), either
/// case; 0 for anything else.
std::uint8_t iupacMask(char letter);

/// The reverse complement over the IUPAC letters (R<->Y, K<->M, B<->V, D<->H, S, W, N stay),
/// upper case; a character that is no IUPAC letter is kept as it is.
std::string iupacReverseComplement(std::string_view text);

} // namespace basepad
