#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/Alphabet.h"
#include "core/documents/SequenceRecords.h"

namespace basepad {

/// A record as FASTA: ">" and the name (a blank and the description after it, if any), then the
/// sequence in lines of 60. A protein's stop "Z" is written "*".
std::string fastaText(const SequenceRecord &record, SeqKind kind);

/// A record as a GenBank flat file: LOCUS (name, length, bp or aa, molecule, topology, division,
/// date), DEFINITION, the record's other fields as read (RecordMetadata::annotation), FEATURES with
/// every feature of the record that can be placed (qualifiers as read, an unclosed quote closed;
/// locations as read but a feature across the origin written as join(START..LENGTH,1..END); see
/// featuresLeftOut for the others), ORIGIN in numbered lines of
/// six ten-letter groups, and "//". The molecule, division and date are the record's own where it
/// had them, else DNA (nothing for a protein), UNK and date, which reads like "12-DEC-2026".
std::string genBankText(const SequenceRecord &record, SeqKind kind, Topology topology, std::string_view date);

/// The features genBankText leaves out, as "TYPE LABEL LOCATION (NOTE)": those whose location
/// cannot be placed on the record with that topology (placeFeature's note).
std::vector<std::string> featuresLeftOut(const SequenceRecord &record, Topology topology);

/// Today's date as a LOCUS line writes it ("12-DEC-2026").
std::string locusDateToday();

} // namespace basepad
