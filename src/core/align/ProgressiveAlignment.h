#pragma once
// The progressive stage: progressiveAlign aligns along the guide tree's steps, then adds the sequences
// those steps delayed one at a time with the two choices below.
#include <string>
#include <string_view>
#include <vector>

#include "core/align/Engine.h"

namespace basepad::align {

/// Progressive alignment of the engine's sequences along the guide tree in treeText (treeFileName is
/// only named in messages); sets result.outputOrder and result.weights and shows the alignment score.
/// With fewer than two sequences the tree is not read.
/// Errors: stopped when the tree cannot be parsed or does not fit ("Wrong format in tree file %s", ...),
/// or the user declines to go on with too divergent sequences; noScoreTable when a profile step has no
/// score table.
/// Complexity: n - 1 profile steps of O(L^2 + n L) time each.
RunStatus progressiveAlign(Engine &engine, std::string_view treeText, const std::string &treeFileName);
/// The same with the tree read from the engine's work file treeFileName ("cannot open %s" when it cannot be).
RunStatus progressiveAlign(Engine &engine, const std::string &treeFileName);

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
