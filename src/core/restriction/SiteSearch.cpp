/*
 * Finds enzyme recognition sites in a sequence as 1-based start positions. findAllSites sorts the
 * sites: those of at most 8 upper-case A C G T bases are grouped by text and by length into k-mer
 * lookup tables and found together in one left-to-right pass with a rolling 2-bit code, while any
 * other site falls back to findSites' exact byte search. findDegenerateSites matches ambiguity
 * letters base set by base set, and the two text helpers format the enzyme list's cut columns.
 */
#include "core/restriction/SiteSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>

#include "core/documents/Alphabet.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

// Sites of at most this many bases over A C G T are found with direct k-mer tables (4^8 entries).
constexpr std::size_t kMaxTableSite = 8;
constexpr std::uint8_t kNoBase = 0xFF;

// Only upper-case A C G T get codes 0 to 3; every other byte, lower case included, maps to
// kNoBase, keeping the tables as exact as findSites' byte comparison.
constexpr std::array<std::uint8_t, 256> baseCodes() {
    std::array<std::uint8_t, 256> codes{};
    for (auto &c : codes)
        c = kNoBase;
    codes['A'] = 0;
    codes['C'] = 1;
    codes['G'] = 2;
    codes['T'] = 3;
    return codes;
}
constexpr std::array<std::uint8_t, 256> kBaseCode = baseCodes();

bool tableSearchable(std::string_view site) {
    if (site.empty() || site.size() > kMaxTableSite)
        return false;
    return std::all_of(site.begin(), site.end(),
                       [](char c) { return kBaseCode[static_cast<unsigned char>(c)] != kNoBase; });
}

// Two bits per base, first base highest: GATC gives 2,0,3,1, binary 10001101 = 141, so a site of
// length k indexes a table of 4^k entries.
std::uint32_t kmerCode(std::string_view site) {
    std::uint32_t code = 0;
    for (char c : site)
        code = (code << 2) | kBaseCode[static_cast<unsigned char>(c)];
    return code;
}

} // namespace

std::string upperCasedSequence(std::string_view text) { return asciiUpper(text); }

std::vector<std::size_t> findSites(std::string_view text, std::string_view site) {
    std::vector<std::size_t> positions;
    if (site.empty() || site.size() > text.size())
        return positions;
    const std::boyer_moore_horspool_searcher searcher(site.begin(), site.end());
    auto from = text.begin();
    while (true) {
        auto hit = std::search(from, text.end(), searcher);
        if (hit == text.end())
            break;
        positions.push_back(static_cast<std::size_t>(hit - text.begin()) + 1);
        from = hit + 1; // overlapping occurrences count separately
    }
    return positions;
}

std::vector<std::size_t> findDegenerateSites(std::string_view text, std::string_view site) {
    std::vector<std::size_t> positions;
    if (site.empty() || site.size() > text.size())
        return positions;
    std::vector<std::uint8_t> allowed(site.size());
    for (std::size_t j = 0; j < site.size(); ++j)
        allowed[j] = baseSet(site[j]);
    for (std::size_t i = 0; i + site.size() <= text.size(); ++i) {
        bool match = true;
        for (std::size_t j = 0; j < site.size() && match; ++j) {
            const std::uint8_t bases = baseSet(text[i + j]);
            match = bases != 0 && (bases & ~allowed[j]) == 0;
        }
        if (match)
            positions.push_back(i + 1);
    }
    return positions;
}

std::vector<std::vector<std::size_t>> findAllSites(std::string_view text, const std::vector<std::string_view> &sites) {
    std::vector<std::vector<std::size_t>> result(sites.size());

    // Distinct table-searchable sites, grouped by length; equal sites share one group.
    std::map<std::string_view, std::size_t> groupOf;
    std::vector<std::vector<std::size_t>> groupSites;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        if (!tableSearchable(sites[i])) {
            result[i] = findSites(text, sites[i]);
            continue;
        }
        // Equal site strings, such as two enzymes sharing one site, map to one group, so they are
        // searched once and each receives a copy of the same positions.
        auto [it, fresh] = groupOf.emplace(sites[i], groupSites.size());
        if (fresh)
            groupSites.emplace_back();
        groupSites[it->second].push_back(i);
    }
    if (groupSites.empty())
        return result;

    struct LengthTable {
        std::size_t length;
        std::uint32_t mask;
        std::vector<std::uint16_t> groupPlusOne; // indexed by k-mer code; 0 = no site
    };
    std::vector<LengthTable> tables;
    for (const auto &[site, group] : groupOf) {
        const std::size_t siteLength = site.size(); // clang 14 cannot capture a structured binding
        auto t =
            std::find_if(tables.begin(), tables.end(), [&](const LengthTable &lt) { return lt.length == siteLength; });
        if (t == tables.end()) {
            // One table per distinct site length with 4^length entries, e.g. 256 for 4-base sites
            // and 65536 for 8-base ones.
            const std::size_t entries = std::size_t{1} << (2 * site.size());
            tables.push_back({site.size(), static_cast<std::uint32_t>(entries - 1), std::vector<std::uint16_t>(entries, 0)});
            t = tables.end() - 1;
        }
        t->groupPlusOne[kmerCode(site)] = static_cast<std::uint16_t>(group + 1);
    }

    std::vector<std::vector<std::size_t>> groupPositions(groupSites.size());
    std::uint32_t code = 0;
    std::size_t run = 0; // bases of A C G T ending at the current position
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t v = kBaseCode[bytes[i]];
        if (v == kNoBase) {
            run = 0;
            continue;
        }
        // Older bases shift out past each table's mask, so code & mask is always the last length
        // bases; run ensures none of them was a non-base, since those reset run without clearing
        // code.
        code = (code << 2) | v;
        ++run;
        for (const auto &t : tables) {
            if (run < t.length)
                continue;
            // i is the 0-based end of the match, so the 1-based start is i - length + 2: a 4-base
            // site ending at i=9 starts at 7. Positions come out ascending because i only grows.
            if (const std::uint16_t g = t.groupPlusOne[code & t.mask])
                groupPositions[g - 1].push_back(i + 2 - t.length);
        }
    }
    for (std::size_t g = 0; g < groupSites.size(); ++g)
        for (std::size_t i : groupSites[g])
            result[i] = groupPositions[g];
    return result;
}

std::string cutCountText(std::size_t count) { return std::to_string(count); }

std::string cutPositionsText(const std::vector<std::size_t> &positions) {
    std::string text;
    text.reserve(positions.size() * 8);
    for (std::size_t p : positions) {
        text += std::to_string(p);
        text += ',';
    }
    return text;
}

} // namespace basepad
