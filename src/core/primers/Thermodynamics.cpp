/*
 * Computes nearest-neighbour free energy, enthalpy and entropy of an oligo against its perfect
 * complement, and turns them into melting temperatures, either under a given Tris, salt and primer
 * concentration or under two fixed sets of conditions. The table holds positive magnitudes that
 * duplexThermodynamics sums and then negates, adding the initiation terms. truncateToInt turns
 * each temperature into an int without an undefined cast.
 */
#include "core/primers/Thermodynamics.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace basepad::primers {
namespace {

struct NearestNeighbour {
    double g, h, s;
};

// Magnitudes per dinucleotide class; the signs are applied once the sums are done.
constexpr NearestNeighbour kAA{1.02, 8.4, 23.6};
constexpr NearestNeighbour kAT{0.73, 6.5, 18.8};
constexpr NearestNeighbour kTA{0.60, 6.3, 18.5};
constexpr NearestNeighbour kCA{1.38, 7.4, 19.3};
constexpr NearestNeighbour kCT{1.16, 6.1, 16.1};
constexpr NearestNeighbour kGA{1.46, 7.7, 20.3};
constexpr NearestNeighbour kGT{1.43, 8.6, 23.0};
constexpr NearestNeighbour kGG{1.77, 6.7, 15.6};
constexpr NearestNeighbour kCG{2.09, 10.1, 25.5};
constexpr NearestNeighbour kGC{2.28, 11.1, 28.4};

// Initiation terms, counted once per oligo: the free energy enters with a positive sign and the
// entropy with a negative one.
constexpr double kInitG = 2.22;
constexpr double kInitS = 7.3;

// Any other letter, N included, gives -1, and every pair that touches it is skipped.
int baseIndex(char c) {
    switch (c) {
    case 'A': case 'a': return 0;
    case 'C': case 'c': return 1;
    case 'G': case 'g': return 2;
    case 'T': case 't': return 3;
    default: return -1;
    }
}

bool isUpperBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

// Rows: first base A C G T; columns: second base A C G T.
const NearestNeighbour *const kTable[4][4] = {
    {&kAA, &kGT, &kCT, &kAT}, // AA AC AG AT
    {&kCA, &kGG, &kCG, &kCT}, // CA CC CG CT
    {&kGA, &kGC, &kGG, &kGT}, // GA GC GG GT
    {&kTA, &kGA, &kCA, &kAA}, // TA TC TG TT
};

} // namespace

DuplexThermo duplexThermodynamics(std::string_view x) {
    double g = 0, h = 0, s = 0;
    for (std::size_t i = 0; i + 1 < x.size(); ++i) {
        const int a = baseIndex(x[i]), b = baseIndex(x[i + 1]);
        if (a < 0 || b < 0 || isUpperBase(x[i]) != isUpperBase(x[i + 1]))
            continue;
        const NearestNeighbour &nn = *kTable[a][b];
        g += nn.g;
        h += nn.h;
        s += nn.s;
    }
    // For "AC" the pair reads kGT, so dG37 = 2.22 - 1.43 = 0.79, dH = -8.6 and dS = -(23.0 + 7.3)
    // = -30.3; an oligo with no counted pair still gets the initiation terms.
    return {kInitG - g, -h, -(s + kInitS)};
}

double pcrMeltingTemperatureExact(std::string_view x, int trisMM, int saltMM, int primerNM) {
    const DuplexThermo t = duplexThermodynamics(x);
    // The salt correction weights Tris by 0.67, turns millimolar into molar and already carries
    // the Kelvin-to-Celsius shift.
    const double saltTerm = 16.6 * std::log10((trisMM * 0.67 + saltMM) * 0.001) - 273.15;
    // R ln(C/4) with the primer concentration in molar; the factor 1000 below turns dH from kcal
    // into cal to match dS.
    const double concTerm = 1.987 * std::log(primerNM * 1e-9 * 0.25);
    return (t.dH * 1000) / (t.dS + concTerm) + saltTerm;
}

int pcrMeltingTemperature(std::string_view x, int trisMM, int saltMM, int primerNM) {
    return truncateToInt(pcrMeltingTemperatureExact(x, trisMM, saltMM, primerNM));
}

std::string bufferProblem(int trisMM, int saltMM, int primerNM) {
    if (trisMM * 0.67 + saltMM <= 0)
        return "The melting temperature is undefined: Tris-HCl (mM) x 0.67 + K(Na)Cl (mM) must be above 0";
    if (primerNM <= 0)
        return "The melting temperature is undefined: the primer concentration (nM) must be above 0";
    // With a positive primer concentration the denominator stays below -7.3: never zero.
    return {};
}

double threePrimeStability(std::string_view x) {
    return duplexThermodynamics(x.size() > 5 ? x.substr(x.size() - 5) : x).dG37;
}

// Both fixed-condition formulas fold the buffer terms into constants, so only the duplex figures
// vary; dH is scaled from kcal to cal as above.
int fixedPcrMeltingTemperature(double dH, double dS) { return truncateToInt((dH * 1000) / (dS - 32.96) - 293.03); }

int probeMeltingTemperature(double dH, double dS) { return truncateToInt((dH * 1000) / (dS - 48.5) - 280.75); }

int truncateToInt(double v) {
    // NaN, which an undefined buffer can yield, becomes 0, as casting it to int would be undefined
    // behaviour.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v); // truncates toward zero
}

std::string formatGeneral(double v) {
    // Zero, negative zero included since it compares equal to 0, prints as "0"; NaN and the
    // infinities get fixed spellings.
    if (v == 0 || std::isnan(v) || std::isinf(v))
        return std::isnan(v) ? "NAN" : std::isinf(v) ? (v > 0 ? "INF" : "-INF") : "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", v);
    std::string s = buf;
    // The exponent is written without "+" and without leading zeros: 1E-5, 1E20.
    if (auto e = s.find('E'); e != std::string::npos) {
        std::string mant = s.substr(0, e), exp = s.substr(e + 1);
        // The sign is read before it is stripped, so 1E-05 keeps its minus while 1E+20 loses its
        // plus.
        const bool negative = !exp.empty() && exp[0] == '-';
        if (!exp.empty() && (exp[0] == '+' || exp[0] == '-'))
            exp.erase(0, 1);
        exp.erase(0, exp.find_first_not_of('0'));
        s = mant + (negative ? "E-" : "E") + exp;
    }
    if (s == "-0")
        return "0";
    return s;
}

// Case must agree as well as the bases: 'A' with 't' does not pair, matching the mixed-case rule
// of duplexThermodynamics.
bool basesPair(char a, char b) {
    switch (a) {
    case 'A': return b == 'T';
    case 'T': return b == 'A';
    case 'C': return b == 'G';
    case 'G': return b == 'C';
    case 'a': return b == 't';
    case 't': return b == 'a';
    case 'c': return b == 'g';
    case 'g': return b == 'c';
    default: return false;
    }
}

} // namespace basepad::primers
