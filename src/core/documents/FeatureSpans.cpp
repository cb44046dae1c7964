#include "core/documents/FeatureSpans.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/util/Ascii.h"

namespace basepad {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Every number of the location with where it stands; numbers after a ':' belong to a reference
// into another entry and are marked so.
struct Number {
    std::size_t at = 0, length = 0;
    std::size_t value = 0;
    bool reference = false;
};

std::vector<Number> numbers(std::string_view location) {
    std::vector<Number> out;
    bool reference = false;
    for (std::size_t i = 0; i < location.size();) {
        const char c = location[i];
        if (c == ':')
            reference = true;
        else if (c == ',' || c == '(' || c == ')')
            reference = false;
        if (!isDigit(c)) {
            // A digit inside an accession ("X00001.1") is not a position.
            if (std::isalpha(static_cast<unsigned char>(c))) {
                while (i < location.size() &&
                       (std::isalnum(static_cast<unsigned char>(location[i])) || location[i] == '_' ||
                        location[i] == '.') &&
                       !(location[i] == '.' && i + 1 < location.size() && location[i + 1] == '.'))
                    ++i;
                continue;
            }
            ++i;
            continue;
        }
        Number n{i, 0, 0, reference};
        while (i < location.size() && isDigit(location[i]))
            n.value = n.value * 10 + static_cast<std::size_t>(location[i++] - '0');
        n.length = i - n.at;
        out.push_back(n);
    }
    return out;
}

} // namespace

std::vector<FeatureSpan> featureSpans(std::string_view location) {
    std::vector<FeatureSpan> spans;
    const auto nums = numbers(location);
    for (std::size_t k = 0; k < nums.size(); ++k) {
        const Number &a = nums[k];
        // A range: the next number follows after ".." or "^" with only '<' or '>' between.
        std::size_t end = a.value;
        if (k + 1 < nums.size()) {
            const std::string_view between = location.substr(a.at + a.length, nums[k + 1].at - (a.at + a.length));
            std::string joiner;
            for (char c : between)
                if (c != '<' && c != '>')
                    joiner += c;
            if (joiner == ".." || joiner == "^") {
                end = nums[k + 1].value;
                ++k;
            }
        }
        if (a.reference || a.value == 0)
            continue;
        const std::size_t lo = std::min(a.value, end), hi = std::max(a.value, end);
        spans.push_back({lo - 1, hi});
    }
    return spans;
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

} // namespace

TextEdit textEdit(std::string_view before, std::string_view after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    const std::size_t prefix = agreeing(before.data(), after.data(), shorter, false);
    const std::size_t suffix = shorter == prefix ? 0
                                                 : agreeing(before.data() + before.size() - 1,
                                                            after.data() + after.size() - 1, shorter - prefix, true);
    return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

std::vector<Feature> featuresAfterEdit(const std::vector<Feature> &features, const TextEdit &edit,
                                       std::vector<std::size_t> *dropped) {
    if (dropped)
        dropped->clear();
    if (edit.removed == 0 && edit.inserted == 0)
        return features;
    std::vector<Feature> kept;
    const std::size_t editEnd = edit.start + edit.removed;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const Feature &f = features[i];
        const auto spans = featureSpans(f.location);
        if (spans.empty()) {
            if (dropped)
                dropped->push_back(i);
            continue;
        }
        std::size_t lo = spans.front().start, hi = spans.front().end;
        for (const auto &s : spans) {
            lo = std::min(lo, s.start);
            hi = std::max(hi, s.end);
        }
        if (hi <= edit.start) {
            kept.push_back(f);
        } else if (lo >= editEnd) {
            // Wholly after the edit: every position moves by the change in length.
            Feature moved = f;
            moved.location.clear();
            std::size_t from = 0;
            for (const Number &n : numbers(f.location)) {
                moved.location.append(f.location, from, n.at - from);
                const std::size_t value = n.reference ? n.value : n.value + edit.inserted - edit.removed;
                moved.location += std::to_string(value);
                from = n.at + n.length;
            }
            moved.location.append(f.location, from);
            kept.push_back(std::move(moved));
        } else if (dropped) {
            dropped->push_back(i);
        }
    }
    return kept;
}

} // namespace basepad
