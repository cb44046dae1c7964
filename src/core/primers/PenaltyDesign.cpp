/*
 * Reads and checks the settings of the penalty-ranked design mode and designs primer pairs with
 * them. designPrimerPairs first refuses settings that designSettingsProblem rejects. It then
 * screens every left candidate (top-strand slices) and right candidate (reverse complements) in
 * the region with the cheap checks, tallying each in a DesignCounts whose reasons stay in check
 * order. Survivors are sorted by penalty and paired cheapest first. A primer's self-structure
 * checks run only when a pair first needs it and are cached on its Candidate, and the walk stops
 * early once numReturn pairs are held and no cheaper sum remains.
 */
#include "core/primers/PenaltyDesign.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "core/primers/BindingSites.h"
#include "core/primers/ThermoAlignment.h"

namespace basepad::primers {
namespace {

// Strips spaces, tabs and carriage returns from both ends; any other whitespace stays.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Parses the whole trimmed text as one number with std::from_chars. Trailing characters ("12x"),
// an empty text or a leading '+' give nothing, and a floating value must also be finite, so "inf"
// and "nan" are refused.
template <typename T> std::optional<T> readNumber(std::string_view s) {
    s = trim(s);
    T v{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v))
            return std::nullopt;
    return v;
}

// Reads blank-separated A-B items, splitting each at its first dash: "100-300 400-500" gives
// (100,300),(400,500). An item without a dash, a side that does not read (so "-5-10" fails on its
// empty left side), or no item at all gives nothing. Whether A <= B is left to
// designSettingsProblem.
std::optional<std::vector<std::pair<long long, long long>>> readRanges(std::string_view s) {
    std::vector<std::pair<long long, long long>> out;
    while (true) {
        s = trim(s);
        if (s.empty())
            break;
        const auto blank = s.find_first_of(" \t");
        const std::string_view item = s.substr(0, blank);
        const auto dash = item.find('-');
        if (dash == std::string_view::npos)
            return std::nullopt;
        auto a = readNumber<long long>(item.substr(0, dash));
        auto b = readNumber<long long>(item.substr(dash + 1));
        if (!a || !b)
            return std::nullopt;
        out.emplace_back(*a, *b);
        if (blank == std::string_view::npos)
            break;
        // The next pass trims the remaining blanks away, so several blanks between items are
        // accepted.
        s.remove_prefix(blank);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

// Reverses and complements, keeping each letter's case; any other character (an N, say) is only
// moved, not changed.
std::string reverseComplement(std::string_view s) {
    std::string out(s.rbegin(), s.rend());
    for (char &c : out) {
        switch (c) {
        case 'A':
            c = 'T';
            break;
        case 'T':
            c = 'A';
            break;
        case 'C':
            c = 'G';
            break;
        case 'G':
            c = 'C';
            break;
        case 'a':
            c = 't';
            break;
        case 't':
            c = 'a';
            break;
        case 'c':
            c = 'g';
            break;
        case 'g':
            c = 'c';
            break;
        default:
            break;
        }
    }
    return out;
}

// ASCII upper case only, so longestRun treats a and A as the same base.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Length of the longest run of one repeated character, case-sensitive: "AAGGGT" gives 3, and empty
// text gives 0.
int longestRun(std::string_view s) {
    int best = 0, run = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        run = i > 0 && s[i] == s[i - 1] ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

// Whether a candidate's self-structure checks have run and how they ended; Unchecked means they
// have not been computed yet.
enum class Check { Unchecked, Passed, Failed };

struct Candidate {
    DesignedPrimer primer;
    Check structures = Check::Unchecked;
};

// Formats with a fixed number of decimals. A negative zero is turned into zero first, and a small
// negative that rounds to zero (-0.001 at two decimals, printed "-0.00") loses its sign.
std::string fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v == 0 ? 0.0 : v);
    std::string s(buf);
    if (s.find_first_not_of("-0.") == std::string::npos && s.front() == '-')
        s.erase(0, 1); // never "-0.00"
    return s;
}

} // namespace

void DesignCounts::reject(const std::string &reason) {
    // Printed in the order the checks run, whatever order the rejections came in.
    static const std::vector<std::string> order = {"too many Ns",
                                                   "GC content failed",
                                                   "low tm",
                                                   "high tm",
                                                   "long poly-x seq",
                                                   "mispriming",
                                                   "library mispriming",
                                                   "unacceptable product size",
                                                   "tm diff too large",
                                                   "high any compl",
                                                   "high end compl",
                                                   "high hairpin stability",
                                                   "not one product"};
    // A reason's place in the list above. Every reason passed in by the design code is in the
    // list, so this orders all the entries.
    auto rank = [](const std::string &r) { return std::find(order.begin(), order.end(), r) - order.begin(); };
    // Walks past entries that rank earlier, then either bumps the matching entry or inserts the
    // new reason there. This keeps rejected sorted by rank with one entry per listed reason.
    auto it = rejected.begin();
    while (it != rejected.end() && rank(it->first) < rank(reason))
        ++it;
    if (it != rejected.end() && it->first == reason)
        ++it->second;
    else
        rejected.insert(it, {reason, 1});
}

std::string DesignCounts::text() const {
    std::string out = "considered " + std::to_string(considered);
    for (const auto &[reason, n] : rejected)
        out += ", " + reason + " " + std::to_string(n);
    return out + ", ok " + std::to_string(ok);
}

// Lines split on '\n' are trimmed, which also drops a '\r', and lineNo counts every line, blank
// ones included, for the 1-based error message. Each value is written into s as its line is read,
// so a refusal part-way leaves earlier lines applied, and a repeated tag keeps its last value.
std::string readDesignSettings(std::string_view text, DesignSettings &s) {
    std::size_t lineNo = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        if (line.empty() || line == "=")
            continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
            return "line " + std::to_string(lineNo) + " is not TAG=VALUE";
        const std::string tag(trim(line.substr(0, eq)));
        const std::string_view value = line.substr(eq + 1);
        // Built before the value is tried, so the message quotes the value's trimmed text as
        // given.
        const std::string bad = "invalid value for " + tag + ": " + std::string(trim(value));
        auto setInt = [&](int &field) {
            auto v = readNumber<int>(value);
            // A value that does not read leaves the field as it was.
            if (v)
                field = *v;
            return v.has_value();
        };
        auto setReal = [&](double &field) {
            auto v = readNumber<double>(value);
            if (v)
                field = *v;
            return v.has_value();
        };
        bool ok = true;
        if (tag == "PRIMER_MIN_SIZE")
            ok = setInt(s.minSize);
        else if (tag == "PRIMER_OPT_SIZE")
            ok = setInt(s.optSize);
        else if (tag == "PRIMER_MAX_SIZE")
            ok = setInt(s.maxSize);
        else if (tag == "PRIMER_MIN_TM")
            ok = setReal(s.minTm);
        else if (tag == "PRIMER_OPT_TM")
            ok = setReal(s.optTm);
        else if (tag == "PRIMER_MAX_TM")
            ok = setReal(s.maxTm);
        else if (tag == "PRIMER_MIN_GC")
            ok = setReal(s.minGc);
        else if (tag == "PRIMER_MAX_GC")
            ok = setReal(s.maxGc);
        else if (tag == "PRIMER_SALT_MONOVALENT")
            ok = setReal(s.conditions.monovalentMM);
        else if (tag == "PRIMER_SALT_DIVALENT")
            ok = setReal(s.conditions.divalentMM);
        else if (tag == "PRIMER_DNTP_CONC")
            ok = setReal(s.conditions.dntpMM);
        else if (tag == "PRIMER_DNA_CONC")
            ok = setReal(s.conditions.oligoNM);
        else if (tag == "PRIMER_NUM_RETURN")
            ok = setInt(s.numReturn);
        else if (tag == "PRIMER_MAX_POLY_X")
            ok = setInt(s.maxPolyX);
        else if (tag == "PRIMER_PAIR_MAX_DIFF_TM")
            ok = setReal(s.maxTmDifference);
        else if (tag == "PRIMER_MAX_SELF_ANY_TH")
            ok = setReal(s.maxSelfAnyTm);
        else if (tag == "PRIMER_MAX_SELF_END_TH")
            ok = setReal(s.maxSelfEndTm);
        else if (tag == "PRIMER_MAX_HAIRPIN_TH")
            ok = setReal(s.maxHairpinTm);
        else if (tag == "PRIMER_PAIR_MAX_COMPL_ANY_TH")
            ok = setReal(s.maxPairAnyTm);
        else if (tag == "PRIMER_PAIR_MAX_COMPL_END_TH")
            ok = setReal(s.maxPairEndTm);
        else if (tag == "PRIMER_PRODUCT_SIZE_RANGE") {
            // A range value replaces the whole list; readRanges never yields an empty one.
            auto ranges = readRanges(value);
            ok = ranges.has_value();
            if (ok)
                s.productRanges = *ranges;
        } else
            return "unknown tag: " + tag;
        if (!ok)
            return bad;
    }
    // Settings are checked only once every line is applied, so a line may set a minimum above the
    // default optimum as long as a later line raises the optimum.
    return designSettingsProblem(s);
}

std::string designSettingsProblem(const DesignSettings &s) {
    if (s.minSize < kBindingWord || s.maxSize > 36 || s.minSize > s.optSize || s.optSize > s.maxSize)
        return "primer sizes must satisfy 10 <= min <= opt <= max <= 36";
    if (s.minTm > s.optTm || s.optTm > s.maxTm)
        return "melting temperatures must satisfy min <= opt <= max";
    if (s.minGc < 0 || s.maxGc > 100 || s.minGc > s.maxGc)
        return "GC limits must satisfy 0 <= min <= max <= 100";
    for (const auto &[a, b] : s.productRanges)
        if (a < 1 || a > b)
            return "product size ranges must satisfy 1 <= min <= max";
    // equivalentSaltMolar must come out above zero, so some monovalent salt, or divalent ions in
    // excess of the dNTPs, is needed; all three at zero is refused.
    if (s.conditions.monovalentMM < 0 || s.conditions.divalentMM < 0 || s.conditions.dntpMM < 0 ||
        equivalentSaltMolar(s.conditions) <= 0)
        return "the salt concentrations must leave a positive monovalent equivalent";
    // Written as a negation so that a NaN concentration is refused as well.
    if (!(s.conditions.oligoNM > 0))
        return "the oligo concentration must be positive";
    if (s.numReturn < 1 || s.numReturn > 1000)
        return "the number of pairs returned must be 1 to 1000";
    if (s.maxPolyX < 1)
        return "the longest mononucleotide run must be at least 1";
    return {};
}

// Starts are printed 1-based, and a right primer's start is its rightmost top-strand base. The
// penalty takes four decimals and each Tm two.
std::string designedPairLine(int rank, const DesignedPair &p) {
    std::string line = std::to_string(rank) + '\t' + fixed(p.penalty, 4);
    line += '\t' + p.left.sequence + '\t' + std::to_string(p.left.start + 1) + '\t' + fixed(p.left.tm, 2);
    line += '\t' + p.right.sequence + '\t' + std::to_string(p.right.start + 1) + '\t' + fixed(p.right.tm, 2);
    line += '\t' + std::to_string(p.productSize) + '\t' + fixed(p.productTm, 2);
    return line;
}

DesignResult designPrimerPairs(std::string_view text, long long regionStart, long long regionLength,
                               const DesignSettings &s, const WordCounts *library) {
    DesignResult result;
    result.problem = designSettingsProblem(s);
    if (!result.problem.empty())
        return result;
    // The site index covers the whole text, not just the region, so the limit applies to the whole
    // text's length.
    if (s.checkTemplateSites && text.size() > kLongestSiteTemplate) {
        result.problem = "the template is too long for the binding-site check (at most 1,000,000,000 bases)";
        return result;
    }
    const auto textLength = static_cast<long long>(text.size());
    // The region is clamped into the text and a negative length counts as zero: a 500-base text
    // with start 450 and length 100 gives [450, 500).
    regionStart = std::clamp(regionStart, 0LL, textLength);
    const long long regionEnd = std::clamp(regionStart + std::max(regionLength, 0LL), regionStart, textLength);
    // Only the extremes over all ranges are needed here. The smallest bounds where primers may
    // sit, and the largest is passed to countProducts.
    long long minProduct = s.productRanges.front().first, maxProduct = s.productRanges.front().second;
    for (const auto &[a, b] : s.productRanges) {
        minProduct = std::min(minProduct, a);
        maxProduct = std::max(maxProduct, b);
    }
    // Built once over the template and shared by the per-primer site check and the product count.
    std::unique_ptr<TemplateSites> sites;
    if (s.checkTemplateSites)
        sites = std::make_unique<TemplateSites>(text);

    // The checks every candidate gets at once, in order; the structures wait until a pair needs them.
    auto screen = [&](std::string sequence, long long start, DesignCounts &counts) -> std::optional<Candidate> {
        // Each candidate counts as considered once, whichever check drops it, and the checks run
        // in the order DesignCounts lists.
        ++counts.considered;
        int gc = 0;
        for (char c : sequence) {
            const int b = baseCode(c);
            // A single letter outside ACGT is enough to reject the candidate, under the "too many
            // Ns" reason.
            if (b > 3) {
                counts.reject("too many Ns");
                return std::nullopt;
            }
            // Codes 1 and 2 are C and G, so a 20-mer with 9 of them is 45% GC.
            gc += b == 1 || b == 2 ? 1 : 0;
        }
        Candidate cand;
        DesignedPrimer &p = cand.primer;
        const auto length = static_cast<double>(sequence.size());
        p.gcPercent = 100.0 * gc / length;
        if (p.gcPercent < s.minGc || p.gcPercent > s.maxGc) {
            counts.reject("GC content failed");
            return std::nullopt;
        }
        p.tm = oligoMeltingTemperature(sequence, s.conditions);
        if (p.tm < s.minTm) {
            counts.reject("low tm");
            return std::nullopt;
        }
        if (p.tm > s.maxTm) {
            counts.reject("high tm");
            return std::nullopt;
        }
        if (longestRun(upper(sequence)) > s.maxPolyX) {
            counts.reject("long poly-x seq");
            return std::nullopt;
        }
        // A count above one means the template holds another binding site besides the primer's
        // own.
        if (sites && sites->count(sequence) > 1) {
            counts.reject("mispriming");
            return std::nullopt;
        }
        if (library && library->count(sequence) > 0) {
            counts.reject("library mispriming");
            return std::nullopt;
        }
        // The penalty is degrees plus bases away from the optima: Tm 61.2 and 19 bases against 60
        // and 20 give 1.2 + 1 = 2.2.
        p.penalty = std::abs(p.tm - s.optTm) + std::abs(length - s.optSize);
        p.endStability = threePrimeEndStability(sequence);
        p.sequence = std::move(sequence);
        p.start = start;
        return cand;
    };

    std::vector<Candidate> lefts, rights;
    // A left primer may start only where the smallest product still fits before regionEnd, and the
    // primer itself must fit inside the region.
    for (long long start = regionStart; start + minProduct <= regionEnd; ++start)
        for (int size = s.minSize; size <= s.maxSize && start + size <= regionEnd; ++size)
            if (auto c =
                    screen(std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(size))),
                           start, result.left))
                lefts.push_back(std::move(*c));
    // Right primers are walked downward by their 3'-most top-strand base, end. Each is the reverse
    // complement of [end - size + 1, end] and records end as its start, so a product's size is
    // r.start - l.start + 1.
    for (long long end = regionEnd - 1; end - minProduct + 1 >= regionStart; --end)
        for (int size = s.minSize; size <= s.maxSize && end - size + 1 >= regionStart; ++size)
            if (auto c = screen(reverseComplement(text.substr(static_cast<std::size_t>(end - size + 1),
                                                              static_cast<std::size_t>(size))),
                                end, result.right))
                rights.push_back(std::move(*c));
    // ok starts as every screened survivor, and structuresPass takes one back for each that later
    // fails its structures. Candidates the pairing never reaches therefore count as ok without
    // being checked.
    result.left.ok = static_cast<long long>(lefts.size());
    result.right.ok = static_cast<long long>(rights.size());

    // Cheapest first, with ties broken by position so the order does not depend on the sort.
    auto byPenalty = [](const Candidate &a, const Candidate &b) {
        if (a.primer.penalty != b.primer.penalty)
            return a.primer.penalty < b.primer.penalty;
        return a.primer.start < b.primer.start;
    };
    std::sort(lefts.begin(), lefts.end(), byPenalty);
    std::sort(rights.begin(), rights.end(), byPenalty);

    // Computes a primer's self-dimer and hairpin Tms at most once, caching the outcome in
    // structures. The Tms are kept in the primer, so a kept pair carries them. The first limit
    // exceeded names the rejection, which is counted against that primer's side.
    auto structuresPass = [&](Candidate &c, DesignCounts &counts) {
        if (c.structures != Check::Unchecked)
            return c.structures == Check::Passed;
        DesignedPrimer &p = c.primer;
        const DimerStructures self = dimerStructures(p.sequence, p.sequence, s.conditions);
        p.selfAnyTm = self.any.limitTm();
        p.selfEndTm = self.end.limitTm();
        p.hairpinTm = hairpinStructure(p.sequence, s.conditions).limitTm();
        std::string reason;
        if (p.selfAnyTm > s.maxSelfAnyTm)
            reason = "high any compl";
        else if (p.selfEndTm > s.maxSelfEndTm)
            reason = "high end compl";
        else if (p.hairpinTm > s.maxHairpinTm)
            reason = "high hairpin stability";
        c.structures = reason.empty() ? Check::Passed : Check::Failed;
        if (!reason.empty()) {
            counts.reject(reason);
            --counts.ok;
        }
        return reason.empty();
    };
    // Inclusive at both ends; matching any one range is enough.
    auto inRange = [&s](long long size) {
        for (const auto &[a, b] : s.productRanges)
            if (size >= a && size <= b)
                return true;
        return false;
    };
    // Kept best first; ties keep the smaller product, then the left primer further 3'.
    auto pairBefore = [](const DesignedPair &a, const DesignedPair &b) {
        if (a.penalty != b.penalty)
            return a.penalty < b.penalty;
        if (a.productSize != b.productSize)
            return a.productSize < b.productSize;
        return a.left.start > b.left.start;
    };
    // best stays sorted by pairBefore and never grows longer than wanted.
    const auto wanted = static_cast<std::size_t>(s.numReturn);
    auto &best = result.pairs;
    auto full = [&] { return best.size() >= wanted; };
    DesignCounts &pc = result.pair;
    for (Candidate &l : lefts) {
        // Lefts ascend in penalty, so once the list is full and this left with the cheapest right
        // already costs more than the worst kept pair, no later left can enter. An equal sum is
        // still tried, because a tie can win on product size or position.
        if (rights.empty() || (full() && l.primer.penalty + rights.front().primer.penalty > best.back().penalty))
            break;
        for (Candidate &r : rights) {
            const double penalty = l.primer.penalty + r.primer.penalty;
            // Rights ascend too, so the first right over the cost ends this left's row.
            if (full() && penalty > best.back().penalty)
                break;
            if (l.structures == Check::Failed)
                break;
            // A right that failed its structures with an earlier left is skipped without counting
            // the pair again.
            if (r.structures == Check::Failed)
                continue;
            // A right ending at 299 with a left starting at 100 gives 200. A right lying left of
            // the left gives a size below 1, which no range accepts.
            const long long size = r.primer.start - l.primer.start + 1;
            ++pc.considered;
            if (!inRange(size)) {
                pc.reject("unacceptable product size");
                continue;
            }
            if (std::abs(l.primer.tm - r.primer.tm) > s.maxTmDifference) {
                pc.reject("tm diff too large");
                continue;
            }
            // The structure checks come after the cheap pair checks, so only primers that reach a
            // possible pair pay for them. A left that fails can pair with nothing, so its row
            // ends.
            if (!structuresPass(l, result.left))
                break;
            if (!structuresPass(r, result.right))
                continue;
            DesignedPair pair;
            const DimerStructures lr = dimerStructures(l.primer.sequence, r.primer.sequence, s.conditions);
            pair.pairAnyTm = lr.any.limitTm();
            // The end-complementarity Tm is computed in both argument orders and the higher is
            // kept; the any Tm uses one order only.
            pair.pairEndTm = std::max(
                lr.end.limitTm(), dimerStructures(r.primer.sequence, l.primer.sequence, s.conditions).end.limitTm());
            if (pair.pairAnyTm > s.maxPairAnyTm) {
                pc.reject("high any compl");
                continue;
            }
            if (pair.pairEndTm > s.maxPairEndTm) {
                pc.reject("high end compl");
                continue;
            }
            // Exactly one product within maxProduct must form on the template; none or several
            // both reject the pair.
            if (sites && countProducts(*sites, l.primer.sequence, r.primer.sequence, maxProduct) != 1) {
                pc.reject("not one product");
                continue;
            }
            ++pc.ok;
            pair.left = l.primer;
            pair.right = r.primer;
            pair.penalty = penalty;
            pair.productSize = size;
            // The product's Tm is computed on the top strand from the left primer's 5' end, size
            // bases long.
            pair.productTm = longDuplexMeltingTemperature(
                text.substr(static_cast<std::size_t>(l.primer.start), static_cast<std::size_t>(size)), s.conditions);
            // upper_bound places the pair after any it ties with, and once the list overflows the
            // worst pair is dropped.
            best.insert(std::upper_bound(best.begin(), best.end(), pair, pairBefore), std::move(pair));
            if (best.size() > wanted)
                best.pop_back();
        }
    }
    return result;
}

} // namespace basepad::primers
