#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/Alphabet.h"
#include "core/documents/Features.h"

namespace basepad {

inline constexpr const char *kNotSequenceFile = "Not a sequence file";

/// The record formats that are read record by record; None is every other file (native,
/// DNAStar, plain text), which the marker reader handles as it always has.
enum class RecordFormat { None, Fasta, GenBank, Embl };

enum class Topology { Linear, Circular };

/// One record of a FASTA, GenBank or EMBL file.
struct SequenceRecord {
    std::string name;        ///< FASTA title's first word, LOCUS name or ID name
    std::string description; ///< rest of the FASTA title, or the DEFINITION / DE text
    std::string header;      ///< the record's text before its sequence, line breaks included
    std::string sequence;    ///< filtered to the alphabet
    Topology topology = Topology::Linear;
    std::vector<Feature> features;
};

/// The format given by the file's first non-blank line: ">" FASTA, "LOCUS" GenBank, "ID " EMBL.
RecordFormat detectRecordFormat(std::string_view content);

/// Every record of content in file order (content must be of a record format).
/// At most limit records are read.
std::vector<SequenceRecord> readRecords(std::string_view content, RecordFormat format, SeqKind kind,
                                        std::size_t limit = SIZE_MAX);

} // namespace basepad
