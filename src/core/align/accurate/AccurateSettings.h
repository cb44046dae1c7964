#pragma once
// The accurate mode's settings and its guide tree's shape, apart from its driver so that the profile steps
// can use them without it.
#include <utility>
#include <vector>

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

/// The guide tree of the accurate mode (averageLinkageTree, AccurateAlignment.h).
/// Nodes 0..n-1 are the leaves; node n + k is the k-th join, with its two children in children[k]
/// (the earlier-made node first). Ties join the lowest-numbered pair first.
struct JoinTree {
    std::vector<std::pair<int, int>> children;
    /// Height of each join: half the average distance between its two sides.
    std::vector<double> heights;
    /// Leaves in left-to-right order of the tree drawn from its root.
    std::vector<int> leafOrder() const;
};

} // namespace basepad::align
