/*
 * Scores one primer for the evaluation window. Stack thermodynamics, two melting temperatures and
 * 3' stability come from the Thermodynamics helpers. The dimer and hairpin sizes are the longest
 * runs of pairing positions that pairRun finds between the primer and its reversal.
 */
#include "core/primers/PrimerEvaluation.h"

#include <algorithm>
#include <string>

#include "core/primers/Thermodynamics.h"

namespace basepad::primers {
namespace {

// The run of two equally long strings: positions 1 .. len-1; the last one is not examined.
int pairRun(std::string_view x, std::string_view y) {
    // Counts consecutive positions where basesPair holds, resetting to zero at a mismatch, and
    // keeps the longest run.
    int best = 0, run = 0;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        run = basesPair(x[i], y[i]) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

int dimerSize(std::string_view p) {
    // r is the primer reversed but not complemented; whether two letters pair is left to
    // basesPair.
    const std::string r(p.rbegin(), p.rend());
    const std::string_view rv = r;
    const std::size_t n = p.size();
    int best = 0;
    // Each overlap length k, from 2 to the whole primer, lines up the start of one strand with the
    // end of the other, both ways round. A primer shorter than 2 scores 0.
    for (std::size_t k = 2; k <= n; ++k) {
        best = std::max(best, pairRun(rv.substr(0, k), p.substr(n - k, k)));
        best = std::max(best, pairRun(p.substr(0, k), rv.substr(n - k, k)));
    }
    return best;
}

int hairpinSize(std::string_view p) {
    const std::string r(p.rbegin(), p.rend());
    const std::string_view rv = r;
    const long long n = static_cast<long long>(p.size());
    int best = 0;
    // second string starting at 1-based position `from`, skipped when that lies before 1
    auto compare = [&](std::string_view first, std::string_view other, long long w, long long from) {
        if (from < 1)
            return;
        best = std::max(best, pairRun(first.substr(0, static_cast<std::size_t>(w)),
                                      other.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(w))));
    };
    // For each stem width w up to half the length, the second window begins at 1-based n - 2w - 1
    // or n - 2w: for n = 20 and w = 5 that is 9 or 10. In short primers, windows whose position
    // falls below 1 are skipped.
    for (long long w = 2; w <= n / 2; ++w) {
        compare(rv, p, w, n - 2 * w - 1);
        compare(rv, p, w, n - 2 * w);
        compare(p, rv, w, n - 2 * w - 1);
        compare(p, rv, w, n - 2 * w);
    }
    return best;
}

std::optional<PrimerEvaluation> evaluatePrimer(std::string_view p) {
    if (p.size() < 5 || p.size() > 100)
        return std::nullopt;
    PrimerEvaluation e;
    const DuplexThermo t = duplexThermodynamics(p);
    e.dG37 = t.dG37;
    e.dH = t.dH;
    e.dS = t.dS;
    e.tmPcr = fixedPcrMeltingTemperature(t.dH, t.dS);
    e.tmProbe = probeMeltingTemperature(t.dH, t.dS);
    e.endStability = threePrimeStability(p);
    // labels shows this as High when the stability is below the limit and as Medium otherwise.
    e.highEnd = e.endStability < kHighStabilityLimit;
    e.dimer = dimerSize(p);
    e.hairpin = hairpinSize(p);
    const auto gc = std::count_if(p.begin(), p.end(), [](char c) { return c == 'G' || c == 'C' || c == 'g' || c == 'c'; });
    e.length = static_cast<int>(p.size());
    // An integer percent, truncated: 7 G or C in 19 bases gives 36. The length is at least 5 here,
    // so there is no division by zero.
    e.gc = static_cast<int>(100 * gc / e.length);
    return e;
}

std::array<std::pair<std::string, std::string>, 10> PrimerEvaluation::labels() const {
    return {{{"dG37", formatGeneral(dG37)},
             {"dH", formatGeneral(dH)},
             {"dS", formatGeneral(dS)},
             {"tm_pcr", std::to_string(tmPcr)},
             {"tm_probe", std::to_string(tmProbe)},
             {"end_stability", highEnd ? "High" : "Medium"},
             {"dimer", std::to_string(dimer)},
             {"hairpin", std::to_string(hairpin)},
             {"gc", std::to_string(gc)},
             {"length", std::to_string(length)}}};
}

} // namespace basepad::primers
