#pragma once
#include <string>

namespace basepad::align {

/// A parameter that has one value for nucleic acid and one for protein.
template <class T> struct TypedParameter {
    T dna;
    T prot;
    const T &forType(bool isDna) const { return isDna ? dna : prot; }
};

enum class OutputOrder { aligned, input };

/// The alignment parameters with their defaults. Nothing in the program changes them; they are named so
/// that every constant of the stages has its name. gapOpen/gapExt and matrix/dnaMatrix serve the
/// progressive stage, the pw... ones the pairwise stage; maxDivergence is the similarity (percent) a
/// sequence needs to join its tree step, gapSeparation the distance within which gaps repel each other.
struct AlignParameters {
    TypedParameter<float> gapOpen{15.0f, 10.0f};
    TypedParameter<float> gapExt{6.66f, 0.05f};
    TypedParameter<float> pwGapOpen{15.0f, 10.0f};
    TypedParameter<float> pwGapExt{6.66f, 0.1f};
    std::string matrix = "blosum", dnaMatrix = "iub";
    std::string pwMatrix = "blosum", pwDnaMatrix = "iub";
    float transitionWeight = 0.5f;
    int maxDivergence = 40;
    int gapSeparation = 8;
    std::string hydrophilicResidues = "GPSNDQEKR";
    bool noPositionGaps = false;
    bool noHydrophilicGaps = false;
    bool negative = false;
    bool endGapPenalties = false;
    OutputOrder outputOrderMode = OutputOrder::aligned;
};

} // namespace basepad::align
