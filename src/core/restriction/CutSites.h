#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace basepad {

/// The published cut of one built-in enzyme (see CutOffsets.inc and tools/gen_cut_offsets.py).
struct CutOffset {
    std::string_view name;      ///< as the built-in table writes it
    std::string_view published; ///< the published enzyme or isoschizomer it was matched to
    bool known = false;         ///< false where no published enzyme has the table's site
    int top = 0;                ///< top-strand cut: bases from the first base of the site (may lie outside it)
    int bottom = 0;             ///< bottom-strand cut: bases from the end of the site (negative: inside it)
};

/// The cut offsets of enzymeTable()[index].
const CutOffset &cutOffset(std::size_t index);

/// One recognition site on either strand.
struct StrandSite {
    std::size_t position = 0;       ///< first top-strand position the site covers, 1-based
    char strand = '+';              ///< '+' on the top strand (and every palindrome), '-' otherwise
    std::optional<std::size_t> cut; ///< first base right of the top-strand cut, 1-based
};

/// The sites, cuts and fragments of one enzyme.
struct EnzymeCuts {
    std::size_t enzyme = 0;        ///< index into enzymeTable()
    std::vector<StrandSite> sites; ///< by position
    std::vector<std::size_t> cuts; ///< distinct cut positions, ascending
    std::vector<std::size_t> fragments;
};

/// Both-strand search of the given enzymes (indices into enzymeTable()) over text (either case).
/// On a circular sequence sites and cuts across the origin are found and every position lies in
/// 1..length; on a linear one a cut before the first base or past the last is left out.
std::vector<EnzymeCuts> findCutSites(std::string_view text, bool circular, const std::vector<std::size_t> &enzymes);

/// The pieces that cuts (ascending, distinct, in 1..length) leave, in order along the sequence
/// from position 1: linear from position 1 to the first cut, ..., the last cut to the end;
/// circular from each cut to the next, the piece across the origin (last cut round to the first) last.
std::vector<std::size_t> fragmentLengths(const std::vector<std::size_t> &cuts, std::size_t length, bool circular);

} // namespace basepad
