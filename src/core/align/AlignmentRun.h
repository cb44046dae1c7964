#pragma once
// The run driver: the stages of one alignment in order. It sits above the engine and its stages so that
// the engine's own unit needs none of them.
#include <string>

#include "core/align/Engine.h"

namespace basepad::align {

/// Pairwise distances (k-tuple distances in fast mode), guide tree into the work file named treeFileName
/// (a plain file name inside the engine's private folder), progressive alignment; the accurate mode runs
/// its own stages instead.
/// Errors: stopped when the tree file cannot be written ("Bad output file [%s]", "Cannot open output
/// file [%s]") or read back, or the user declines to go on with too divergent sequences; noScoreTable
/// when a profile step has no score table.
/// Complexity: n^2 / 2 pairwise alignments of O(L^2) time and O(L) space each (spread over the
/// pairwise threads), O(n^3) for the tree, n - 1 profile steps of O(L^2 + n L) each.
RunStatus runAlignment(Engine &engine, const std::string &treeFileName);

} // namespace basepad::align
