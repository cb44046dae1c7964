#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace basepad::align {
class Engine;
}

namespace basepad {

/// The sequences an alignment window holds: one name and one text line each, in display order.
struct AlignedRows {
    std::vector<std::string> names;
    std::vector<std::string> texts; ///< letters, "-" for a gap, " " for filling blanks
};

/// The bytes of an aligned-sequence file: per sequence a CR LF, "> " and the name, CR LF and the text;
/// so the file starts with an empty line and has no final line break. No sequence gives no bytes.
/// Names are written so that the file reads back as it was meant: each name as its first word, nothing
/// in a name starting a line or changing the format (line breaks and ";" become "_"), and names that
/// differ as names that differ.
std::string alignedFileText(const AlignedRows &rows);

/// Writes alignedFileText to path. False when the file cannot be written (an old file stays as it was).
bool writeAlignedFile(const std::string &path, const AlignedRows &rows);

/// The sequence part of a file's text as the alignment window imports it: from the first start marker
/// on ("ORIGIN" skips itself and one character more, "^^" and ".." skip themselves), the protein
/// letters F L I M V S P T A Y Z H Q N K D E C W R G X in either case, as upper case; all else dropped.
std::string sequenceTextFrom(std::string_view content);

/// Reads a file with sequenceTextFrom. False when the file cannot be opened (text stays empty).
bool readSequenceText(const std::string &path, std::string &text);

/// The text of one engine row: the residue letters of positions 1..length (stopping at the end
/// marker), "-" for gaps.
std::string engineRowText(const align::Engine &engine, int seq);

/// The rows after an alignment run: the engine's sequences in output order.
AlignedRows rowsInOutputOrder(const align::Engine &engine);

/// The rows after opening a file: the engine's sequences in index order, blank-filled to the longest.
AlignedRows rowsInIndexOrder(const align::Engine &engine);

} // namespace basepad
