#pragma once
#include <ctime>
#include <string>
#include <string_view>

#include "core/documents/Alphabet.h"
#include "core/documents/SequenceRecords.h"

namespace basepad {

inline constexpr const char *kCannotOpenFile = "Cannot open the file";
inline constexpr const char *kCannotWriteFile = "Cannot write the file";

/// What the sequence reader takes from a file: the header (everything up to and including
/// the start marker) and the sequence text filtered to the alphabet.
struct SequenceFileContent {
    std::string header;
    std::string sequence;
};

/// Reads a file in text mode (a CR LF pair becomes one LF). False when it cannot be opened or is not a
/// regular file (a directory, a device or a pipe; see readFileBytes).
bool readTextFile(const std::string &path, std::string &content);

/// Splits text read from a file at the first marker present, tested in the order
/// "ORIGIN" (start 7 past it), "^^", "..", else the whole text; filters the rest.
/// A FASTA, GenBank or EMBL file gives its first record instead (see SequenceRecords.h).
SequenceFileContent splitSequenceFile(std::string_view content, SeqKind kind);

/// The date and time as the native file and the printed header show them:
/// short date, a blank and the long time ("2026/12/12 9:05:03"); the time is left out at midnight.
std::string formatDateTime(const std::tm &when);
std::string currentDateTimeText();

/// The bytes of a native file: the header line with L and the kind's phrase, CR LF, the sequence.
std::string nativeFileText(SeqKind kind, std::string_view sequence, std::string_view dateTime);

/// Saves bytes to path as every document save does (see saveFile): a regular file is replaced by
/// rename so that a failed write leaves the old file untouched. False on failure.
bool writeFileAtomically(const std::string &path, std::string_view bytes);

/// The native file of a sequence with the current date and time, saved as writeFileAtomically does.
bool writeSequenceFile(const std::string &path, SeqKind kind, std::string_view sequence);

enum class ReadStatus { Ok, CannotOpen, NotSequence, NoSuchRecord };

/// What a window or command opens: every record of the file (one, named after the file, for a
/// file without records, read exactly as the marker reader reads it). A file holding a NUL byte
/// is not a sequence file.
ReadStatus readSequenceRecords(const std::string &path, SeqKind kind, std::vector<SequenceRecord> &records);

/// readSequenceRecords, one record at a time (see forEachRecord); visit returns false to stop.
ReadStatus scanSequenceRecords(const std::string &path, SeqKind kind,
                               const std::function<bool(SequenceRecord &&)> &visit);

/// The first record as readSequenceRecords reads it, the rest left unread: a look at a file before opening it.
ReadStatus readFirstRecord(const std::string &path, SeqKind kind, SequenceRecord &record);

/// Record number index (0-based) of the file, read as readSequenceRecords reads it; the other
/// records are not kept.
ReadStatus readSequenceRecord(const std::string &path, SeqKind kind, std::size_t index, SequenceRecord &record);

} // namespace basepad
