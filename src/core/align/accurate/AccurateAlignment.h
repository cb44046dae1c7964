#pragma once
// The accurate mode: an opt-in alternative to the progressive method of runAlignment, slower and
// more accurate on divergent sets. Its evidence is the match probability of every residue pair of every
// two sequences under a pair model; each residue pair is then re-scored by how far third sequences
// agree with it, the sequences are joined along an average-linkage tree with that score, and the result
// is refined by re-aligning the two sides of each tree edge.
#include <ostream>
#include <string>
#include <vector>

#include "core/align/Engine.h"

namespace basepad::align {

/// The constants of the accurate mode, named here so that they are tuned in one place.
struct AccurateSettings {
    /// Evidence from match probabilities of a pair model (otherwise from the pairwise alignments).
    bool matchProbabilities = true;
    /// Pairs longer than this (residue pairs) take their evidence from the alignment, to bound memory.
    double maxProbabilityCells = 4.0e6;
    /// Residue pairs less probable than this stay out of the library.
    float minProbability = 0.02f;
    /// Add the evidence of third sequences to each residue pair (otherwise only the pairwise alignments).
    bool extendLibrary = true;
    /// Gap costs of the profile steps, in the library's units (a residue pair scores 0..100).
    float gapOpen = 0.0f;
    float gapExtend = 0.0f;
    /// Passes over the tree edges in the refinement; 0 turns it off.
    int refinementPasses = 2;
    /// Work limit of the refinement, as a multiple of the progressive stage's work (column-pair
    /// updates), so that large sets stay within a bounded time.
    double refinementWorkFactor = 2.0;
};

/// Aligns the engine's held sequences in the accurate mode: their rows, result.outputOrder and
/// result.distances (each pair's similarity in percent: the expected accuracy of its best alignment per
/// residue of the shorter sequence) hold the result, as after runAlignment. Gaps already in the sequences are
/// ignored. Status lines name the stages. With two or more sequences the guide tree goes to treeFile
/// when given (joinTreeText).
/// Errors: empty with no sequence; stopped with more than 65535 ("Too many sequences for the accurate
/// mode"). Complexity: n^2 / 2 pair-model passes of O(L^2), O(n^3 L) for the profile steps, the
/// refinement bounded by a multiple of that; memory O(n^2 L) for the library at about two bytes a kept
/// residue pair, plus 2 bytes a cell of one pair-model table per pairwise thread.
RunStatus runAccurateAlignment(Engine &engine, std::ostream *treeFile = nullptr, const AccurateSettings &settings = {});

/// The guide tree of the accurate mode: average-linkage joining of the distances d (n x n, 0-based).
/// Nodes 0..n-1 are the leaves; node n + k is the k-th join, with its two children in children[k]
/// (the earlier-made node first). Ties join the lowest-numbered pair first.
struct JoinTree {
    std::vector<std::pair<int, int>> children;
    /// Height of each join: half the average distance between its two sides.
    std::vector<double> heights;
    /// Leaves in left-to-right order of the tree drawn from its root.
    std::vector<int> leafOrder() const;
};
JoinTree averageLinkageTree(const std::vector<std::vector<double>> &d);

/// The tree as bracketed text in the layout of the standard mode's tree file: leaves by names[leaf]
/// (cut to nameWidth letters), each branch the height difference to its parent with 5 decimals; two
/// leaves on one line. Empty for fewer than two leaves.
std::string joinTreeText(const JoinTree &tree, const std::vector<std::string> &names, int nameWidth);

} // namespace basepad::align
