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
    std::string sequence;    ///< filtered to the alphabet; bases keep U and the ambiguity letters
    Topology topology = Topology::Linear;
    std::vector<Feature> features;
    /// Protein where the record says so (a LOCUS line with "aa", as GenPept writes it; an ID line with
    /// PRT or an "AA" length), whatever kind it was read as; else the kind it was read as.
    SeqKind kind = SeqKind::Dna;
    /// A FASTA record read as DNA whose letters look like a protein's (see looksLikeProtein).
    bool proteinLetters = false;
};

/// The format given by the file's first non-blank line: ">" FASTA, "LOCUS" GenBank, "ID " EMBL, after a
/// UTF-8 byte-order mark. An NCBI release file (a first line naming the "Genetic Sequence Data Bank" or a
/// ".SEQ" file, then a header block) with LOCUS records is GenBank; its header block is skipped.
RecordFormat detectRecordFormat(std::string_view content);

/// Counts of a sequence's letters, for the question whether a FASTA record meant as DNA is a protein.
struct LetterCounts {
    std::size_t letters = 0;    ///< letters and "*"
    std::size_t plainBases = 0; ///< A C G T U N, either case
    std::size_t nonBases = 0;   ///< letters that are no nucleotide code at all (E F I L P Q ..., "*")
    void add(std::string_view text);
};

/// True when most letters are not A C G T U N and some are no nucleotide code at all: a protein's
/// letters overlap the ambiguity codes (A C G T N R K M S W B D H V are amino acids too), so those
/// alone never make a protein.
bool looksLikeProtein(const LetterCounts &counts);

/// Every record of content in file order (content must be of a record format).
/// At most limit records are read.
std::vector<SequenceRecord> readRecords(std::string_view content, RecordFormat format, SeqKind kind,
                                        std::size_t limit = SIZE_MAX);

} // namespace basepad
