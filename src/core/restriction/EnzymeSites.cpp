/*
 * Finds the sites and cuts of enzymes on both strands of a text whose letters, IUPAC ones
 * included, become base bit masks. A WordIndex buckets every start of four determined bases, and
 * findPattern checks a site only at starts that carry a word its least ambiguous four-letter
 * window allows. Each site is flagged where it overlaps a GATC or CCWGG occurrence, its cuts
 * become 0-based boundaries, and the distinct cuts feed fragmentLengths. A circular text is padded
 * with its own start.
 */
#include "core/restriction/EnzymeSites.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "core/restriction/CutSites.h"
#include "core/restriction/Iupac.h"

namespace basepad {
namespace {

constexpr std::size_t kWord = 4; // bases per index word: 256 buckets

// Positions of the text grouped by the four determined bases that start there, so that a site
// is checked only where a word of it occurs instead of at every base.
class WordIndex {
public:
    // A counting sort: starts_[c + 1] first counts the words with code c, then the running sum
    // makes starts_[c]..starts_[c + 1] the slice of positions_ for code c, each slice kept
    // ascending.
    explicit WordIndex(const std::vector<std::uint8_t> &masks) {
        const std::size_t n = masks.size() < kWord ? 0 : masks.size() - kWord + 1;
        std::vector<int> codes(n, -1);
        starts_.assign(257, 0);
        for (std::size_t i = 0; i < n; ++i) {
            int code = 0;
            for (std::size_t j = 0; j < kWord && code >= 0; ++j) {
                const std::uint8_t m = masks[i + j];
                // A one-bit mask is a determined base and its bit number is its digit, so a word
                // reads as a base-4 code in 0..255; any ambiguous or unknown letter sets the word
                // to -1 and keeps it out of the index.
                code = std::popcount(m) == 1 ? code * 4 + std::countr_zero(m) : -1;
            }
            codes[i] = code;
            if (code >= 0)
                ++starts_[static_cast<std::size_t>(code) + 1];
        }
        for (std::size_t c = 1; c <= 256; ++c)
            starts_[c] += starts_[c - 1];
        positions_.resize(starts_[256]);
        std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (codes[i] >= 0)
                positions_[next[static_cast<std::size_t>(codes[i])]++] = i;
    }
    template <class F> void forEach(std::size_t code, F &&f) const {
        for (std::size_t k = starts_[code]; k < starts_[code + 1]; ++k)
            f(positions_[k]);
    }

private:
    std::vector<std::size_t> starts_;
    std::vector<std::size_t> positions_;
};

bool matchesAt(const std::vector<std::uint8_t> &masks, std::size_t at, const std::vector<std::uint8_t> &pattern) {
    for (std::size_t j = 0; j < pattern.size(); ++j) {
        const std::uint8_t t = masks[at + j];
        // The text mask must lie inside the pattern's mask: an empty text mask never matches, and
        // an ambiguous text letter matches only where the site letter allows every one of its
        // readings.
        if (t == 0 || (t & ~pattern[j]) != 0)
            return false;
    }
    return true;
}

// Every start in [0, limit) where pattern matches.
std::vector<std::size_t> findPattern(const std::vector<std::uint8_t> &masks, const WordIndex &index,
                                     std::string_view site, std::size_t limit) {
    std::vector<std::uint8_t> pattern;
    for (char c : site)
        pattern.push_back(iupacMask(c));
    std::vector<std::size_t> found;
    const std::size_t n = pattern.size();
    if (n == 0 || n > masks.size())
        return found;
    if (n < kWord) {
        for (std::size_t s = 0; s < limit && s + n <= masks.size(); ++s)
            if (matchesAt(masks, s, pattern))
                found.push_back(s);
        return found;
    }
    // The window of the site that names the fewest words.
    std::size_t best = 0, bestCount = SIZE_MAX;
    // The count is the number of concrete words a window allows: for GANTC, GANT and ANTC each
    // allow 4, and the window at 0 is kept because only a strictly smaller count replaces it.
    for (std::size_t w = 0; w + kWord <= n; ++w) {
        std::size_t count = 1;
        for (std::size_t j = 0; j < kWord; ++j)
            count *= static_cast<std::size_t>(std::popcount(pattern[w + j]));
        if (count < bestCount)
            best = w, bestCount = count;
    }
    // Expands the chosen window into every code it allows, one base at a time, in the index's
    // base-4 digits.
    std::vector<std::size_t> codes{0};
    for (std::size_t j = 0; j < kWord; ++j) {
        std::vector<std::size_t> longer;
        for (std::size_t c : codes)
            for (std::size_t b = 0; b < 4; ++b)
                if (pattern[best + j] & (1u << b))
                    longer.push_back(c * 4 + b);
        codes = std::move(longer);
    }
    for (std::size_t code : codes)
        index.forEach(code, [&](std::size_t p) {
            // A word this near the start cannot be the site's window, as the site would begin
            // before position 0.
            if (p < best)
                return;
            const std::size_t s = p - best;
            if (s < limit && s + n <= masks.size() && matchesAt(masks, s, pattern))
                found.push_back(s);
        });
    // Buckets are visited code by code, so the starts arrive out of order; each start has one word
    // at its window, so it is found once.
    std::sort(found.begin(), found.end());
    return found;
}

// Occurrence starts of a methylation site, with those across the origin also one turn earlier.
std::vector<long long> methylationSites(const std::vector<std::uint8_t> &masks, const WordIndex &index,
                                        std::string_view site, std::size_t length, bool circular) {
    std::vector<long long> at;
    for (std::size_t s : findPattern(masks, index, site, length)) {
        at.push_back(static_cast<long long>(s));
        // A motif that runs past the end is also recorded one turn earlier, as a negative start,
        // so that a site near the origin sees it overlap.
        if (circular && s + site.size() > length)
            at.push_back(static_cast<long long>(s) - static_cast<long long>(length));
    }
    std::sort(at.begin(), at.end());
    return at;
}

bool overlaps(const std::vector<long long> &occurrences, std::size_t siteLength, long long from, std::size_t length) {
    // An occurrence o overlaps [from, from + length) when o > from - siteLength and o < from +
    // length: with GATC at 10, a six-base site at 12 searches from 9 and finds 10 < 18.
    auto it = std::lower_bound(occurrences.begin(), occurrences.end(), from - static_cast<long long>(siteLength) + 1);
    return it != occurrences.end() && *it < from + static_cast<long long>(length);
}

} // namespace

std::vector<EnzymeSites> findEnzymeSites(std::string_view text, bool circular,
                                         const std::vector<const RestrictionEnzyme *> &enzymes) {
    const std::size_t length = text.size();
    std::vector<EnzymeSites> result;
    if (enzymes.empty())
        return result;
    // Starting at 5 pads a circular text far enough for CCWGG even when every enzyme site is
    // shorter.
    std::size_t longest = 5; // CCWGG
    for (const auto *e : enzymes)
        longest = std::max(longest, e->site.size());
    // A circular text is searched with its start repeated after its end, so that a site across
    // the origin is seen once, at its position before the origin.
    std::vector<std::uint8_t> masks;
    masks.reserve(length + longest);
    for (char c : text)
        masks.push_back(iupacMask(c));
    for (std::size_t i = 0; circular && length > 0 && i + 1 < longest; ++i)
        masks.push_back(masks[i % length]);
    const WordIndex index(masks);
    const auto dam = methylationSites(masks, index, "GATC", length, circular);
    const auto dcm = methylationSites(masks, index, "CCWGG", length, circular);
    const auto L = static_cast<long long>(length);

    for (const auto *enzyme : enzymes) {
        EnzymeSites out;
        out.enzyme = enzyme;
        const std::string &site = enzyme->site;
        const std::string reverse = iupacReverseComplement(site);
        const auto n = static_cast<long long>(site.size());
        auto add = [&](std::size_t start, char strand) {
            EnzymeSite s;
            s.position = start + 1;
            s.strand = strand;
            const auto from = static_cast<long long>(start);
            s.dam = overlaps(dam, 4, from, site.size());
            s.dcm = overlaps(dcm, 5, from, site.size());
            // The top boundary counts the bases to its left: cut.top bases into a '+' site, or
            // cut.bottom bases back from the end of a '-' site.
            for (const auto &cut : enzyme->cuts) {
                // On the bottom strand the enzyme reads leftwards from the site's last base.
                long long top = strand == '+' ? from + cut.top : from + n - cut.bottom;
                const int bottomOffset = cut.bottom - cut.top;
                // The modulo also wraps a negative boundary: -1 with L = 100 becomes 99.
                if (circular) {
                    top = ((top % L) + L) % L;
                } else if (top < 1 || top > L - 1 || top + bottomOffset < 0 || top + bottomOffset > L) {
                    // A linear cut is kept only when its top boundary falls strictly inside the
                    // text and its bottom boundary lies within 0..L.
                    continue;
                }
                s.cuts.push_back({static_cast<std::size_t>(top), bottomOffset});
            }
            out.sites.push_back(std::move(s));
        };
        const auto plus = findPattern(masks, index, site, length);
        if (reverse == site) {
            for (std::size_t p : plus)
                add(p, '+');
        } else {
            const auto minus = findPattern(masks, index, reverse, length);
            std::size_t i = 0, j = 0;
            while (i < plus.size() || j < minus.size()) {
                // The strict less-than adds a '-' site before a '+' one that has the same start; a
                // palindrome is added once, on '+'.
                if (j == minus.size() || (i < plus.size() && plus[i] < minus[j]))
                    add(plus[i++], '+');
                else
                    add(minus[j++], '-');
            }
        }
        // Boundary plus one is the 1-based first base right of the cut, as fragmentLengths
        // expects; cuts that coincide across sites or strands are removed.
        for (const auto &s : out.sites)
            for (const auto &c : s.cuts)
                out.cuts.push_back(c.top + 1);
        std::sort(out.cuts.begin(), out.cuts.end());
        out.cuts.erase(std::unique(out.cuts.begin(), out.cuts.end()), out.cuts.end());
        out.fragments = fragmentLengths(out.cuts, length, circular);
        result.push_back(std::move(out));
    }
    return result;
}

} // namespace basepad
