#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace basepad::align {

/// Stockholm and PHYLIP files (strict or relaxed; interleaved, or sequential with a row per line) as the Pearson
/// (FASTA) text the loader reads, so that alignments saved in them reopen as the same rows; none for any other text. A
/// Stockholm file is known by its "# STOCKHOLM" first line, a PHYLIP file by a first line of two numbers (the sequence
/// count and the length). Names are the first word of a row (the strict PHYLIP that Basepad writes keeps a blank after
/// the ten characters of a name); mark lines
/// ("#=GC", "#=GR" ...) and the closing "//" are left out.
std::optional<std::string> exchangeFormatAsPearson(std::string_view content);

} // namespace basepad::align
