/*
 * Finds forward and reverse primer candidates in a DNA text. choosePrimerRegion first fixes a
 * 1-based region in PrimerSearchState. searchPrimerCandidates then slides a window over that
 * region on the text itself, and over the reverse complement of the region, handing each start to
 * candidateAt. candidateAt applies the melting-temperature, self-dimer, 3'-end, GC and repeat
 * tests in that order. Kept primers become numbered PrimerRow entries, and the counters in the
 * state carry the numbering on across searches.
 */
#include "core/primers/PrimerSearch.h"

#include <algorithm>
#include <limits>

#include "core/primers/Thermodynamics.h"
#include "core/tools/SequenceTools.h"

namespace basepad::primers {
namespace {

// Longest stretch of consecutive i in [first, last] (inclusive) for which pairsAt(i) holds.
template <typename F> long long longestRun(long long first, long long last, F pairsAt) {
    // run resets to zero at a failing position, so the pattern true, true, false, true gives 2; an
    // empty range (first > last) gives 0.
    long long best = 0, run = 0;
    for (long long i = first; i <= last; ++i) {
        run = pairsAt(i) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

bool isGC(char c) { return c == 'G' || c == 'C' || c == 'g' || c == 'c'; }

} // namespace

std::array<std::string, 7> PrimerRow::fields() const {
    return {std::to_string(number), primer,           std::to_string(length), std::to_string(from),
            "->  " + std::to_string(to), std::to_string(tm), formatGeneral(deltaG)};
}

bool selfDimerPasses(std::string_view w, int d) {
    const long long n = static_cast<long long>(w.size());
    // With d = 5 the limit is 4, so any stretch of 4 pairing bases fails. For each k, the first
    // test folds the first k bases back on themselves and the second folds the last k. A window
    // shorter than limit + 1 skips the loop and passes.
    const long long limit = static_cast<long long>(d) - 1;
    // 1-based access as the rule is written.
    auto at = [&](long long i) { return w[static_cast<std::size_t>(i - 1)]; };
    for (long long k = limit; k <= n - 1; ++k) {
        const long long r1 = longestRun(1, k - 1, [&](long long i) { return basesPair(at(i), at(k + 1 - i)); });
        if (r1 >= limit)
            return false;
        const long long r2 =
            longestRun(1, k - 1, [&](long long i) { return basesPair(at(n + 1 - i), at(n - k + i)); });
        if (r2 >= limit)
            return false;
    }
    return true;
}

namespace {

// The score never falls as the word length grows, so a caller that only needs to know whether
// it reaches stopAt may stop there: a very long primer would otherwise take cubic time.
int repeatScoreUpTo(std::string_view p, int stopAt) {
    // The loop only looks at words of length 2 up to below half the primer. A pair of equal words
    // scores w when they lie apart and 2w when they are adjacent. For example "AT" at u = 1 and v
    // = 3 gives delta = 2 = w, so the score is 4. Equal starts (u == v) give delta 0 and never
    // score.
    const int m = static_cast<int>(p.size());
    int score = 0;
    for (int w = 2; w < m / 2 && score < stopAt; ++w)
        for (int u = 1; u <= m - w - 1 && score < stopAt; ++u)
            for (int v = 1; v <= m - w - 1; ++v) {
                if (p.compare(static_cast<std::size_t>(u - 1), static_cast<std::size_t>(w),
                              p.substr(static_cast<std::size_t>(v - 1), static_cast<std::size_t>(w))) != 0)
                    continue;
                const int delta = u > v ? u - v : v - u;
                if (w < delta && w > score)
                    score = w;
                if (w == delta)
                    score = 2 * w;
            }
    return score;
}

} // namespace

int repeatScore(std::string_view p) { return repeatScoreUpTo(p, std::numeric_limits<int>::max()); }

std::optional<std::string> candidateAt(std::string_view strand, std::size_t start, const PrimerParameters &params) {
    const std::size_t P = static_cast<std::size_t>(params.primerLength);
    if (start >= strand.size())
        return std::nullopt;
    // substr stops at the strand's end, so a window near the end is shorter than P and is still
    // tested.
    const std::string_view w = strand.substr(start, P);

    const int tm = pcrMeltingTemperature(w, params.trisMM, params.saltMM, params.primerNM);
    const long long target = params.targetTm, tolerance = params.tmTolerance;
    // With target 55 and tolerance 7, Tm values from 48 to 62 inclusive are kept.
    if (tm < target - tolerance || tm > target + tolerance)
        return std::nullopt;

    if (!selfDimerPasses(w, params.dimerLimit))
        return std::nullopt;

    // Walk to a neighbouring length whose 3' end is less stable; the strand may end first.
    auto endStability = [&](long long k) { return threePrimeStability(strand.substr(start, static_cast<std::size_t>(k))); };
    long long m = static_cast<long long>(P);
    // Each step compares the current m with m + d and moves when the value there is greater; d = 0
    // never moves. A length past the strand's end is clamped by substr, so len may be less than m.
    for (int d : {-1, 0, 1, 2})
        if (endStability(m) < endStability(m + d))
            m += d;
    const std::string_view p = strand.substr(start, static_cast<std::size_t>(m));
    const long long len = static_cast<long long>(p.size());

    // Only positions inside the primer are compared.
    for (long long k = std::max(1LL, len - params.specificity + 1); k <= len - 2; ++k)
        if (p[static_cast<std::size_t>(k - 1)] == p[static_cast<std::size_t>(k)])
            return std::nullopt;

    const long long gc = std::count_if(p.begin(), p.end(), isGC);
    // Integer percent: with gcContent 55, 14 GC of 20 gives 70 and is refused, while 13 gives 65
    // and is kept.
    if (100 * gc / len >= static_cast<long long>(params.gcContent) + 15)
        return std::nullopt;

    // Medium stability skips this test.
    if (params.stability == EndStability::High && !(threePrimeStability(p) < kHighStabilityLimit))
        return std::nullopt;

    // Only the threshold of 4 matters here, so the score is computed just far enough to reach it.
    if (repeatScoreUpTo(p, 4) >= 4)
        return std::nullopt;
    return std::string(p);
}

void choosePrimerRegion(long long textLength, Selection selection, const PrimerParameters &params,
                        PrimerSearchState &state, const std::function<bool()> &searchEntireInstead) {
    const long long L = textLength;
    long long a = state.regionStart, R = state.regionLength;
    if (params.region == RegionChoice::WholeSequence) {
        a = 1;
        R = L;
    } else if (static_cast<long long>(selection.length) >= static_cast<long long>(params.productLength) - 100) {
        a = static_cast<long long>(selection.start) + 1;
        R = static_cast<long long>(selection.length);
    } else if (searchEntireInstead && searchEntireInstead()) {
        a = 1;
        R = L;
    }
    // A region kept from an earlier search may no longer fit a text edited since.
    if (a < 1 || a > L)
        R = 0;
    else
        R = std::clamp(R, 0LL, L - a + 1);
    state.regionStart = a;
    state.regionLength = R;
}

bool searchPrimerCandidates(std::string_view text, const PrimerParameters &params, PrimerSearchState &state,
                            PrimerSearchResult &result, const std::atomic<bool> *cancel) {
    const long long a = state.regionStart, R = state.regionLength;
    const long long P = params.primerLength;
    const auto makeRow = [&](int number, std::string primer, long long from, long long to) {
        PrimerRow row;
        row.number = number;
        row.length = static_cast<int>(primer.size());
        row.from = from;
        row.to = to;
        row.tm = pcrMeltingTemperature(primer, params.trisMM, params.saltMM, params.primerNM);
        row.deltaG = duplexThermodynamics(primer).dG37;
        row.primer = std::move(primer);
        return row;
    };
    // Looked at every few thousand windows: often enough to stop at once, rarely enough to cost nothing.
    const auto cancelled = [cancel](long long step) {
        // The flag is read only on steps that are multiples of 4096; a null cancel never stops the
        // search.
        return cancel && (step & 4095) == 0 && cancel->load(std::memory_order_relaxed);
    };

    // The last start is a + R - P - 1. After a hit the search jumps 1 + P/2 positions, 11 for P =
    // 20, so kept primers overlap by at most about half their length.
    for (long long x = a; x < a + R - P;) {
        if (cancelled(x))
            return false;
        if (auto p = candidateAt(text, static_cast<std::size_t>(x - 1), params)) {
            const long long m = static_cast<long long>(p->size());
            result.forward.push_back(makeRow(++state.forwardCounter, std::move(*p), x, x + m));
            x += 1 + P / 2;
        } else {
            x += 1;
        }
    }

    // U reads the region from its far end, so the 1-based j maps back to text position a + R - j,
    // and "to" counts downward by the primer's length.
    const std::string U = R > 0 ? reverseComplement(text.substr(static_cast<std::size_t>(a - 1),
                                                                  static_cast<std::size_t>(R)))
                                : std::string();
    // Characters without a partner would shorten U; never read past its end.
    const long long lastStart = std::min(R - P - 1, static_cast<long long>(U.size()));
    for (long long j = 1; j <= lastStart;) {
        if (cancelled(j))
            return false;
        if (auto p = candidateAt(U, static_cast<std::size_t>(j - 1), params)) {
            const long long m = static_cast<long long>(p->size());
            result.reverse.push_back(makeRow(++state.reverseCounter, std::move(*p), a + R - j, a + R - j - m));
            j += 1 + P / 2;
        } else {
            j += 1;
        }
    }
    return true;
}

PrimerSearchResult runPrimerSearch(std::string_view text, Selection selection, const PrimerParameters &params,
                                   PrimerSearchState &state, const std::function<bool()> &searchEntireInstead) {
    PrimerSearchResult result;
    // Refused parameters return before the region is chosen, leaving state untouched.
    result.problem = searchParameterProblem(params);
    if (!result.problem.empty())
        return result;
    choosePrimerRegion(static_cast<long long>(text.size()), selection, params, state, searchEntireInstead);
    // No cancel flag is given, so this run always completes and its return value carries nothing.
    searchPrimerCandidates(text, params, state, result, nullptr);
    return result;
}

} // namespace basepad::primers
