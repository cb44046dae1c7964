#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/alignment/AlignedFile.h"

namespace basepad {

/// The file formats an alignment can be saved in. `aligned` is the window's own aligned-sequence file;
/// the others are the exchange formats other alignment tools read.
enum class AlignmentFormat { aligned, fasta, clustal, msf, phylip, phylipRelaxed, stockholm };

/// Every format, in the order menus and usage texts list them.
inline constexpr AlignmentFormat kAlignmentFormats[] = {
    AlignmentFormat::aligned, AlignmentFormat::fasta,         AlignmentFormat::clustal,  AlignmentFormat::msf,
    AlignmentFormat::phylip,  AlignmentFormat::phylipRelaxed, AlignmentFormat::stockholm};

/// The format's name on the command line: "aligned", "fasta", "clustal", "msf", "phylip", "phylip-relaxed",
/// "stockholm".
std::string_view alignmentFormatName(AlignmentFormat format);

/// The format a command-line name stands for; none for any other text.
std::optional<AlignmentFormat> alignmentFormatNamed(std::string_view name);

/// The exchange format a file name's extension stands for (any case): .fasta .fas .fa for fasta,
/// .aln .clustal for clustal, .msf, .phy .phylip for phylip, .sto .stk .sth for stockholm. None for any
/// other name: the window's own file has no extension of its own.
std::optional<AlignmentFormat> alignmentFormatOfPath(std::string_view path);

/// The rows written in the format. Every format but `aligned` writes full-length rows: filling blanks
/// and short rows become gaps, so that every row has the alignment's length, and names become one
/// word each (blanks and control characters as "_", an empty name as "seqN"). Lines end in LF.
/// - fasta: ">" name, then the row in lines of 60.
/// - clustal: "CLUSTAL", a blank line, then blocks of 60 columns, each with a line of "*" under the
///   columns where every row holds the same residue, and a blank line.
/// - msf: the multiple-alignment header with the length, type and overall checksum, one "Name:" line
///   per row with its own checksum, "//", then blocks of 50 columns in groups of 10, gaps as ".".
/// - phylip: strict PHYLIP, interleaved: the count line, then each row's name in ten columns (names cut
///   to ten characters and made unique) with a blank and the first 60 columns, then blocks of 60 columns
///   without names.
/// - phylip-relaxed: the same with whole names, padded to one width.
/// - stockholm: "# STOCKHOLM 1.0", one line per row with the names padded to one width, "//".
std::string alignmentText(const AlignedRows &rows, AlignmentFormat format);

/// The message of a format that cannot hold the rows: a CLUSTAL or MSF file cannot hold rows without a
/// single column (every row empty), which would reopen as no rows at all.
inline constexpr const char *kNoColumnsToWrite = "Cannot write rows without residues in this format";

/// Whether rows can be written in format so that they reopen (see kNoColumnsToWrite).
bool formatHoldsRows(const AlignedRows &rows, AlignmentFormat format);

/// Writes alignmentText to path through the careful save. False when it cannot be written, or when the
/// format cannot hold the rows (nothing is written then).
bool writeAlignment(const std::string &path, const AlignedRows &rows, AlignmentFormat format);

/// The checksum of one MSF row as written (gaps as "."): the sum of (position mod 57 + 1) times the
/// upper-case character code, over 0-based positions, modulo 10000.
int msfChecksum(std::string_view row);

} // namespace basepad
