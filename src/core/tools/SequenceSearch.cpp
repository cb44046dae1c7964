#include "tools/SequenceSearch.h"

#include <algorithm>

namespace basepad {
namespace {

std::string upper(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char &c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// q is 1-based and the whole codon lies inside the text.
inline bool isStart(std::string_view t, std::size_t q) {
    const char *c = t.data() + q - 1;
    return (c[0] == 'A' && c[1] == 'T' && c[2] == 'G') || (c[0] == 'a' && c[1] == 't' && c[2] == 'g');
}

inline bool isStop(std::string_view t, std::size_t q) {
    const char *c = t.data() + q - 1;
    if (c[0] == 'T')
        return (c[1] == 'G' && c[2] == 'A') || (c[1] == 'A' && (c[2] == 'A' || c[2] == 'G'));
    if (c[0] == 't')
        return (c[1] == 'g' && c[2] == 'a') || (c[1] == 'a' && (c[2] == 'a' || c[2] == 'g'));
    return false;
}

// First codon position >= q in q's frame holding a start (or stop) codon; 0 for none.
std::size_t scanCodons(std::string_view t, bool stop, std::size_t q) {
    const std::size_t L = t.size();
    for (; q + 2 <= L; q += 3)
        if (stop ? isStop(t, q) : isStart(t, q))
            return q;
    return 0;
}

template <typename NextFn>
std::optional<OrfHit> scanFrames(std::size_t L, int f0, std::size_t r, NextFn next) {
    if (f0 < 0)
        f0 = 0;
    for (int f = f0; f < 3; ++f) {
        std::size_t q = r + static_cast<std::size_t>(f);
        if (q == 0)
            q = 3; // position 0 does not exist; the walk's next codon in that frame
        if (q + 2 > L)
            continue;
        const std::size_t start = next(false, q);
        if (!start)
            continue;
        // The stops after a later start of this frame are a subset of those after this one,
        // so when this start has no stop, no later start in the frame has one either.
        const std::size_t stop = next(true, start);
        if (!stop)
            continue;
        return OrfHit{f, start - static_cast<std::size_t>(f), start, stop + 2};
    }
    return std::nullopt;
}

} // namespace

std::size_t findPattern(std::string_view text, std::string_view pattern, std::size_t from) {
    const std::size_t m = pattern.size(), L = text.size();
    if (m == 0 || from < 1 || m > L || from > L - m + 1)
        return 0;
    const std::string up = upper(pattern), low = lower(pattern);
    std::size_t a = text.find(up, from - 1);
    if (low != up)
        a = std::min(a, text.find(low, from - 1));
    return a == std::string_view::npos ? 0 : a + 1;
}

std::optional<OrfHit> ScanORF(std::string_view text, int f0, std::size_t r) {
    return scanFrames(text.size(), f0, r, [&](bool stop, std::size_t q) { return scanCodons(text, stop, q); });
}

std::size_t OrfScanner::next(bool stop, std::size_t q) {
    Memo &m = (stop ? stops_ : starts_)[q % 3];
    if (m.valid && m.from <= q && (m.answer == 0 || q <= m.answer))
        return m.answer;
    m = Memo{true, q, scanCodons(text_, stop, q)};
    return m.answer;
}

std::optional<OrfHit> OrfScanner::scan(std::string_view text, int f0, std::size_t r) {
    if (!haveText_ || text != text_) {
        text_.assign(text);
        haveText_ = true;
        starts_ = {};
        stops_ = {};
    }
    return scanFrames(text_.size(), f0, r, [this](bool stop, std::size_t q) { return next(stop, q); });
}

FindOutcome textSearch(std::string_view text, std::string_view pattern, bool next, std::size_t &FindNextStart) {
    FindOutcome out;
    const std::size_t i = findPattern(text, pattern, next ? FindNextStart : 1);
    if (!i) {
        out.message = next ? kNoMoreMatchFound : kNoMatchFound;
        out.caption = next ? kRepeatedSearchCaption : kSearchResultsCaption;
        return out;
    }
    out.found = true;
    out.first = i;
    out.length = pattern.size();
    FindNextStart = i + 1;
    return out;
}

FindOutcome FindDialogState::orf(std::string_view text, bool next) {
    FindOutcome out;
    const auto hit = next ? scanner_.scan(text, LastORFFrame, LastORFStart + 3) : scanner_.scan(text, 0, 1);
    if (!hit) {
        out.message = next ? kNoMoreOrfFound : kNoOrfFound;
        out.caption = next ? kRepeatedSearchCaption : kSearchResultsCaption;
        return out;
    }
    LastORFFrame = hit->frame;
    LastORFStart = hit->walkPos;
    out.found = true;
    out.first = hit->first;
    out.length = hit->last - hit->first + 1;
    return out;
}

FindOutcome FindDialogState::find(std::string_view text, std::string_view entry) {
    if (entry == kOrfModeEntry)
        return orf(text, false);
    return textSearch(text, entry, false, FindNextStart);
}

FindOutcome FindDialogState::findNext(std::string_view text, std::string_view entry) {
    if (entry == kOrfModeEntry)
        return orf(text, true);
    return textSearch(text, entry, true, FindNextStart);
}

} // namespace basepad
