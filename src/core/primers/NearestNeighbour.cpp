/*
 * Estimates duplex melting temperatures and 3' end stability from nearest-neighbour stacking
 * tables. oligoMeltingTemperature sums stacking enthalpy and entropy over adjacent pairs, then
 * adds terminal initiation, a salt correction and, for self-complementary oligos, a symmetry term.
 * Oligos over 36 bases go to a GC-content formula instead. Both formulas take their salt term from
 * equivalentSaltMolar, and baseCode gives the 0 to 3 index every table uses.
 */
#include "core/primers/NearestNeighbour.h"

#include <cmath>
#include <limits>

namespace basepad::primers {
namespace {

constexpr double kGasConstant = 1.987; // cal/(mol K)
constexpr double kZeroCelsius = 273.15;
constexpr std::size_t kLongestNearestNeighbourOligo = 36;

// SantaLucia (1998) unified parameters, indexed [5' base][3' base] of the top strand (A C G T).
constexpr double kStackH[4][4] = {
    {-7.9, -8.4, -7.8, -7.2},
    {-8.5, -8.0, -10.6, -7.8},
    {-8.2, -9.8, -8.0, -8.4},
    {-7.2, -8.2, -8.5, -7.9},
};
constexpr double kStackS[4][4] = {
    {-22.2, -22.4, -21.0, -20.4},
    {-22.7, -19.9, -27.2, -21.0},
    {-22.2, -24.4, -19.9, -22.4},
    {-21.3, -22.2, -22.7, -22.2},
};
constexpr double kStackG[4][4] = {
    {-1.00, -1.44, -1.28, -0.88},
    {-1.45, -1.84, -2.17, -1.28},
    {-1.30, -2.24, -1.84, -1.44},
    {-0.58, -1.30, -1.45, -1.00},
};
// Initiation by terminal pair; the symmetry term of a self-complementary duplex.
constexpr double kInitGcH = 0.1, kInitGcS = -2.8, kInitGcG = 0.98;
constexpr double kInitAtH = 2.3, kInitAtS = 4.1, kInitAtG = 1.03;
constexpr double kSymmetryS = -1.4;

bool isStrong(int b) { return b == 1 || b == 2; }

} // namespace

int baseCode(char c) {
    switch (c) {
    case 'A':
    case 'a':
        return 0;
    case 'C':
    case 'c':
        return 1;
    case 'G':
    case 'g':
        return 2;
    case 'T':
    case 't':
        return 3;
    default:
        // Any other letter, including N or a gap, maps to 4; callers treat a code above 3 as not a
        // base.
        return 4;
    }
}

double stackEnthalpy(int x, int y) { return kStackH[x][y]; }
double stackEntropy(int x, int y) { return kStackS[x][y]; }
double stackFreeEnergy(int x, int y) { return kStackG[x][y]; }

double equivalentSaltMolar(const DuplexConditions &c) {
    // Only divalent ions in excess of dNTP count, at 120 times the square root of the excess,
    // added to the monovalent concentration. Example: 50 mM monovalent, 1.5 mM divalent and 0.2 mM
    // dNTP give 50 + 120 * sqrt(1.3), about 186.8 mM, returned as 0.1868 M.
    double mm = c.monovalentMM;
    if (c.divalentMM > c.dntpMM)
        mm += 120.0 * std::sqrt(c.divalentMM - c.dntpMM);
    return mm / 1000.0;
}

// Entropy correction per nearest-neighbour step in cal/(mol K); at 0.05 M it is 0.368 * ln 0.05,
// about -1.10.
double saltEntropyPerStep(const DuplexConditions &c) { return 0.368 * std::log(equivalentSaltMolar(c)); }

double longDuplexMeltingTemperature(std::string_view seq, const DuplexConditions &c) {
    if (seq.empty())
        return std::numeric_limits<double>::quiet_NaN();
    // Only C and G count as strong, yet every letter counts towards n.
    std::size_t gc = 0;
    for (char ch : seq)
        gc += isStrong(baseCode(ch)) ? 1 : 0;
    const double n = static_cast<double>(seq.size());
    return 81.5 + 16.6 * std::log10(equivalentSaltMolar(c)) + 41.0 * static_cast<double>(gc) / n - 600.0 / n;
}

double oligoMeltingTemperature(std::string_view oligo, const DuplexConditions &c) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (oligo.size() < 2)
        return nan;
    if (oligo.size() > kLongestNearestNeighbourOligo)
        return longDuplexMeltingTemperature(oligo, c);
    double h = 0, s = 0;
    bool selfComplementary = true;
    for (std::size_t i = 0; i < oligo.size(); ++i) {
        const int b = baseCode(oligo[i]);
        if (b > 3)
            return nan;
        // Base i must be the complement of base n - 1 - i; in A C G T order the complement of code
        // b is 3 - b.
        if (3 - baseCode(oligo[oligo.size() - 1 - i]) != b)
            selfComplementary = false;
        if (i > 0) {
            const int a = baseCode(oligo[i - 1]);
            h += kStackH[a][b];
            s += kStackS[a][b];
        }
    }
    for (char end : {oligo.front(), oligo.back()}) {
        const bool gc = isStrong(baseCode(end));
        h += gc ? kInitGcH : kInitAtH;
        s += gc ? kInitGcS : kInitAtS;
    }
    // One salt correction for each of the n - 1 stacks.
    s += saltEntropyPerStep(c) * static_cast<double>(oligo.size() - 1);
    // oligoNM is converted from nM to M. A duplex of two different strands uses a quarter of the
    // strand concentration, a self-complementary one all of it.
    double strands = c.oligoNM * 1e-9 / 4.0;
    if (selfComplementary) {
        s += kSymmetryS;
        strands = c.oligoNM * 1e-9;
    }
    // The enthalpy sum is in kcal/mol and is scaled by 1000 to match the entropy in cal/(mol K);
    // the result in kelvin is then shifted to Celsius.
    return h * 1000.0 / (s + kGasConstant * std::log(strands)) - kZeroCelsius;
}

double threePrimeEndStability(std::string_view oligo) {
    // Uses the last five bases, or the whole oligo if it is shorter: four stacks plus initiation
    // for both ends of that piece.
    const std::string_view end = oligo.size() > 5 ? oligo.substr(oligo.size() - 5) : oligo;
    if (end.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    double g = 0;
    for (std::size_t i = 0; i < end.size(); ++i) {
        const int b = baseCode(end[i]);
        if (b > 3)
            return std::numeric_limits<double>::quiet_NaN();
        if (i > 0)
            g += kStackG[baseCode(end[i - 1])][b];
    }
    for (char ch : {end.front(), end.back()})
        g += isStrong(baseCode(ch)) ? kInitGcG : kInitAtG;
    // Negated, so a more stable 3' end gives a larger number.
    return -g;
}

} // namespace basepad::primers
