#include "core/primers/ThermoAlignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace basepad::primers {
namespace {

constexpr double kGasConstant = 1.9872; // cal/(mol K)
constexpr double kZeroCelsius = 273.15;
constexpr double kBodyKelvin = 310.15;
constexpr int kMaxLoop = 30;

// Duplex initiation and the terminal A-T penalty (SantaLucia & Hicks 2004).
constexpr double kInitH = 0.2, kInitS = -5.7;
constexpr double kTerminalAtH = 2.2, kTerminalAtS = 6.9;

// Loop initiation dG37 (kcal/mol) by loop length 1..30 (SantaLucia & Hicks 2004, lengths between the
// published ones grown by the logarithmic rule). Loops are taken as purely entropic.
struct LoopTables {
    double internal[31];
    double bulge[31];
    double hairpin[31];
};

LoopTables makeLoopTables() {
    struct Point {
        int n;
        double internal, bulge, hairpin;
    };
    // Internal loops of 1 and 2 are the single mismatches (see below); hairpins start at 3.
    static constexpr Point points[] = {
        {1, 0, 4.0, 0},      {2, 0, 2.9, 0},      {3, 3.2, 3.1, 3.5},  {4, 3.6, 3.2, 3.5},  {5, 4.0, 3.3, 3.3},
        {6, 4.4, 3.5, 4.0},  {7, 4.6, 3.7, 4.2},  {8, 4.8, 3.9, 4.3},  {9, 4.9, 4.1, 4.5},  {10, 4.9, 4.3, 4.6},
        {12, 5.2, 4.5, 5.0}, {14, 5.4, 4.8, 5.1}, {16, 5.6, 5.0, 5.3}, {18, 5.8, 5.2, 5.5}, {20, 5.9, 5.3, 5.7},
        {25, 6.3, 5.6, 6.1}, {30, 6.6, 5.9, 6.3},
    };
    LoopTables t{};
    const double rt = 2.44 * kGasConstant * kBodyKelvin / 1000.0;
    std::size_t k = 0;
    for (int n = 1; n <= kMaxLoop; ++n) {
        while (k + 1 < std::size(points) && points[k + 1].n <= n)
            ++k;
        const Point &p = points[k];
        const double grow = p.n == n ? 0.0 : rt * std::log(static_cast<double>(n) / p.n);
        t.internal[n] = p.internal + grow;
        t.bulge[n] = p.bulge + grow;
        t.hairpin[n] = p.hairpin + grow;
    }
    return t;
}

const LoopTables &loops() {
    static const LoopTables t = makeLoopTables();
    return t;
}

// The free ends and single mismatches are taken as averages by the closing pair's kind (G-C or A-T),
// not per sequence; dH kcal/mol, dS cal/(mol K).
struct Term {
    double h, s;
};
constexpr Term kDangle3[2] = {{-3.0, -7.7}, {-5.0, -12.9}}; // [closing pair is G-C]
constexpr Term kDangle5[2] = {{-0.5, -1.0}, {-2.0, -5.5}};
constexpr Term kTerminalMismatch[2] = {{-6.0, -17.0}, {-8.0, -21.5}};
// A hairpin's mismatches (inside its loop and at its free ends) are weaker than a duplex end's.
constexpr Term kHairpinMismatch[2] = {{-3.5, -9.5}, {-4.5, -11.5}};
constexpr Term kHairpinEndMismatch[2] = {{-3.5, -10.0}, {-4.5, -12.5}};
constexpr Term kMismatchGT = {-6.0, -18.5}; // the two stacks around one G-T mismatch
constexpr Term kMismatchOther = {-4.0, -14.0};

bool pairs(int x, int y) { return x < 4 && y < 4 && x + y == 3; }
bool strongPair(int x) { return x == 1 || x == 2; }

struct Energy {
    double h = 0, s = 0;
    bool valid = false;
};

Energy operator+(Energy e, Term t) {
    e.h += t.h;
    e.s += t.s;
    return e;
}

Term entropic(double dG37) { return {0.0, -dG37 * 1000.0 / kBodyKelvin}; }

Term atPenalty(int base) { return strongPair(base) ? Term{0, 0} : Term{kTerminalAtH, kTerminalAtS}; }

// The loop between the pairs (p, q) and (i, j) of a duplex read along the top strand; x and y are the
// unpaired bases on the top and bottom strands; top[p] and top[i] are the paired top-strand bases.
Term loopTerm(int topP, int topI, int x, int y, bool gtMismatch, double saltStep) {
    Term t{0, saltStep};
    auto add = [&t](Term u) {
        t.h += u.h;
        t.s += u.s;
    };
    if (x == 0 || y == 0) {
        const int k = x + y;
        add(entropic(loops().bulge[k]));
        if (k == 1)
            add({stackEnthalpy(topP, topI), stackEntropy(topP, topI)});
        else {
            add(atPenalty(topP));
            add(atPenalty(topI));
        }
    } else if (x == 1 && y == 1) {
        add(gtMismatch ? kMismatchGT : kMismatchOther);
    } else {
        add(entropic(loops().internal[x + y] + 0.3 * std::abs(x - y)));
        add(atPenalty(topP));
        add(atPenalty(topI));
    }
    return t;
}

bool isGT(int x, int y) { return (x == 2 && y == 3) || (x == 3 && y == 2); }

// Which of two candidates for a cell to keep: the lower free energy at the temperature being tried.
// The structure with the highest melting temperature is found by trying, in turn, the melting
// temperature of the last best structure (the free energy is additive, the temperature is not).
struct Ranker {
    double initH, initS, rc;
    double kelvin;
    double tmOf(const Energy &e) const {
        const double h = e.h + initH;
        const double s = e.s + initS + rc;
        return h < 0 && s < 0 ? 1000.0 * h / s : -std::numeric_limits<double>::infinity();
    }
    bool better(const Energy &a, const Energy &b) const {
        if (!b.valid)
            return a.valid;
        if (!a.valid)
            return false;
        return a.h - kelvin * a.s / 1000.0 < b.h - kelvin * b.s / 1000.0;
    }
};

// Repeats run (the best structure at a temperature) at the melting temperature of its last answer
// until that stops rising: the answer is then the structure of highest melting temperature.
template <typename Run> Energy highestMelting(Ranker rank, Run run) {
    rank.kelvin = kZeroCelsius;
    Energy best = run(rank);
    for (int round = 0; round < 20 && best.valid; ++round) {
        const double tm = rank.tmOf(best);
        if (!(tm > rank.kelvin + 1e-6))
            break;
        rank.kelvin = tm;
        best = run(rank);
    }
    return best;
}

SecondaryStructure finish(const Energy &e, const Ranker &r) {
    SecondaryStructure out;
    if (!e.valid)
        return out;
    out.dH = e.h + r.initH;
    out.dS = e.s + r.initS;
    const double tm = r.tmOf(e);
    if (std::isinf(tm))
        return out;
    out.found = true;
    out.dG = out.dH - kBodyKelvin * out.dS / 1000.0;
    out.tm = tm - kZeroCelsius;
    return out;
}

std::vector<int> codes(std::string_view s) {
    std::vector<int> c(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        c[i] = baseCode(s[i]);
    return c;
}

} // namespace

DimerStructures dimerStructures(std::string_view first, std::string_view second, const DuplexConditions &c) {
    const std::vector<int> a = codes(first);
    std::vector<int> b = codes(second);
    std::reverse(b.begin(), b.end()); // b runs 3' to 5', beside a
    const int n1 = static_cast<int>(a.size()), n2 = static_cast<int>(b.size());
    DimerStructures out;
    if (n1 == 0 || n2 == 0)
        return out;
    const double saltStep = saltEntropyPerStep(c);
    const Ranker start{kInitH, kInitS, kGasConstant * std::log(c.oligoNM * 1e-9 / 4.0), kZeroCelsius};
    std::vector<Energy> cell(static_cast<std::size_t>(n1 * n2));
    auto at = [&cell, n2](int i, int j) -> Energy & { return cell[static_cast<std::size_t>(i * n2 + j)]; };

    auto run = [&](const Ranker &rank, bool endOnly) {
        Energy best;
        for (int i = 0; i < n1; ++i) {
            for (int j = 0; j < n2; ++j) {
                if (!pairs(a[i], b[j]))
                    continue;
                const bool strong = strongPair(a[i]);
                // Opening the duplex here: the free bases on its left (not where they pair: that is a stack).
                Energy e{0, 0, !(i > 0 && j > 0 && pairs(a[i - 1], b[j - 1]))};
                if (i > 0 && j > 0)
                    e = e + kTerminalMismatch[strong];
                else if (i > 0)
                    e = e + kDangle5[strong];
                else if (j > 0)
                    e = e + kDangle3[strong];
                e = e + atPenalty(a[i]);
                if (i > 0 && j > 0 && at(i - 1, j - 1).valid) {
                    Energy s =
                        at(i - 1, j - 1) + Term{stackEnthalpy(a[i - 1], a[i]), stackEntropy(a[i - 1], a[i]) + saltStep};
                    if (rank.better(s, e))
                        e = s;
                }
                for (int p = i - 1; p >= 0 && i - p - 1 <= kMaxLoop; --p) {
                    const int x = i - p - 1;
                    for (int q = j - 1; q >= 0 && x + (j - q - 1) <= kMaxLoop; --q) {
                        const int y = j - q - 1;
                        if (x + y == 0 || !at(p, q).valid)
                            continue;
                        const bool gt = x == 1 && y == 1 && isGT(a[p + 1], b[q + 1]);
                        Energy l = at(p, q) + loopTerm(a[p], a[i], x, y, gt, saltStep);
                        if (rank.better(l, e))
                            e = l;
                    }
                }
                at(i, j) = e;
                // Closing the duplex here: the free bases on its right.
                Energy closed = e;
                if (i + 1 < n1 && j + 1 < n2)
                    closed = closed + kTerminalMismatch[strong];
                else if (i + 1 < n1)
                    closed = closed + kDangle3[strong];
                else if (j + 1 < n2)
                    closed = closed + kDangle5[strong];
                closed = closed + atPenalty(a[i]);
                const bool extends = i + 1 < n1 && j + 1 < n2 && pairs(a[i + 1], b[j + 1]);
                if (!extends && (!endOnly || i + 1 == n1) && rank.better(closed, best))
                    best = closed;
            }
        }
        return best;
    };
    out.any = finish(highestMelting(start, [&](const Ranker &r) { return run(r, false); }), start);
    out.end = finish(highestMelting(start, [&](const Ranker &r) { return run(r, true); }), start);
    return out;
}

SecondaryStructure hairpinStructure(std::string_view oligo, const DuplexConditions &c) {
    const std::vector<int> s = codes(oligo);
    const int n = static_cast<int>(s.size());
    const double saltStep = saltEntropyPerStep(c);
    const Ranker start{0, 0, 0, kZeroCelsius};
    std::vector<Energy> cell(static_cast<std::size_t>(n * n));
    auto at = [&cell, n](int i, int j) -> Energy & { return cell[static_cast<std::size_t>(i * n + j)]; };
    constexpr int kMinHairpinLoop = 3;

    auto run = [&](const Ranker &rank) {
        std::fill(cell.begin(), cell.end(), Energy{});
        Energy best;
        for (int span = kMinHairpinLoop + 1; span < n; ++span) {
            for (int i = 0; i + span < n; ++i) {
                const int j = i + span;
                if (!pairs(s[i], s[j]))
                    continue;
                const bool strong = strongPair(s[i]);
                const int k = j - i - 1;
                Energy e{0, 0, false};
                if (k <= kMaxLoop) {
                    // The stack next to the loop takes no salt term: a hairpin of n pairs has n - 2 of them.
                    e = Energy{0, 0, true} + entropic(loops().hairpin[k]) + Term{0, -saltStep};
                    e = k == kMinHairpinLoop ? e + atPenalty(s[i]) : e + kHairpinMismatch[strong];
                }
                if (at(i + 1, j - 1).valid) {
                    Energy st =
                        at(i + 1, j - 1) + Term{stackEnthalpy(s[i], s[i + 1]), stackEntropy(s[i], s[i + 1]) + saltStep};
                    if (rank.better(st, e))
                        e = st;
                }
                for (int p = i + 1; p < j && p - i - 1 <= kMaxLoop; ++p) {
                    const int x = p - i - 1;
                    for (int q = j - 1; q > p + kMinHairpinLoop && x + (j - q - 1) <= kMaxLoop; --q) {
                        const int y = j - q - 1;
                        if (x + y == 0 || !at(p, q).valid)
                            continue;
                        const bool gt = x == 1 && y == 1 && isGT(s[i + 1], s[j - 1]);
                        Energy l = at(p, q) + loopTerm(s[i], s[p], x, y, gt, saltStep);
                        if (rank.better(l, e))
                            e = l;
                    }
                }
                at(i, j) = e;
                if (!e.valid)
                    continue;
                Energy closed = e;
                if (i > 0 && j + 1 < n)
                    closed = closed + kHairpinEndMismatch[strong];
                else if (i > 0)
                    closed = closed + kDangle5[strong];
                else if (j + 1 < n)
                    closed = closed + kDangle3[strong];
                closed = closed + atPenalty(s[i]);
                const bool extends = i > 0 && j + 1 < n && pairs(s[i - 1], s[j + 1]);
                if (!extends && rank.better(closed, best))
                    best = closed;
            }
        }
        return best;
    };
    return finish(highestMelting(start, run), start);
}

} // namespace basepad::primers
