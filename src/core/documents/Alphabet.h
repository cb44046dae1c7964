#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// The two kinds of sequence document; each has its own alphabet.
enum class SeqKind { Dna, Protein };

/// Keeps the characters of text that belong to the kind's alphabet, in order; drops the rest. The
/// alphabets: A G C T N a g c t n for DNA, F L I M V S P T A Y Z H Q N K D E C W R G X (upper case only)
/// for protein.
std::string filterToAlphabet(SeqKind kind, std::string_view text);

/// True when typing c reaches the text: A C G T a c g t for DNA, the protein alphabet without X.
/// Backspace is handled by the editor itself and is not a typed character here.
bool acceptsTypedChar(SeqKind kind, char c);

} // namespace basepad
