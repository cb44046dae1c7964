#pragma once
#include <string_view>

namespace basepad::primers {

/// The buffer of the penalty-ranked design mode: salts in mM, oligo strands in nM.
struct DuplexConditions {
    double monovalentMM = 50;
    double divalentMM = 0;
    double dntpMM = 0;
    double oligoNM = 50;
};

/// Bases as 0..3 (A C G T); anything else is 4 and never pairs.
int baseCode(char c);

/// Unified nearest-neighbour figures (SantaLucia 1998) of the Watson-Crick stack 5'-xy-3' / 3'-x'y'-5',
/// by base codes 0..3. dH in kcal/mol, dS in cal/(mol K), dG37 in kcal/mol.
double stackEnthalpy(int x, int y);
double stackEntropy(int x, int y);
double stackFreeEnergy(int x, int y);

/// The monovalent-equivalent salt in M: monovalent plus 120 * sqrt(divalent - dNTP) where the divalent
/// ions outnumber the dNTPs.
double equivalentSaltMolar(const DuplexConditions &c);

/// The salt term added to a duplex's entropy per nearest-neighbour step: 0.368 ln [Na+].
double saltEntropyPerStep(const DuplexConditions &c);

/// The melting temperature (deg C) of an oligo paired with its perfect complement: SantaLucia 1998 stacks
/// and initiation, the SantaLucia salt correction, the strand concentration over 4 (over 1 for a
/// self-complementary oligo, which also takes the symmetry term). Oligos longer than 36 bases take the
/// long-duplex formula instead. NaN for an oligo with a letter other than ACGT or shorter than 2.
double oligoMeltingTemperature(std::string_view oligo, const DuplexConditions &c);

/// The long-duplex estimate used for products: 81.5 + 16.6 log10[Na+] + 0.41 %GC - 600 / length.
double longDuplexMeltingTemperature(std::string_view seq, const DuplexConditions &c);

/// The stability of the 3' end: minus the SantaLucia 1998 dG37 of the last five bases' duplex, initiation
/// included (larger is more stable). NaN when those bases hold a letter other than ACGT.
double threePrimeEndStability(std::string_view oligo);

} // namespace basepad::primers
