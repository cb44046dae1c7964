/*
 * Serves a find dialog with case-form text search and ATG-to-stop ORF search over 1-based
 * positions, where 0 means none. FindDialogState::press keeps its own copy of the text and resets
 * both scanners when that text changes. It then routes the press either to textSearch with a
 * PatternScanner or to OrfScanner::scan, which runs scanFrames over memoized scanCodons calls.
 * Each scanner remembers, per frame or per case form, the next hit after the position it last
 * searched from. Repeated Find next presses on the same text therefore reuse that answer instead
 * of rescanning.
 */
#include "core/tools/SequenceSearch.h"

#include <algorithm>

#include "core/util/Ascii.h"

namespace basepad {
namespace {

// q is 1-based and the whole codon lies inside the text.
inline bool isStart(std::string_view t, std::size_t q) {
    // All three letters must share one case: "ATG" and "atg" start, "Atg" does not.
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
    // The codon at q occupies q..q+2, so q + 2 <= L keeps it inside the 1-based text.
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
        // walkPos removes the frame offset, so resuming at walkPos + 3 in frame f lands on the
        // codon after this start; a start at 5 in frame 1 gives walkPos 4 and the next query
        // begins at 8. last is stop + 2, which includes the stop codon.
        return OrfHit{f, start - static_cast<std::size_t>(f), start, stop + 2};
    }
    return std::nullopt;
}

} // namespace

std::size_t findPattern(std::string_view text, std::string_view pattern, std::size_t from) {
    const std::size_t m = pattern.size(), L = text.size();
    // m > L is tested before L - m + 1 so that expression cannot wrap; from beyond L - m + 1
    // leaves no room for the pattern.
    if (m == 0 || from < 1 || m > L || from > L - m + 1)
        return 0;
    PatternScanner once;
    return once.find(text, pattern, from);
}

std::size_t OrfScanner::next(std::string_view text, bool stop, std::size_t q) {
    // Codon positions of one frame share q % 3, so each residue keeps its own memo for starts and
    // for stops.
    Memo &m = (stop ? stops_ : starts_)[q % 3];
    // The memo holds when q lies between the remembered query and its answer, because no codon
    // sits in that span; an answer of 0 means none lies after q either.
    if (m.valid && m.from <= q && (m.answer == 0 || q <= m.answer))
        return m.answer;
    m = Memo{true, q, scanCodons(text, stop, q)};
    return m.answer;
}

std::optional<OrfHit> OrfScanner::scan(std::string_view text, int f0, std::size_t r) {
    return scanFrames(text.size(), f0, r, [&](bool stop, std::size_t q) { return next(text, stop, q); });
}

std::size_t PatternScanner::next(std::string_view text, Memo &memo, const std::string &form, std::size_t from) {
    // The same reuse rule as OrfScanner::next, with the searched form required to match as well.
    if (memo.valid && memo.form == form && memo.from <= from && (memo.answer == 0 || from <= memo.answer))
        return memo.answer;
    // from - 1 converts to the 0-based offset of find, and a + 1 converts back to 1-based.
    const std::size_t a = text.find(form, from - 1);
    memo = Memo{true, form, from, a == std::string_view::npos ? 0 : a + 1};
    return memo.answer;
}

std::size_t PatternScanner::find(std::string_view text, std::string_view pattern, std::size_t from) {
    const std::size_t m = pattern.size(), L = text.size();
    if (m == 0 || from < 1 || m > L || from > L - m + 1)
        return 0;
    const std::string up = asciiUpper(pattern), low = asciiLower(pattern);
    const std::size_t a = next(text, forms_[0], up, from);
    // A pattern with no letters, such as digits, has identical forms and needs only one search.
    if (low == up)
        return a;
    const std::size_t b = next(text, forms_[1], low, from);
    // The earlier of the two hits, ignoring a form that found nothing.
    return !a ? b : !b ? a : std::min(a, b);
}

FindOutcome textSearch(std::string_view text, std::string_view pattern, bool next, std::size_t &FindNextStart,
                       PatternScanner *scanner) {
    FindOutcome out;
    const std::size_t from = next ? FindNextStart : 1;
    const std::size_t i = scanner ? scanner->find(text, pattern, from) : findPattern(text, pattern, from);
    if (!i) {
        out.message = next ? kNoMoreMatchFound : kNoMatchFound;
        out.caption = next ? kRepeatedSearchCaption : kSearchResultsCaption;
        return out;
    }
    out.found = true;
    out.first = i;
    out.length = pattern.size();
    // Resuming at i + 1 allows overlaps: "AA" in "AAA" is found at 1, then at 2.
    FindNextStart = i + 1;
    return out;
}

FindOutcome FindDialogState::press(std::string_view text, std::string_view entry, bool next, bool textUnchanged) {
    // Copying the text into lastText_ gives the scanners stable text that matches their memos;
    // without the reset, memos from the old text would answer for the new one.
    if (!haveText_ || (!textUnchanged && text != lastText_)) {
        lastText_.assign(text);
        haveText_ = true;
        orfScanner_.forget();
        patternScanner_.forget();
    }
    const std::string_view t = lastText_;
    if (entry != kOrfModeEntry)
        return textSearch(t, entry, next, FindNextStart, &patternScanner_);

    FindOutcome out;
    // Find next resumes one codon past the last walk position in the last frame. Find starts at
    // frame 0, position 1.
    const auto hit = next ? orfScanner_.scan(t, LastORFFrame, LastORFStart + 3) : orfScanner_.scan(t, 0, 1);
    if (!hit) {
        out.message = next ? kNoMoreOrfFound : kNoOrfFound;
        out.caption = next ? kRepeatedSearchCaption : kSearchResultsCaption;
        return out;
    }
    LastORFFrame = hit->frame;
    LastORFStart = hit->walkPos;
    out.found = true;
    out.first = hit->first;
    // The selection covers the start codon through the last base of the stop codon.
    out.length = hit->last - hit->first + 1;
    return out;
}

FindOutcome FindDialogState::find(std::string_view text, std::string_view entry, bool textUnchanged) {
    return press(text, entry, false, textUnchanged);
}

FindOutcome FindDialogState::findNext(std::string_view text, std::string_view entry, bool textUnchanged) {
    return press(text, entry, true, textUnchanged);
}

} // namespace basepad
