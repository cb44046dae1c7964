#pragma once
// The progressive stage: Engine::progressiveAlign (declared in Engine.h, defined in ProgressiveAlignment.cpp)
// aligns along the guide tree's steps, then adds the sequences those steps delayed one at a time with
// the two choices below.
#include <vector>

namespace basepad::align {

/// Percent similarities as the guide tree leaves them in the engine's distance matrix, indexed 1..n.
using SimilarityRows = std::vector<std::vector<double>>;

/// The delayed sequence to add next: the unaligned one with the highest (truncated) similarity to any
/// aligned sequence, the first such in input order; with no usable similarity the first unaligned one.
/// aligned[i] != 0 marks sequence i as aligned. 0 when every sequence is aligned.
int nextSequenceToAdd(const SimilarityRows &similarity, const std::vector<int> &aligned, int n);

/// Weights of the aligned sequences for adding sequence entry: each one's tree weight (saved, at index
/// i - 1) times its similarity to entry, as a percentage of their sum and at least 1. When that sum is 0
/// every weight 0..n-1 becomes 1 first. Unaligned sequences keep their weight.
void weightsForEntry(std::vector<int> &weights, const std::vector<int> &saved, const SimilarityRows &similarity,
                     const std::vector<int> &aligned, int entry, int n);

} // namespace basepad::align
