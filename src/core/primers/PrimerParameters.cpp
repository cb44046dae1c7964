#include "core/primers/PrimerParameters.h"

#include "core/primers/Thermodynamics.h"

namespace basepad::primers {

void applyPreset(PrimerParameters &p, PrimerPreset preset) {
    switch (preset) {
    case PrimerPreset::Standard:
        break;
    case PrimerPreset::HighStringency:
        p.targetTm = 60;
        p.tmTolerance = 5;
        p.dimerLimit = 4;
        p.specificity = 7;
        break;
    case PrimerPreset::LowerStringency:
        p.tmTolerance = 10;
        p.specificity = 4;
        break;
    }
}

PrimerParameters standardConditions() { return PrimerParameters{}; }

std::string searchParameterProblem(const PrimerParameters &p) {
    if (std::string buffer = bufferProblem(p.trisMM, p.saltMM, p.primerNM); !buffer.empty())
        return buffer;
    if (p.primerLength < 2)
        return "The primer length must be at least 2 nt";
    // Upper bounds: the duplex thermodynamics is that of an oligonucleotide, and the evaluation window
    // takes one of at most 100 nt, so a longer window is not a primer this program can judge (and a
    // search with one is slow for nothing). The dimer test compares overlaps from the limit up to the
    // primer's length, and a hairpin stem lies inside the primer: limits beyond the primer length test
    // nothing. GC is a percentage, and a PCR melting temperature lies below the boiling point.
    if (p.primerLength > kMaxPrimerLength)
        return "The primer length must be at most " + std::to_string(kMaxPrimerLength) + " nt";
    if (p.dimerLimit > p.primerLength)
        return "The dimer limit (" + std::to_string(p.dimerLimit) + " bp) must not exceed the primer length (" +
               std::to_string(p.primerLength) + " nt)";
    if (p.hairpinLimit > p.primerLength)
        return "The hairpin limit (" + std::to_string(p.hairpinLimit) + " bp) must not exceed the primer length (" +
               std::to_string(p.primerLength) + " nt)";
    if (p.gcContent > 100)
        return "The GC content must be at most 100 %";
    if (p.targetTm > 100)
        return "The target Tm must be at most 100 C";
    if (p.specificity > p.primerLength)
        return "The 3'-end specificity (" + std::to_string(p.specificity) +
               " bp) must not exceed the primer length (" + std::to_string(p.primerLength) + " nt)";
    return {};
}

} // namespace basepad::primers
