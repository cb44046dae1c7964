#pragma once
// The fast mode's distance stage: shared short words instead of a full alignment of every pair, for
// sets too large for the all-pairs dynamic programming. The guide tree and the progressive stage that
// follow are the standard ones.
#include <vector>

namespace basepad::align {

class Engine;

/// Word length of the k-tuple stage for one sequence type.
struct KtupleSettings {
    int wordLength;  ///< 2 for protein, 4 for nucleic acid
    int letterCount; ///< letters a word is made of (20 amino acids, 4 bases)
};
KtupleSettings ktupleSettingsFor(bool isDna);

/// Estimated percent identity of two sequences of residue codes (index 0..length-1, gap codes and other
/// letters outside the word alphabet break words): see KtupleDistances.cpp for the method.
float ktupleIdentity(const std::vector<signed char> &a, const std::vector<signed char> &b, bool isDna);

/// Fills engine.result.distances for every pair of held sequences with (100 - identity) * 0.01, the
/// distance the guide tree stage reads, the k-tuple identity standing for the alignment's.
/// Threads: the pairs are shared among the pairwise threads (setPairwiseThreads); the values do not
/// depend on how. Status lines: one at the end, from the calling thread.
/// Complexity: O(n^2 (L + hits)) time, where hits are the shared words of a pair; O(n L) space.
void ktupleDistances(Engine &engine);

} // namespace basepad::align
