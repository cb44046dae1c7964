#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/EditorLayout.h"

namespace basepad {

/// The reverse complement: last character first, each replaced by its partner
/// (A<->T, C<->G, N->N, case kept); characters without a partner are left out.
std::string reverseComplement(std::string_view text);

/// The characters of text in reverse order, each unchanged.
std::string reverseText(std::string_view text);

/// The letter that one codon appends: 'X' when any of its first three characters is N or n,
/// the table's letter for a whole codon of A C G T in either case (stops give 'Z'), and
/// '\0' (nothing) for a partial or unknown codon. A codon with the ambiguity letters of records
/// (R Y K M S W B D H V, U read as T) gives the letter all its readings agree on, else 'X'.
char translateCodon(std::string_view codon);

/// The letter that every reading of the three nucleotide letters at codon gives in letters (64
/// letters over T C A G, first base slowest, as GeneticCode::letters), 'X' where the readings
/// differ, '\0' where a character is no nucleotide letter. N is read as any base here.
char codonAgreement(std::string_view letters, const char *codon);

/// Translates frame (1, 2 or 3) of the input that starts at the 1-based position start and is
/// len characters long: ceil(len / 3) codons, each read from the whole text, so that the last
/// codon of frames 2 and 3 may take bases that follow the input.
std::string translateFrame(std::string_view text, std::size_t start, std::size_t len, int frame);

/// One result window of a translation command: its header text and its protein.
struct TranslationResult {
    std::string header;
    std::string protein;
};

/// The translation commands on a DNA window's text and selection: frames 1 (threeFrames false)
/// or 1, 2 and 3, in the order the windows open. fileName is the directory-free file name.
/// What a translation command works on: the 1-based start and length of the selection (the whole
/// text when nothing is selected) and the header text every result window's header starts with.
struct TranslationInput {
    std::size_t start;
    std::size_t length;
    std::string header;
};
TranslationInput translationInput(std::string_view text, Selection selection, std::string_view fileName);

std::vector<TranslationResult> translateCommand(std::string_view text, Selection selection,
                                                std::string_view fileName, bool threeFrames);

} // namespace basepad
