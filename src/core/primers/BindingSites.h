#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basepad::primers {

/// Where a primer could bind: its last 10 bases matching with at most one mismatch, none in the last 3.
inline constexpr int kBindingWord = 10;
inline constexpr int kBindingExactTail = 3;

/// One binding site on a template. forward: the primer's 3' word equals the top strand there, so it
/// extends rightward; otherwise it equals the bottom strand and extends leftward. word is the 0-based
/// top-strand position of the word's first base.
struct BindingSite {
    long long word = 0;
    bool forward = true;
};

/// The longest template whose sites are indexed (two words a base must fit the index's 32-bit counts).
inline constexpr std::size_t kLongestSiteTemplate = 1'000'000'000;

/// The 10-base words of a template on both strands, bucketed by word, for site lists.
class TemplateSites {
public:
    /// Only the first kLongestSiteTemplate bases of a longer text are indexed.
    explicit TemplateSites(std::string_view text);
    /// Every site of the primer's 3' word; empty for a primer shorter than the word or with a letter
    /// other than ACGT in it.
    std::vector<BindingSite> sites(std::string_view primer) const;
    /// The number of sites, without listing them.
    long long count(std::string_view primer) const;

private:
    std::vector<std::uint32_t> offsets_; ///< 4^10 + 1 bucket starts
    std::vector<std::int64_t> entries_;  ///< position * 2 + (1 for the bottom strand)
};

/// Counts of the 10-base words of a set of sequences (both strands), such as a mispriming library.
class WordCounts {
public:
    WordCounts();
    void add(std::string_view sequence);
    long long count(std::string_view primer) const;

private:
    std::vector<std::uint32_t> counts_;
};

/// The flag column of a primer list: "mispriming" where the primer has a site on the template besides
/// its own, "library" where its 3' word is in the library (either or both, comma-separated), else empty.
std::string bindingFlags(const TemplateSites &sites, const WordCounts *library, std::string_view primer);

/// The products that two primers make on a template: a forward-acting site of either and a
/// reverse-acting site of either facing it, the product (5' end to 5' end) at most maxProduct long.
long long countProducts(const TemplateSites &sites, std::string_view left, std::string_view right,
                        long long maxProduct);

} // namespace basepad::primers
