#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/SequenceRecords.h"

namespace basepad {

/// A molecule that goes into a simulated reaction: a template, vector, insert or fragment.
struct CloningPart {
    std::string name;
    std::string sequence; ///< upper case
    bool circular = false;
    std::vector<Feature> features;
};

/// A stretch of one part as it stands in a product.
struct ProductPiece {
    std::size_t part = 0;   ///< index of the part
    std::size_t from = 0;   ///< first base taken, 0-based on the part's top strand
    std::size_t length = 0; ///< bases taken (on a circular part they may run across its origin)
    bool reversed = false;  ///< taken as the reverse complement
    std::size_t at = 0;     ///< where the piece starts in the product, 0-based
};

/// The result of a simulated reaction.
struct CloningProduct {
    std::string sequence; ///< upper case
    bool circular = false;
    std::vector<ProductPiece> pieces; ///< the parts' bases the product holds, in product order
    std::string orientation;          ///< "forward"/"reverse" (clone) or the fragment order "1,3r,2" (assemble)
    std::vector<std::string> junctions;
    std::vector<Feature> extraFeatures; ///< added by the reaction (primer_bind), product positions
    std::string history;                ///< how it was made, for the record's COMMENT
};

/// SHA-1 (hex) of the upper-case sequence in a canonical form: for a circular sequence the
/// smallest rotation of either strand, for a linear one the smaller of the sequence and its
/// reverse complement. The same construct always gives the same checksum.
std::string canonicalChecksum(std::string_view sequence, bool circular);

/// The smallest rotation of text (0-based start), in linear time.
std::size_t smallestRotation(std::string_view text);

/// The bases a feature location covers, in the feature's own direction (complement read as the
/// reverse complement); a span across the origin (START > END) of a circular sequence runs round it.
std::string featureSequence(std::string_view sequence, std::string_view location);

/// The product as a record: its sequence and topology, the parts' features that lie wholly in a
/// piece moved to where the piece put them (turned round with a reversed piece), the reaction's own
/// features, and a COMMENT with the history.
SequenceRecord productRecord(const CloningProduct &product, const std::vector<CloningPart> &parts,
                             const std::string &name);

/// The record as GenBank text (with its COMMENT line).
std::string productGenBank(const SequenceRecord &record, const std::string &history);

/// Bases from..from+length of a part's top strand, across the origin of a circular part.
std::string partBases(const CloningPart &part, std::size_t from, std::size_t length);

} // namespace basepad
