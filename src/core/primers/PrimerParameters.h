#pragma once
#include <string>

namespace basepad::primers {

enum class EndStability { High, Medium };
enum class RegionChoice { SelectedRegion, WholeSequence };
enum class PrimerPreset { Standard, HighStringency, LowerStringency };

/// The primer design parameters one DNA window keeps, with their initial values.
struct PrimerParameters {
    int trisMM = 20;          ///< Tris-HCl concentration
    int saltMM = 50;          ///< K(Na)Cl concentration
    int primerNM = 250;       ///< primer final concentration
    int productLength = 500;
    int targetTm = 55;
    int tmTolerance = 7;
    int dimerLimit = 5;
    int hairpinLimit = 4;     ///< kept and edited; no search step reads it
    int primerLength = 20;
    int gcContent = 55;
    EndStability stability = EndStability::High;
    int specificity = 5;      ///< 3'-end specificity
    RegionChoice region = RegionChoice::WholeSequence;
};

/// Changes the fields a stringency preset sets; Standard changes nothing.
void applyPreset(PrimerParameters &p, PrimerPreset preset);

/// The values of "标准条件" (standard conditions); the region choice is left to the caller.
PrimerParameters standardConditions();

/// The longest primer a search looks for: the longest oligo the evaluation window takes.
inline constexpr int kMaxPrimerLength = 100;

/// Why a search with these parameters cannot run (undefined melting temperature, a specificity
/// longer than the primer, a primer shorter than 2, an entry beyond what the thermodynamics and the
/// tests mean); empty when it can.
std::string searchParameterProblem(const PrimerParameters &p);

} // namespace basepad::primers
