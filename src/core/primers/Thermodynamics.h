#pragma once
#include <string>
#include <string_view>

namespace basepad::primers {

/// Nearest-neighbour figures of an oligonucleotide paired with its perfect complement.
struct DuplexThermo {
    double dG37 = 0; ///< kcal/mol
    double dH = 0;   ///< kcal/mol
    double dS = 0;   ///< cal/(mol K), "eu"
};

/// Sums the nearest-neighbour table over the adjacent pairs of x. A pair counts only when both
/// letters are upper case or both lower case; mixed case, N or anything else adds nothing.
DuplexThermo duplexThermodynamics(std::string_view x);

/// The PCR melting temperature under the buffer, before truncation. Undefined (NaN or infinite)
/// when tris * 0.67 + salt <= 0 or primerNM <= 0; callers refuse such buffers first.
double pcrMeltingTemperatureExact(std::string_view x, int trisMM, int saltMM, int primerNM);

/// The PCR melting temperature truncated toward zero. Requires a defined buffer (see above).
int pcrMeltingTemperature(std::string_view x, int trisMM, int saltMM, int primerNM);

/// Names the buffer field that leaves the melting temperature undefined; empty when it is defined.
std::string bufferProblem(int trisMM, int saltMM, int primerNM);

/// Duplex dG37 of the last five characters of x (all of x when shorter).
double threePrimeStability(std::string_view x);

/// The evaluation window's "High" threshold: a 3' end is High when its stability is below this.
inline constexpr double kHighStabilityLimit = -3.3;

/// The two fixed-condition temperatures of the evaluation window, truncated toward zero.
int fixedPcrMeltingTemperature(double dH, double dS);
int probeMeltingTemperature(double dH, double dS);

/// Truncates toward zero; values outside the int range saturate instead of overflowing.
int truncateToInt(double v);

/// General decimal format with up to 15 significant digits (-23.37, 2.22, 1E-5); never "-0".
std::string formatGeneral(double v);

/// True when two characters pair: A-T, C-G both upper case, or a-t, c-g both lower case.
bool basesPair(char a, char b);

} // namespace basepad::primers
