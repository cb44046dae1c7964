#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/EditorLayout.h"
#include "core/primers/PrimerParameters.h"

namespace basepad::primers {

/// One kept primer, a row of the forward or reverse list.
struct PrimerRow {
    int number = 0;      ///< "No."
    std::string primer;  ///< 5' to 3'
    int length = 0;
    long long from = 0;
    long long to = 0;    ///< one position beyond the 3' end
    int tm = 0;
    double deltaG = 0;

    /// The seven texts as the list shows them: No., primer, length, from, "->  " to, Tm, Delta G.
    std::array<std::string, 7> fields() const;
};

/// What a DNA window keeps for its searches: the last region (1-based first position and length)
/// and the running row numbers.
struct PrimerSearchState {
    long long regionStart = 0;
    long long regionLength = 0;
    int forwardCounter = 0;
    int reverseCounter = 0;
};

struct PrimerSearchResult {
    std::string problem; ///< non-empty when the parameters were refused and nothing was searched
    std::vector<PrimerRow> forward;
    std::vector<PrimerRow> reverse;
};

inline constexpr const char *kSearchEntireQuestion = "Search entire sequence instead?";
inline constexpr const char *kConfirmationCaption = "Confimation";

/// Runs the candidate search on text with the window's selection and parameters. The region
/// and counters in state are updated. searchEntireInstead is asked (true = Yes) when a chosen
/// selection is shorter than the product length - 100.
PrimerSearchResult runPrimerSearch(std::string_view text, Selection selection, const PrimerParameters &params,
                                   PrimerSearchState &state, const std::function<bool()> &searchEntireInstead);

/// The first half of runPrimerSearch: the region to search, into state (asks searchEntireInstead as
/// runPrimerSearch does). Quick; a window calls it on the interface thread, where questions are asked.
void choosePrimerRegion(long long textLength, Selection selection, const PrimerParameters &params,
                        PrimerSearchState &state, const std::function<bool()> &searchEntireInstead);

/// The second half: the candidates of state's region, appended to result with row numbers counted on in
/// state. Safe on a worker thread with its own copies. False, with result incomplete, when *cancel was set.
bool searchPrimerCandidates(std::string_view text, const PrimerParameters &params, PrimerSearchState &state,
                            PrimerSearchResult &result, const std::atomic<bool> *cancel);

/// Tests the window of params.primerLength characters starting at 0-based start of strand and
/// returns the length-walked primer when it is kept.
std::optional<std::string> candidateAt(std::string_view strand, std::size_t start, const PrimerParameters &params);

/// The self-dimer test of a window with dimer limit d: true when it passes.
bool selfDimerPasses(std::string_view w, int d);

/// The repeat score of a primer; a primer is kept only when it is below 4.
int repeatScore(std::string_view p);

} // namespace basepad::primers
