#pragma once
// The fast mode's distance stage: shared short words instead of a full alignment of every pair, for
// sets too large for the all-pairs dynamic programming. The guide tree and the progressive stage that
// follow are the standard ones.
#include <cstddef>
#include <vector>

namespace basepad::align {

class Engine;

/// Word length of the k-tuple stage for one sequence type.
struct KtupleSettings {
    int wordLength;  ///< 2 for protein, 4 for nucleic acid
    int letterCount; ///< letters a word is made of (20 amino acids, 4 bases)
};
KtupleSettings ktupleSettingsFor(bool isDna);

/// The words of a sequence of residue codes (index 0..length-1): entry p is the word starting at residue
/// p, or -1 where a gap code or a letter outside the word alphabet breaks it.
std::vector<int> ktupleWords(const signed char *codes, int length, bool isDna);

/// The per-pair step of ktupleDistances: one sequence's words indexed by word, and the estimated percent
/// identity of another sequence's words to them (see KtupleDistances.cpp for the method). The index is
/// built once per row of pairs; it also holds the scratch rows of the pairs against it.
class KtupleIndex {
public:
    explicit KtupleIndex(bool isDna);
    void build(const std::vector<int> &words);
    float identity(const std::vector<int> &other);

private:
    /// The hits of `other` that lie on a band of neighbouring diagonals, the band chosen anew for each
    /// stretch of kStretch positions of `other`.
    int bandHits(const std::vector<int> &other);

    static constexpr std::size_t kStretch = 64;
    static constexpr int kBinShift = 3; // bins of 8 diagonals
    KtupleSettings settings_;
    std::vector<int> start_, positions_, binHits_;
    std::vector<std::size_t> touched_;
    int wordCount_ = 0;
};

/// Fills engine.result.distances for every pair of held sequences with (100 - identity) * 0.01, the
/// distance the guide tree stage reads, the k-tuple identity standing for the alignment's.
/// Threads: the pairs are shared among the pairwise threads (setPairwiseThreads); the values do not
/// depend on how. Status lines: one at the end, from the calling thread.
/// Complexity: O(n^2 (L + hits)) time, where hits are the shared words of a pair; O(n L) space.
void ktupleDistances(Engine &engine);

} // namespace basepad::align
