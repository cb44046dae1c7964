#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/restriction/EnzymeSets.h"

namespace basepad {

/// One recognition site of an enzyme on either strand.
struct EnzymeSite {
    std::size_t position = 0; ///< first top-strand position the site covers, 1-based
    char strand = '+';        ///< '+' on the top strand (and every palindrome), '-' otherwise
    /// Each cut of this site that falls in the sequence, as a top-strand boundary (0-based: the
    /// cut lies before base `top`) with the bottom-strand cut at top + bottomOffset (positive: a
    /// 5' overhang, negative: 3', zero: blunt).
    struct Cut {
        std::size_t top = 0;
        int bottomOffset = 0;
    };
    std::vector<Cut> cuts;
    bool dam = false; ///< the site shares a base with a GATC (Dam methylation)
    bool dcm = false; ///< the site shares a base with a CCWGG (Dcm methylation)
};

/// The sites, cuts and fragments of one enzyme.
struct EnzymeSites {
    const RestrictionEnzyme *enzyme = nullptr;
    std::vector<EnzymeSite> sites;      ///< by position
    std::vector<std::size_t> cuts;      ///< distinct top-strand cuts, 1-based first base right of the cut, ascending
    std::vector<std::size_t> fragments; ///< lengths: linear from the start, circular from the first cut round to it
};

/// Both-strand search of the enzymes over text (either case; an ambiguous letter of the text
/// matches only where the site allows every base it stands for). On a circular sequence sites
/// and cuts across the origin are found and reduced into the sequence; on a linear one a cut whose
/// top or bottom strand falls outside the sequence is left out.
std::vector<EnzymeSites> findEnzymeSites(std::string_view text, bool circular,
                                         const std::vector<const RestrictionEnzyme *> &enzymes);

} // namespace basepad
