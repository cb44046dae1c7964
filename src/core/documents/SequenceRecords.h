#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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

/// What a GenBank export keeps of a record as read, besides its name, description and features.
struct RecordMetadata {
    std::string molecule; ///< as the LOCUS or ID line says it ("DNA", "mRNA", "ss-RNA"); empty when unsaid
    std::string division; ///< "SYN", "PRI", ...; empty when unsaid
    std::string date;     ///< the LOCUS date ("01-JAN-2026"), or an EMBL record's last DT date
    /// GenBank lines between DEFINITION and FEATURES (ACCESSION, VERSION, DBLINK, KEYWORDS, SOURCE
    /// with ORGANISM, REFERENCE, COMMENT, ...) as written; from EMBL the accessions, version,
    /// keywords, source and organism with its lineage, references and comment, in that layout.
    std::string annotation;
};

/// One record of a FASTA, GenBank or EMBL file.
struct SequenceRecord {
    std::string name;        ///< FASTA title's first word, LOCUS name or ID name
    std::string description; ///< rest of the FASTA title, or the DEFINITION / DE text
    std::string header;      ///< the record's text before its sequence, line breaks included
    std::string sequence;    ///< filtered to the alphabet; bases keep U and the ambiguity letters
    Topology topology = Topology::Linear;
    std::vector<Feature> features;
    RecordMetadata metadata;
    RecordFormat format = RecordFormat::None; ///< the file's record format; None for other files
    /// Protein where the record says so (a LOCUS line with "aa", as GenPept writes it; an ID line with
    /// PRT or an "AA" length), whatever kind it was read as; else the kind it was read as.
    SeqKind kind = SeqKind::Dna;
    /// A FASTA record read as DNA whose letters look like a protein's (see looksLikeProtein).
    bool proteinLetters = false;

    /// A record of a record file with no bases (a contig or WGS master, a patent entry, an empty
    /// ORIGIN): listed, but refused by everything that needs bases.
    bool lacksSequence() const { return format != RecordFormat::None && sequence.empty(); }
};

/// "Record N has no sequence", N from 1.
std::string noSequenceMessage(std::size_t index);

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

/// Every record of content in file order (content must be of a record format). A line ends at
/// LF, CR LF or a lone CR (old Mac files).
/// At most limit records are read.
std::vector<SequenceRecord> readRecords(std::string_view content, RecordFormat format, SeqKind kind,
                                        std::size_t limit = SIZE_MAX);

} // namespace basepad

namespace basepad {

/// Every record of content in file order, as readRecords reads them, handed to visit one at a
/// time (visit returns false to stop): a file of a million records is never held as a million
/// records at once.
void forEachRecord(std::string_view content, RecordFormat format, SeqKind kind,
                   const std::function<bool(SequenceRecord &&)> &visit);

} // namespace basepad
