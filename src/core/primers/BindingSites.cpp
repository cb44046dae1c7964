/*
 * Indexes 10-base words so a primer's possible binding sites can be listed or counted by looking
 * up its 3' word and the words one allowed mismatch away. forEachWord rolls a 2-bit code along a
 * sequence, giving the top strand and its reverse complement at once. TemplateSites stores every
 * position in a bucket per word, built by a counting sort, while WordCounts keeps only a count per
 * word. bindingFlags and countProducts combine these lookups into per-primer flags and a count of
 * possible products.
 */
#include "core/primers/BindingSites.h"

#include <algorithm>

#include "core/primers/NearestNeighbour.h"

namespace basepad::primers {
namespace {

// 4^10 = 1,048,576 possible words, with one bucket or counter each.
constexpr std::uint32_t kWords = 1u << (2 * kBindingWord);
constexpr std::uint32_t kWordMask = kWords - 1;

// The 2-bit code of each base, or -1 where a letter is not ACGT.
bool encodeWord(std::string_view word, std::uint32_t &code) {
    // The first base ends up in the highest bits, so a primer tail's 3' base is in bits 0 and 1.
    // Any letter baseCode does not map to 0 to 3 fails the word.
    code = 0;
    for (char c : word) {
        const int b = baseCode(c);
        if (b > 3)
            return false;
        code = (code << 2) | static_cast<std::uint32_t>(b);
    }
    return true;
}

// The exact word and every word one mismatch away outside the exact tail.
template <typename Visit> void forEachNeighbour(std::uint32_t code, Visit visit) {
    visit(code);
    // Because the last base holds the lowest bits, positions 0 to 2 are the three 3' bases and
    // stay exact. The seven others each get three substitutes, so 22 distinct words are visited
    // and none twice.
    for (int pos = kBindingExactTail; pos < kBindingWord; ++pos) {
        const int shift = 2 * pos;
        const std::uint32_t own = (code >> shift) & 3u;
        for (std::uint32_t b = 0; b < 4; ++b)
            if (b != own)
                visit((code & ~(3u << shift)) | (b << shift));
    }
}

// Calls visit(code, reverse-complement code, position) for every word of text on the top strand.
template <typename Visit> void forEachWord(std::string_view text, Visit visit) {
    std::uint32_t code = 0, reverse = 0;
    int valid = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int b = baseCode(text[i]);
        if (b > 3) {
            valid = 0;
            continue;
        }
        // The forward code shifts each new base in at the bottom, and the mask drops the oldest.
        // The reverse code shifts right and puts the new base's complement at the top, so the
        // newest base becomes the first base of the bottom-strand word.
        code = ((code << 2) | static_cast<std::uint32_t>(b)) & kWordMask;
        reverse = (reverse >> 2) | ((3u - static_cast<std::uint32_t>(b)) << (2 * kBindingWord - 2));
        // A non-ACGT letter restarts the run, so no word spans it. Codes are used only after 10
        // fresh bases, by which time any stale bits have been shifted out. The position is that of
        // the word's first base, so i = 9 reports 0.
        if (++valid >= kBindingWord)
            visit(code, reverse, static_cast<long long>(i) + 1 - kBindingWord);
    }
}

bool tailWord(std::string_view primer, std::uint32_t &code) {
    if (primer.size() < static_cast<std::size_t>(kBindingWord))
        return false;
    // The word is the primer's last 10 bases, its 3' end.
    return encodeWord(primer.substr(primer.size() - kBindingWord), code);
}

} // namespace

TemplateSites::TemplateSites(std::string_view text) : offsets_(kWords + 1, 0) {
    text = text.substr(0, kLongestSiteTemplate);
    // This is a counting sort in two passes. The first pass counts each word into the slot after
    // its bucket, and the prefix sum turns the counts into bucket starts. The second pass writes
    // positions through a moving cursor per bucket, so positions within a bucket stay ascending.
    // Every position adds one top-strand and one bottom-strand entry, and a word equal to its own
    // reverse complement lands twice in the same bucket.
    forEachWord(text, [this](std::uint32_t code, std::uint32_t reverse, long long) {
        ++offsets_[code + 1];
        ++offsets_[reverse + 1];
    });
    for (std::size_t i = 1; i < offsets_.size(); ++i)
        offsets_[i] += offsets_[i - 1];
    entries_.resize(offsets_.back());
    // Write cursors: a copy of the bucket starts, advanced as entries are placed.
    std::vector<std::uint32_t> fill(offsets_.begin(), offsets_.end() - 1);
    forEachWord(text, [this, &fill](std::uint32_t code, std::uint32_t reverse, long long pos) {
        entries_[fill[code]++] = pos * 2;
        entries_[fill[reverse]++] = pos * 2 + 1;
    });
}

std::vector<BindingSite> TemplateSites::sites(std::string_view primer) const {
    std::vector<BindingSite> out;
    std::uint32_t code = 0;
    if (!tailWord(primer, code))
        return out;
    forEachNeighbour(code, [this, &out](std::uint32_t w) {
        // An entry decodes to position entry / 2. An even entry means the primer's tail equals the
        // top strand there.
        for (std::uint32_t k = offsets_[w]; k < offsets_[w + 1]; ++k)
            out.push_back({entries_[k] / 2, entries_[k] % 2 == 0});
    });
    return out;
}

long long TemplateSites::count(std::string_view primer) const {
    std::uint32_t code = 0;
    if (!tailWord(primer, code))
        return 0;
    long long n = 0;
    // Bucket sizes come from adjacent offsets, so counting needs no list.
    forEachNeighbour(code, [this, &n](std::uint32_t w) { n += offsets_[w + 1] - offsets_[w]; });
    return n;
}

WordCounts::WordCounts() : counts_(kWords, 0) {}

void WordCounts::add(std::string_view sequence) {
    // Counts saturate: only whether a word occurs matters, and a huge library cannot wrap one to 0.
    forEachWord(sequence, [this](std::uint32_t code, std::uint32_t reverse, long long) {
        for (std::uint32_t w : {code, reverse})
            if (counts_[w] != UINT32_MAX)
                ++counts_[w];
    });
}

long long WordCounts::count(std::string_view primer) const {
    std::uint32_t code = 0;
    if (!tailWord(primer, code))
        return 0;
    long long n = 0;
    // Adds the saturated counts of all 22 neighbouring words in a long long, so the total itself
    // cannot wrap.
    forEachNeighbour(code, [this, &n](std::uint32_t w) { n += counts_[w]; });
    return n;
}

std::string bindingFlags(const TemplateSites &sites, const WordCounts *library, std::string_view primer) {
    std::string flags;
    if (sites.count(primer) > 1)
        flags = "mispriming";
    if (library && library->count(primer) > 0)
        flags += flags.empty() ? "library" : ",library";
    return flags;
}

long long countProducts(const TemplateSites &sites, std::string_view left, std::string_view right,
                        long long maxProduct) {
    // Each site as the primer's 5' end: forward sites extend right from their word's end, reverse
    // sites extend left from their word's start.
    std::vector<long long> starts, ends;
    // Both primers are pooled, so products of left with left and right with right are counted as
    // well as left with right.
    for (std::string_view primer : {left, right}) {
        const auto length = static_cast<long long>(primer.size());
        for (const BindingSite &s : sites.sites(primer)) {
            // Example for a 20-base primer: a forward word at 100 ends at 109, the 3' end, so the
            // 5' end is 90. A reverse word at 300 has its 3' end at 300 and its 5' end at 319.
            if (s.forward)
                starts.push_back(s.word + kBindingWord - length);
            else
                ends.push_back(s.word + length - 1);
        }
    }
    std::sort(ends.begin(), ends.end());
    long long products = 0;
    for (long long start : starts) {
        const auto lo = std::lower_bound(ends.begin(), ends.end(), start);
        // A product runs from start to end inclusive. Its length end - start + 1 is at most
        // maxProduct when end lies in [start, start + maxProduct - 1]. With the ends sorted, each
        // start counts its partners by two binary searches.
        const auto hi = std::upper_bound(ends.begin(), ends.end(), start + maxProduct - 1);
        products += hi - lo;
    }
    return products;
}

} // namespace basepad::primers
