#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace basepad {

/// One published numbered genetic code (see GeneticCodes.inc and tools/gen_genetic_codes.py).
struct GeneticCode {
    int number = 0;
    std::string_view name;
    std::string_view letters; ///< 64 amino acids over T C A G (first, second, third base); '*' stop
    std::string_view starts;  ///< 64 marks, 'M' for a start codon of the table

    /// The codon index 16 * first + 4 * second + third over T C A G, or -1 for a codon with
    /// anything but A C G T (either case).
    static int codonIndex(const char *codon);
    bool isStop(int index) const { return index >= 0 && letters[static_cast<std::size_t>(index)] == '*'; }
};

/// Table number, or nothing where no published table has that number.
std::optional<GeneticCode> geneticCode(int number);

/// Translates as translateFrame does (the window's rules: 'X' for a codon with N, nothing for a
/// partial or unknown one, 'Z' for a stop, the agreed letter or 'X' for other ambiguity letters)
/// with the given table.
std::string translateFrameWith(const GeneticCode &code, std::string_view text, std::size_t start, std::size_t len,
                               int frame);

} // namespace basepad
