#pragma once
#include <string>

namespace basepad::align {

/// A parameter that has one value for nucleic acid and one for protein.
template <class T> struct TypedParameter {
    T dna;
    T prot;
    const T &forType(bool isDna) const { return isDna ? dna : prot; }
};

enum class DistanceScore { percent, absolute };
enum class OutputOrder { aligned, input };

/// The alignment parameters with their defaults. Nothing in the program changes them; they are named
/// by their keywords so that every constant of the stages has its name.
struct AlignParameters {
    TypedParameter<float> gapopen{15.0f, 10.0f};
    TypedParameter<float> gapext{6.66f, 0.05f};
    TypedParameter<float> pwgapopen{15.0f, 10.0f};
    TypedParameter<float> pwgapext{6.66f, 0.1f};
    TypedParameter<int> ktuple{2, 1};
    TypedParameter<int> window{4, 5};
    TypedParameter<int> pairgap{5, 3};
    TypedParameter<int> topdiags{4, 5};
    std::string matrix = "blosum", dnamatrix = "iub";
    std::string pwmatrix = "blosum", pwdnamatrix = "iub";

    bool quicktree = false;
    DistanceScore score = DistanceScore::percent;
    float transweight = 0.5f;
    int maxdiv = 40;
    int gapdist = 8;
    std::string hgapresidues = "GPSNDQEKR";
    bool nopgap = false;
    bool nohgap = false;
    bool negative = false;
    bool endgaps = false;
    OutputOrder outorder = OutputOrder::aligned;
};

} // namespace basepad::align
