#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace basepad {

/// The map sequence: every lower-case letter becomes its capital, all other bytes stay.
std::string upperCasedSequence(std::string_view text);

/// Every start position (1-based, ascending) where site occurs in text by exact byte equality.
/// Occurrences may overlap; only the given strand is read; an empty site or one longer than
/// the text occurs nowhere.
std::vector<std::size_t> findSites(std::string_view text, std::string_view site);

/// Every start position (1-based, ascending) where a site written with the nucleotide ambiguity
/// letters (R Y K M S W B D H V N) occurs: each base of the text must be one the site's letter allows,
/// so an ambiguous base of the text matches only a letter that allows all its readings (N in the text
/// only N in the site), and a character that is no base matches nothing. Letters of either case.
std::vector<std::size_t> findDegenerateSites(std::string_view text, std::string_view site);

/// findSites for many sites at once, in one pass over the text where the sites allow it.
/// Result i holds exactly what findSites(text, sites[i]) returns, so a site of A C G T never matches
/// an ambiguous base.
std::vector<std::vector<std::size_t>> findAllSites(std::string_view text, const std::vector<std::string_view> &sites);

/// Column 3 of the enzyme list: the count in decimal ("0" when none).
std::string cutCountText(std::size_t count);

/// Column 4 of the enzyme list: each position followed by a comma, no spaces ("12,345,").
std::string cutPositionsText(const std::vector<std::size_t> &positions);

} // namespace basepad
