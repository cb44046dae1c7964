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
    if (p.specificity > p.primerLength)
        return "The 3'-end specificity (" + std::to_string(p.specificity) +
               " bp) must not exceed the primer length (" + std::to_string(p.primerLength) + " nt)";
    return {};
}

} // namespace basepad::primers
