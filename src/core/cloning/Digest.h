#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/restriction/EnzymeSets.h"

namespace basepad {

/// The single-stranded end a cut leaves.
enum class OverhangKind { Blunt, FivePrime, ThreePrime };

/// One end of a digest fragment, read on the top strand as it stands in its molecule.
struct DigestEnd {
    const RestrictionEnzyme *enzyme = nullptr;
    std::size_t top = 0;  ///< top-strand cut: 0-based boundary (before base `top`)
    int bottomOffset = 0; ///< the bottom-strand cut lies at top + bottomOffset
    OverhangKind kind = OverhangKind::Blunt;
    std::string overhang; ///< the unpaired bases, top-strand letters, upper case ("AATT" for EcoRI)
};

/// The same end seen from the other strand (the fragment turned round): the overhang read as its
/// reverse complement, the kind unchanged.
DigestEnd turnedEnd(const DigestEnd &end);

/// Whether two ends ligate: the same kind and the same overhang (blunt joins blunt).
bool compatibleEnds(const DigestEnd &left, const DigestEnd &right);

/// "EcoRI (AATT, 5')", "PstI (TGCA, 3')", "EcoRV (blunt)".
std::string endText(const DigestEnd &end);

/// A piece between two cuts (or a cut and the molecule's end). Its top strand runs from the left
/// end's top cut to the right end's (across the origin of a circular molecule).
struct DigestFragment {
    std::size_t from = 0;           ///< 0-based first base of the top strand
    std::size_t length = 0;         ///< bases of the top strand
    std::optional<DigestEnd> left;  ///< none: the start of a linear molecule
    std::optional<DigestEnd> right; ///< none: the end of a linear molecule
};

/// The fragments the enzymes leave, in order along the molecule: linear from its start, circular
/// from the first cut round to it (the piece across the origin last). Cuts whose top-strand
/// positions coincide count once (the first enzyme's); no cut leaves no fragment.
std::vector<DigestFragment> digestFragments(std::string_view sequence, bool circular,
                                            const std::vector<const RestrictionEnzyme *> &enzymes);

} // namespace basepad
