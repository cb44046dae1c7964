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
#include "core/align/accurate/AccurateSettings.h"

namespace basepad::align {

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

/// The guide tree of the accurate mode (JoinTree): average-linkage joining of the distances d (n x n, 0-based).
JoinTree averageLinkageTree(const std::vector<std::vector<double>> &d);

/// The tree as bracketed text in the layout of the standard mode's tree file: leaves by names[leaf]
/// (cut to nameWidth letters), each branch the height difference to its parent with 5 decimals; two
/// leaves on one line. Empty for fewer than two leaves.
std::string joinTreeText(const JoinTree &tree, const std::vector<std::string> &names, int nameWidth);

} // namespace basepad::align
