#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace basepad {

/// The two kinds of sequence document; each has its own alphabet.
enum class SeqKind { Dna, Protein };

/// Keeps the characters of text that belong to the kind's alphabet, in order; drops the rest. The
/// alphabets: A G C T N a g c t n for DNA, F L I M V S P T A Y Z H Q N K D E C W R G X (upper case only)
/// for protein.
std::string filterToAlphabet(SeqKind kind, std::string_view text);

/// The letters a nucleotide record of a FASTA, GenBank or EMBL file keeps, as written: the DNA alphabet,
/// U and the ambiguity letters R Y K M S W B D H V, either case. Native files, DNAStar files, plain text
/// and typing keep filterToAlphabet.
std::string filterToNucleotideCodes(std::string_view text);

/// The bases a nucleotide letter stands for, as bits A 1, C 2, G 4, T 8 (U reads as T; N is all four);
/// 0 for anything else. Either case.
std::uint8_t baseSet(char c);

/// True when typing c reaches the text: A C G T a c g t for DNA, the protein alphabet without X.
/// Backspace is handled by the editor itself and is not a typed character here.
bool acceptsTypedChar(SeqKind kind, char c);

} // namespace basepad
