#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace basepad::primers {

inline constexpr const char *kNotOligoPrimer = "This is not a oligo primer!";

/// What the evaluation window shows for one primer.
struct PrimerEvaluation {
    double dG37 = 0;
    double dH = 0;
    double dS = 0;
    int tmPcr = 0;
    int tmProbe = 0;
    double endStability = 0;
    bool highEnd = false;
    int dimer = 0;
    int hairpin = 0;
    int gc = 0;
    int length = 0;

    /// The ten labels as shown, keyed dG37, dH, dS, tm_pcr, tm_probe, end_stability, dimer,
    /// hairpin, gc, length.
    std::array<std::pair<std::string, std::string>, 10> labels() const;
};

/// Evaluates the primer text as typed; nothing when it is shorter than 5 or longer than 100.
std::optional<PrimerEvaluation> evaluatePrimer(std::string_view p);

/// Largest run of pairing positions between the primer and itself, ends overlapping.
int dimerSize(std::string_view p);
/// Largest run of a stem folding either end back over a loop of one or two bases.
int hairpinSize(std::string_view p);

} // namespace basepad::primers
