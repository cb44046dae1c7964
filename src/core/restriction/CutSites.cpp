#include "core/restriction/CutSites.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/restriction/EnzymeTable.h"
#include "core/restriction/SiteSearch.h"
#include "core/tools/SequenceTools.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

constexpr std::array<CutOffset, kEnzymeCount> kCutOffsets = {{
#include "core/restriction/CutOffsets.inc"
}};

// The reduced cut, or nothing where a linear sequence has no such cut.
std::optional<std::size_t> placeCut(long long cut, std::size_t length, bool circular) {
    const auto L = static_cast<long long>(length);
    if (circular) {
        // Offsets are short, so a cut is at most a few turns away (short circles may need more).
        while (cut < 1)
            cut += L;
        while (cut > L)
            cut -= L;
        return static_cast<std::size_t>(cut);
    }
    if (cut < 2 || cut > L)
        return std::nullopt;
    return static_cast<std::size_t>(cut);
}

} // namespace

const CutOffset &cutOffset(std::size_t index) {
    return kCutOffsets.at(index);
}

std::vector<EnzymeCuts> findCutSites(std::string_view text, bool circular, const std::vector<std::size_t> &enzymes) {
    const std::size_t length = text.size();
    std::vector<EnzymeCuts> result;
    if (enzymes.empty())
        return result;
    // A circular sequence is searched with its start repeated after its end, so that a site
    // across the origin is seen once, at its position before the origin.
    std::size_t longest = 0;
    for (std::size_t e : enzymes)
        longest = std::max(longest, enzymeTable().at(e).site.size());
    const std::size_t extra = circular && length > 0 ? longest - 1 : 0;
    std::string haystack;
    haystack.reserve(length + extra); // one allocation: a 5 Mb copy is not cheap to grow
    for (char c : text) {
        const char upper = asciiUpper(c);
        haystack.push_back(upper == 'U' ? 'T' : upper); // an RNA record's U is its T
    }
    for (std::size_t i = 0; i < extra; ++i)
        haystack.push_back(haystack[i % length]);

    std::vector<std::string> patterns;
    std::vector<bool> palindromic;
    for (std::size_t e : enzymes) {
        const std::string site(enzymeTable()[e].site);
        const std::string reverse = reverseComplement(site);
        patterns.push_back(site);
        patterns.push_back(site == reverse ? std::string() : reverse); // an empty site occurs nowhere
        palindromic.push_back(site == reverse);
    }
    // Sites of plain bases in one pass; a site written with ambiguity letters matches a base only
    // where its letter allows every reading of that base.
    std::vector<std::string_view> views(patterns.begin(), patterns.end());
    std::vector<std::size_t> degenerate;
    for (std::size_t i = 0; i < views.size(); ++i)
        if (!std::all_of(views[i].begin(), views[i].end(),
                         [](char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; })) {
            degenerate.push_back(i);
            views[i] = std::string_view();
        }
    auto found = findAllSites(haystack, views);
    for (std::size_t i : degenerate)
        found[i] = findDegenerateSites(haystack, patterns[i]);

    for (std::size_t k = 0; k < enzymes.size(); ++k) {
        EnzymeCuts cuts;
        cuts.enzyme = enzymes[k];
        const CutOffset &offset = kCutOffsets[enzymes[k]];
        auto add = [&](std::size_t position, char strand) {
            if (position > length)
                return; // seen again past the origin
            StrandSite s{position, strand, std::nullopt};
            if (offset.known) {
                // Top strand: fst5 bases into the site. Bottom strand: the enzyme's own
                // complementary-strand cut, n + fst3 from its start, mirrored onto the top strand.
                const auto p = static_cast<long long>(position);
                s.cut = placeCut(strand == '+' ? p + offset.top : p - offset.bottom, length, circular);
            }
            cuts.sites.push_back(s);
        };
        const auto &plus = found[2 * k];
        const auto &minus = found[2 * k + 1];
        cuts.sites.reserve(plus.size() + (palindromic[k] ? 0 : minus.size()));
        if (palindromic[k]) {
            for (std::size_t p : plus)
                add(p, '+');
        } else {
            std::size_t i = 0, j = 0;
            while (i < plus.size() || j < minus.size()) {
                if (j == minus.size() || (i < plus.size() && plus[i] < minus[j]))
                    add(plus[i++], '+');
                else
                    add(minus[j++], '-');
            }
        }
        cuts.cuts.reserve(cuts.sites.size());
        for (const auto &s : cuts.sites)
            if (s.cut)
                cuts.cuts.push_back(*s.cut);
        std::sort(cuts.cuts.begin(), cuts.cuts.end());
        cuts.cuts.erase(std::unique(cuts.cuts.begin(), cuts.cuts.end()), cuts.cuts.end());
        cuts.fragments = fragmentLengths(cuts.cuts, length, circular);
        result.push_back(std::move(cuts));
    }
    return result;
}

std::vector<std::size_t> fragmentLengths(const std::vector<std::size_t> &cuts, std::size_t length, bool circular) {
    std::vector<std::size_t> pieces;
    if (cuts.empty())
        return pieces;
    // Linear: the piece that holds position 1 first. Circular: from the first cut to the next, and
    // the piece across the origin (last cut round to the first) last.
    if (!circular)
        pieces.push_back(cuts.front() - 1);
    for (std::size_t i = 1; i < cuts.size(); ++i)
        pieces.push_back(cuts[i] - cuts[i - 1]);
    pieces.push_back(circular ? length - cuts.back() + cuts.front() : length + 1 - cuts.back());
    return pieces;
}

} // namespace basepad
