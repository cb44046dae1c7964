#pragma once
#include <string_view>

#include "core/primers/NearestNeighbour.h"

namespace basepad::primers {

/// The most stable secondary structure found: the one with the highest melting temperature.
struct SecondaryStructure {
    bool found = false; ///< false when no structure has a negative enthalpy (nothing forms)
    double dH = 0;      ///< kcal/mol, initiation and terminal terms included
    double dS = 0;      ///< cal/(mol K), salt correction included
    double dG = 0;      ///< kcal/mol at 37 deg C
    double tm = 0;      ///< deg C

    /// The melting temperature as a limit reads it: 0 where nothing forms or it melts below 0.
    double limitTm() const { return found && tm > 0 ? tm : 0; }
};

/// Two oligos paired antiparallel, each written 5' to 3'. any: the best structure anywhere; end: the best
/// one in which the first oligo's 3'-terminal base is paired (the first oligo could be extended on it).
struct DimerStructures {
    SecondaryStructure any;
    SecondaryStructure end;
};

/// The thermodynamic alignment of two oligos: Watson-Crick stacks, single mismatches, bulges and internal
/// loops up to 30 bases, dangling ends and terminal mismatches at the duplex ends. Each cell keeps the
/// choice with the highest melting temperature, as the structure's limit is a temperature.
DimerStructures dimerStructures(std::string_view first, std::string_view second, const DuplexConditions &c);

/// The most stable single hairpin of an oligo: a stem with bulges and internal loops, a loop of at least
/// three bases, the free ends dangling. Its melting temperature is dH / dS (one molecule).
SecondaryStructure hairpinStructure(std::string_view oligo, const DuplexConditions &c);

} // namespace basepad::primers
