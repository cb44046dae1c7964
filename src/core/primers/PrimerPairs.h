#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/primers/PrimerSearch.h"
#include "core/print/PrintLayout.h"

namespace basepad::primers {

/// A pair of rows, 0-based indexes into the forward and reverse lists.
struct PrimerPair {
    std::size_t forwardIndex = 0;
    std::size_t reverseIndex = 0;
    bool operator==(const PrimerPair &) const = default;
};

/// Best pairs: product within Q -+ Q/10 (exclusive), Tm within 3 degrees, lengths within 2.
std::vector<PrimerPair> bestPairs(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse,
                                  int productLength);
/// All pairs: product above 100 and Tm within 7 degrees.
std::vector<PrimerPair> allPairs(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse);
/// The all-pair rule for one pair, for callers that go through the pairs without keeping them
/// (pair-table order: each forward row with every reverse row in turn).
bool keptByAllPairRule(const PrimerRow &f, const PrimerRow &r);

/// The Tm difference and product size a pair row shows.
long long tmDifference(const PrimerRow &f, const PrimerRow &r);
long long productSize(const PrimerRow &f, const PrimerRow &r);

/// One element of a drawn pair row, in list pixels.
struct PairRowItem {
    enum class Kind { Bar, ForwardMarker, ReverseMarker, Text };
    Kind kind = Kind::Text;
    int x = 0;
    int y = 0;
    std::string text; ///< for Text
};

inline constexpr int kPairRowHeight = 50;
inline constexpr int kPairBarWidth = 400;

/// The drawing of one pair row at (x0, y0) over the searched region (1-based start, length).
std::vector<PairRowItem> pairRowLayout(const PrimerRow &f, const PrimerRow &r, long long regionStart,
                                       long long regionLength, int x0, int y0);

/// The printed forward and reverse lists (printer device units, 300 dpi). dateTime is the
/// current date and time as the platform writes them.
PrintJob primerListPrintJob(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse,
                            const std::string &dateTime);

} // namespace basepad::primers
