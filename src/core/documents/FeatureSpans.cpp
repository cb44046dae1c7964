#include "core/documents/FeatureSpans.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/util/Ascii.h"

namespace basepad {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Positions this large are refused rather than wrapped: no sequence comes near them.
constexpr std::size_t kLargestPosition = 999'999'999'999'999ULL;

// One base, range or between-bases site of a location ("<10..>20", "7", "10^11") with where it
// stands in the text. Numbers after a ':' belong to a reference into another entry.
struct Token {
    std::size_t at = 0, end = 0;     ///< the token's text
    std::size_t firstAt = 0;         ///< where its first number's digits start
    std::size_t firstEnd = 0;        ///< just past them
    std::size_t secondAt = 0;        ///< where its second number's digits start (a range)
    std::size_t first = 0, last = 0; ///< as written, 1-based; last == first for one base
    bool range = false;              ///< "a..b" or "a^b"
    bool dots = false;               ///< "a..b"
    bool reference = false;
    bool bad = false; ///< 0, a minus sign or a number too large
};

// Reads the digits at i; false when there are none. A number too large is marked bad, never wrapped.
bool readNumber(std::string_view s, std::size_t &i, std::size_t &value, bool &bad) {
    if (i >= s.size() || !isDigit(s[i]))
        return false;
    value = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        if (value > kLargestPosition / 10) {
            bad = true;
            continue;
        }
        value = value * 10 + static_cast<std::size_t>(s[i] - '0');
    }
    if (value == 0 || value > kLargestPosition)
        bad = true;
    return true;
}

std::vector<Token> tokens(std::string_view location) {
    std::vector<Token> out;
    bool reference = false;
    for (std::size_t i = 0; i < location.size();) {
        const char c = location[i];
        if (c == ':')
            reference = true;
        else if (c == ',' || c == '(' || c == ')')
            reference = false;
        if (std::isalpha(static_cast<unsigned char>(c))) {
            // A word (an operator, or an accession such as "X00001.1" whose digits are no position).
            while (
                i < location.size() &&
                (std::isalnum(static_cast<unsigned char>(location[i])) || location[i] == '_' || location[i] == '.') &&
                !(location[i] == '.' && i + 1 < location.size() && location[i + 1] == '.'))
                ++i;
            continue;
        }
        // A token starts at its marks: '<', '>' or a minus sign, then digits.
        std::size_t j = i;
        bool minus = false;
        while (j < location.size() && (location[j] == '<' || location[j] == '>' || location[j] == '-')) {
            minus |= location[j] == '-';
            ++j;
        }
        if (j >= location.size() || !isDigit(location[j])) {
            i = std::max(j, i + 1);
            continue;
        }
        Token t;
        t.at = i;
        t.reference = reference;
        t.bad = minus;
        t.firstAt = j;
        readNumber(location, j, t.first, t.bad);
        t.firstEnd = j;
        t.last = t.first;
        t.end = j;
        // A range: ".." or "^", then the marks of the second number and its digits.
        std::size_t k = j;
        if (location.substr(k, 2) == "..")
            k += 2;
        else if (k < location.size() && location[k] == '^')
            k += 1;
        if (k != j) {
            const bool dots = location[j] == '.';
            bool minus2 = false;
            while (k < location.size() && (location[k] == '<' || location[k] == '>' || location[k] == '-')) {
                minus2 |= location[k] == '-';
                ++k;
            }
            std::size_t n = k;
            std::size_t value = 0;
            bool bad = minus2;
            if (readNumber(location, n, value, bad)) {
                t.range = true;
                t.dots = dots;
                t.secondAt = k;
                t.last = value;
                t.bad |= bad;
                t.end = n;
            }
        }
        out.push_back(t);
        i = t.end;
    }
    return out;
}

bool spansOrigin(const Token &t) { return t.range && t.first > t.last; }

} // namespace

FeaturePlace placeFeature(std::string_view location, std::size_t length, bool circular) {
    FeaturePlace place;
    for (const Token &t : tokens(location)) {
        if (t.reference)
            continue;
        if (t.bad || t.first > length || t.last > length) {
            place.spans.clear();
            place.note = kLocationOutOfRange;
            return place;
        }
        if (!spansOrigin(t)) {
            place.spans.push_back({t.first - 1, t.last});
        } else if (circular) {
            place.spans.push_back({t.first - 1, length});
            place.spans.push_back({0, t.last});
        } else {
            place.spans.clear();
            place.note = kOriginOnLinear;
            return place;
        }
    }
    return place;
}

std::vector<FeatureSpan> featureSpans(std::string_view location, std::size_t length, bool circular) {
    return placeFeature(location, length, circular).spans;
}

FeatureSpan featureExtent(std::string_view location, std::size_t length, bool circular) {
    const auto spans = featureSpans(location, length, circular);
    if (spans.empty())
        return {};
    if (circular && spans.back().end <= spans.front().start)
        return {spans.front().start, length};
    FeatureSpan extent = spans.front();
    for (const auto &s : spans) {
        extent.start = std::min(extent.start, s.start);
        extent.end = std::max(extent.end, s.end);
    }
    return extent;
}

std::string featureNote(const Feature &feature, std::size_t length, bool circular) {
    std::string note = placeFeature(feature.location, length, circular).note;
    if (!note.empty())
        return note;
    for (const auto &q : feature.qualifiers)
        if (quoteUnclosed(q))
            return "unclosed quote in /" + q.key;
    return {};
}

std::string exportedLocation(std::string_view location, std::size_t length, bool circular) {
    if (!circular || !placeFeature(location, length, circular).note.empty())
        return std::string(location);
    const bool grouped =
        location.find("join(") != std::string_view::npos || location.find("order(") != std::string_view::npos;
    std::string out;
    std::size_t from = 0;
    bool split = false;
    for (const Token &t : tokens(location)) {
        if (t.reference || !t.dots || !spansOrigin(t))
            continue;
        out.append(location, from, t.at - from);
        out.append(location, t.at, t.firstEnd - t.at);
        out += ".." + std::to_string(length) + ",1..";
        out.append(location, t.firstEnd + 2, t.end - (t.firstEnd + 2)); // the end's marks and number
        from = t.end;
        split = true;
    }
    out.append(location, from);
    if (!split || grouped)
        return out;
    // A single origin-spanning range, perhaps inside complement(): its parts go in a join.
    const std::size_t open = out.find_first_of("<>0123456789");
    const std::size_t close = out.find(')', open) == std::string::npos ? out.size() : out.find(')', open);
    return out.substr(0, open) + "join(" + out.substr(open, close - open) + ")" + out.substr(close);
}

namespace {

bool sameLetter(char x, char y) { return x == y || asciiLower(x) == asciiLower(y); }

// How many leading bytes of a and b agree (case ignored); whole blocks are compared exactly first,
// as a multi-megabase text usually changes in one place.
std::size_t agreeing(const char *a, const char *b, std::size_t n, bool backwards) {
    constexpr std::size_t kBlock = 64;
    std::size_t i = 0;
    while (i < n) {
        if (n - i >= kBlock) {
            const char *pa = backwards ? a - i - kBlock + 1 : a + i;
            const char *pb = backwards ? b - i - kBlock + 1 : b + i;
            if (std::memcmp(pa, pb, kBlock) == 0) {
                i += kBlock;
                continue;
            }
        }
        const std::size_t end = std::min(n, i + kBlock);
        for (; i < end; ++i)
            if (!sameLetter(backwards ? *(a - i) : a[i], backwards ? *(b - i) : b[i]))
                return i;
    }
    return n;
}

// A stretch carried through an edit. pinStart keeps a stretch that starts at the first base there
// and pinEnd one that ends at the last base there (the parts of a feature across the origin, a
// feature over the whole text): bases inserted at that end join the stretch.
struct Carried {
    std::size_t lo = 0, hi = 0;
    bool gone = false;
    bool touched = false; ///< lengthened, shortened or cut, not merely moved
};

Carried carry(std::size_t lo, std::size_t hi, const TextEdit &edit, bool pinStart, bool pinEnd) {
    const std::size_t s = edit.start, e = edit.start + edit.removed;
    auto afterDeletion = [&](std::size_t p) { return p <= s ? p : (p >= e ? p - edit.removed : s); };
    Carried c{afterDeletion(lo), afterDeletion(hi)};
    c.touched = edit.removed > 0 && lo < e && s < hi;
    if (c.lo >= c.hi)
        return {0, 0, true, true};
    if (edit.inserted > 0) {
        if (s < c.lo || (s == c.lo && !pinStart)) {
            c.lo += edit.inserted;
            c.hi += edit.inserted;
        } else if (s < c.hi || (s == c.hi && pinEnd)) {
            c.hi += edit.inserted;
            c.touched = true;
        }
    }
    return c;
}

// Removes the join or order groups left with one part: "join(5..9)" reads as "5..9".
std::string withoutSinglePartGroups(std::string location) {
    for (const char *op : {"join(", "order("}) {
        std::size_t from = 0;
        while ((from = location.find(op, from)) != std::string::npos) {
            const std::size_t open = from + std::strlen(op);
            int depth = 1;
            bool comma = false;
            std::size_t i = open;
            for (; i < location.size() && depth > 0; ++i) {
                if (location[i] == '(')
                    ++depth;
                else if (location[i] == ')')
                    --depth;
                else if (location[i] == ',' && depth == 1)
                    comma = true;
            }
            if (depth == 0 && !comma) {
                location.erase(i - 1, 1);
                location.erase(from, open - from);
            } else {
                from = open;
            }
        }
    }
    return location;
}

} // namespace

TextEdit textEdit(std::string_view before, std::string_view after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    const std::size_t prefix = agreeing(before.data(), after.data(), shorter, false);
    const std::size_t suffix = shorter == prefix ? 0
                                                 : agreeing(before.data() + before.size() - 1,
                                                            after.data() + after.size() - 1, shorter - prefix, true);
    return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

std::vector<Feature> featuresAfterEdit(const std::vector<Feature> &features, const TextEdit &edit, std::size_t length,
                                       bool circular, FeatureEditChanges *changes) {
    if (changes)
        *changes = {};
    if (edit.removed == 0 && edit.inserted == 0)
        return features;
    const std::size_t newLength = length - edit.removed + edit.inserted;
    std::vector<Feature> kept;
    kept.reserve(features.size());
    for (std::size_t i = 0; i < features.size(); ++i) {
        const Feature &f = features[i];
        const std::string_view location = f.location;
        const auto all = tokens(location);
        std::vector<const Token *> local;
        for (const Token &t : all)
            if (!t.reference)
                local.push_back(&t);
        if (local.empty() || !placeFeature(location, length, circular).note.empty()) {
            kept.push_back(f); // names no base of this text: nothing to carry
            continue;
        }
        const bool whole = local.size() == 1 && local[0]->dots && local[0]->first == 1 && local[0]->last == length;
        std::string rewritten;
        std::vector<bool> keepChar(location.size(), true);
        std::size_t from = 0, goneCount = 0;
        bool touched = false;
        auto number = [](std::size_t v) { return std::to_string(v); };
        for (const Token *t : local) {
            std::string text; // the token's new text; empty when it is gone
            const std::string_view head = location.substr(t->at, t->firstAt - t->at);
            const std::string_view mid = t->range ? location.substr(t->firstEnd, t->secondAt - t->firstEnd) : "";
            if (whole) {
                touched = true;
                if (newLength > 0)
                    text = std::string(head) + "1" + std::string(mid) + number(newLength);
            } else if (!spansOrigin(*t)) {
                const Carried c = carry(t->first - 1, t->last, edit, false, false);
                touched |= c.touched;
                if (!c.gone)
                    text = t->range ? std::string(head) + number(c.lo + 1) + std::string(mid) + number(c.hi)
                                    : std::string(head) + number(c.lo + 1);
            } else {
                const Carried a = carry(t->first - 1, length, edit, false, true);
                const Carried b = carry(0, t->last, edit, true, false);
                touched |= a.touched || b.touched;
                if (!a.gone && !b.gone)
                    text = std::string(head) + number(a.lo + 1) + std::string(mid) + number(b.hi);
                else if (!a.gone)
                    text = std::string(head) + number(a.lo + 1) + std::string(mid) + number(newLength);
                else if (!b.gone)
                    text = "1" + std::string(mid) + number(b.hi);
            }
            if (text.empty()) {
                ++goneCount;
                // The part goes with one comma beside it.
                std::size_t lo = t->at, hi = t->end;
                if (hi < location.size() && location[hi] == ',')
                    ++hi;
                else if (lo > 0 && location[lo - 1] == ',')
                    --lo;
                std::fill(keepChar.begin() + static_cast<std::ptrdiff_t>(lo),
                          keepChar.begin() + static_cast<std::ptrdiff_t>(hi), false);
            }
            for (; from < t->at; ++from)
                if (keepChar[from])
                    rewritten += location[from];
            rewritten += text;
            from = t->end;
        }
        for (; from < location.size(); ++from)
            if (keepChar[from])
                rewritten += location[from];
        if (goneCount == local.size()) {
            if (changes)
                changes->removed.emplace_back(i, f);
            continue;
        }
        if (touched && changes)
            changes->altered.emplace_back(kept.size(), f);
        Feature carried;
        carried.type = f.type;
        carried.location = goneCount > 0 ? withoutSinglePartGroups(std::move(rewritten)) : std::move(rewritten);
        carried.qualifiers = f.qualifiers;
        kept.push_back(std::move(carried));
    }
    return kept;
}

void undoFeatureEdit(std::vector<Feature> &features, const FeatureEditChanges &changes) {
    for (const auto &[index, feature] : changes.altered)
        if (index < features.size())
            features[index] = feature;
    for (const auto &[index, feature] : changes.removed)
        features.insert(features.begin() + static_cast<std::ptrdiff_t>(std::min(index, features.size())), feature);
}

} // namespace basepad
