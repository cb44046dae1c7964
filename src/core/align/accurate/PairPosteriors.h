#pragma once
// Match probabilities of two sequences under a pair model (match, and a residue of either sequence
// against a gap, with short and long gaps apart): the share of all alignments, weighted by their probability, that put
// residue i of one against residue j of the other.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace basepad::align {

/// The pair model: odds of each residue-code pair in a match column, and the gap transitions.
struct PairModel {
    std::array<std::array<float, 32>, 32> matchOdds{}; ///< by residue code (folded into 0..31)
    float gapOpen = 0.02f;   ///< probability of leaving a match for either gap state
    float gapExtend = 0.8f;  ///< probability of staying in a gap state
    /// The same for a second kind of gap state, for long gaps (an open of 0 leaves it out).
    float longGapOpen = 0.0f;
    float longGapExtend = 0.0f;
    /// Residues before the first match and after the last one cost nothing (an overhang of one
    /// sequence is not evidence against the rest).
    bool freeEndGaps = true;
};

/// The model for protein (from the built-in 62 substitution matrix, short and long gaps, free end gaps)
/// or for nucleic acid (identity, one gap kind, end gaps paid).
PairModel pairModelFor(bool isDna);

/// One residue pair with its match probability.
struct MatchProbability {
    int i = 0, j = 0; ///< 0-based residue indexes
    float p = 0;
};

/// The largest sum of match probabilities over residue pairs that can stand together in one alignment
/// (each pair after the previous one in both sequences): the expected number of correct pairs of the
/// best alignment. pairs in (i, j) order, as compute gives them; j below lengthB.
/// Complexity: O(m log lengthB) for m pairs.
double expectedAccuracy(const std::vector<MatchProbability> &pairs, int lengthB);

/// The residue pairs of a and b whose match probability is at least minimum, in (i, j) order, and the
/// sum of all match probabilities (the expected number of matched pairs) in expectedMatches.
/// Complexity: O(|a| |b|) time and memory.
class PairPosteriors {
public:
    explicit PairPosteriors(const PairModel &model) : model_(model) {}
    std::vector<MatchProbability> compute(const std::vector<signed char> &a, const std::vector<signed char> &b,
                                          float minimum, double &expectedMatches);

private:
    const PairModel &model_;
    std::vector<std::uint16_t> forward_; ///< match-state forward values of every cell, scaled per row, in 16 bits
    std::vector<float> lastColumn_;      ///< the same for the last column, in full
    std::vector<double> rowLogScale_;
};

} // namespace basepad::align
