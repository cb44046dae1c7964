#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/cloning/Products.h"
#include "core/restriction/EnzymeSets.h"

namespace basepad {

struct AssemblyResult {
    std::string refusal; ///< empty when at least one product forms
    std::vector<CloningProduct> products;
};

/// Homology assembly: every order of all the fragments (each may be turned round) in which the
/// end of one equals the start of the next over at least minOverlap bases (the longest such
/// overlap is used); circular where the last overlaps the first. Products that are the same
/// construct are listed once; at most `limit` are listed.
AssemblyResult overlapAssembly(const std::vector<CloningPart> &fragments, std::size_t minOverlap,
                               std::size_t limit = 100);

/// Type IIS assembly: each part (the backbone among them) cut by the enzyme, the piece between its
/// two sites kept, and the pieces chained by their overhangs, starting with part 1, into one
/// circular product. Refuses "Overhang AATG used twice", "Palindromic overhang GATC", "Part 2 has
/// an internal BsaI site at 345".
AssemblyResult goldenGateAssembly(const std::vector<CloningPart> &parts, const RestrictionEnzyme &enzyme);

/// The longest k >= minOverlap such that the last k bases of a equal the first k of b (k below
/// both lengths), or 0.
std::size_t longestOverlap(const std::string &a, const std::string &b, std::size_t minOverlap);

} // namespace basepad
