#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/tools/GeneticCodes.h"

namespace basepad {

/// An open reading frame on either strand, in top-strand positions (1-based): from the first base
/// of its start codon to the last base of its stop, so that from > to on the minus strand.
struct ReadingFrame {
    std::size_t from = 0;
    std::size_t to = 0;
    char strand = '+';
    std::size_t codons = 0; ///< without the stop
};

struct OrfOptions {
    std::size_t minCodons = 30;
    bool plus = true;
    bool minus = true;
    bool circular = false;
    bool tableStarts = false; ///< any start codon of the code, not ATG alone
};

/// Every ORF of the chosen strands in their three frames: from the first ATG (with tableStarts, the
/// first start codon of the code) after an in-frame stop (or the start of the frame) to the next stop
/// codon of the code, at least minCodons long, ordered by from. On a circular sequence an ORF may run
/// across the origin. A codon of ambiguity letters starts or stops an ORF only where all its readings
/// do (TAR stops; RTG, ATG or GTG, starts only where both are start codons).
std::vector<ReadingFrame> findSixFrameOrfs(std::string_view text, const GeneticCode &code, const OrfOptions &options);

} // namespace basepad
