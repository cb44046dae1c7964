#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace basepad {

struct PcrOptions {
    std::size_t minAnneal = 15; ///< a primer anneals where its last minAnneal bases match exactly
    bool circular = false;      ///< products may run across the origin
};

/// Where a primer's 3' stretch anneals.
struct PrimerSite {
    std::size_t primer = 0;   ///< 0 forward, 1 reverse
    bool topStrand = true;    ///< the primer reads along the top strand (extends rightwards)
    std::size_t stretch = 0;  ///< 0-based first top-strand base of the last minAnneal bases' match
    std::size_t annealed = 0; ///< bases that match from the 3' end on (at least minAnneal)
};

struct PcrProduct {
    std::string sequence; ///< upper case, 5' tails included
    /// 1-based template position of the outer end of the top-strand primer's 3' annealed stretch
    /// (the bases that match from its 3' end on, at least minAnneal)
    std::size_t from = 0;
    std::size_t to = 0;       ///< the same for the other primer
    std::size_t leftTail = 0; ///< bases of the left primer before its annealed stretch (the product's first bases)
    std::size_t rightTail = 0;
    std::size_t templateLength = 0; ///< template bases the product holds (from..to, round the origin)
    std::size_t leftPrimer = 0;     ///< which primer (0 forward, 1 reverse) reads along the top strand
    double tm = 0;
};

enum class PcrStatus { Ok, InvalidPrimer };

/// Every product a primer pair gives on a template, with each primer's annealing sites. A primer
/// anneals where its last minAnneal bases match the template exactly (IUPAC letters in a primer
/// match any base they stand for; an ambiguous template letter only where the primer allows every
/// base it stands for), on either strand; the bases before them may mismatch or hang off as a 5'
/// tail, which becomes part of the product (a primer shorter than minAnneal anneals nowhere). A product runs from a
/// site reading along the top strand to one reading along the bottom strand downstream of it (round the origin of a
/// circular template). Callers decide what several sites mean (the command line refuses them; a primer design check
/// wants exactly one product).
struct PcrResult {
    PcrStatus status = PcrStatus::Ok;
    std::size_t badPrimer = 0;   ///< InvalidPrimer: 0 forward, 1 reverse
    char badLetter = 0;          ///< InvalidPrimer: the letter
    std::size_t badPosition = 0; ///< InvalidPrimer: its 1-based position in the primer
    std::vector<PrimerSite> sites;
    std::vector<PcrProduct> products; ///< by left site, then right site
};

PcrResult pcrProducts(std::string_view templateSequence, std::string_view forward, std::string_view reverse,
                      const PcrOptions &options);

/// The product formula's melting temperature: 81.5 + 16.6 log10[Na+] + 0.41 %GC - 600 / length, at 50 mM.
double productTm(std::string_view product);

/// The refusal for a result that is not exactly one product, or empty when it is one: "No product:
/// the forward primer does not anneal", "Not specific: the forward primer anneals at 3 places", ...
std::string pcrRefusal(const PcrResult &result);

} // namespace basepad
