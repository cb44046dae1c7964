/*
 * Pairs forward and reverse primer rows and lays them out for display and printing. pairsWhere
 * tries every forward row against every reverse row and keeps the index pairs a rule accepts. That
 * rule is either the tight one in bestPairs or the looser keptByAllPairRule. pairRowLayout places
 * one pair on a scaled bar, and primerListPrintJob pages both lists for printing.
 */
#include "core/primers/PrimerPairs.h"

#include <climits>
#include <cstdlib>

#include "core/util/NativeName.h"

namespace basepad::primers {
namespace {

// Saturates at the int limits instead of wrapping.
int clampToInt(long long v) { return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v); }

// Pairs are indices into the two lists, produced in forward-major order.
template <typename Keep>
std::vector<PrimerPair> pairsWhere(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse,
                                   Keep keep) {
    std::vector<PrimerPair> pairs;
    for (std::size_t f = 0; f < forward.size(); ++f)
        for (std::size_t r = 0; r < reverse.size(); ++r)
            if (keep(forward[f], reverse[r]))
                pairs.push_back({f, r});
    return pairs;
}

} // namespace

long long tmDifference(const PrimerRow &f, const PrimerRow &r) {
    return std::llabs(static_cast<long long>(f.tm) - r.tm);
}

// The distance between the two from positions, with no +1 for the end base.
long long productSize(const PrimerRow &f, const PrimerRow &r) { return r.from - f.from; }

std::vector<PrimerPair> bestPairs(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse,
                                  int productLength) {
    // Keeps products strictly within an integer tenth of the target: 500 keeps 451 to 549, and a
    // target below 10 gives q = 0 and keeps nothing. The Tms must also differ by under 4 and the
    // lengths by under 3.
    const long long Q = productLength, q = Q / 10;
    return pairsWhere(forward, reverse, [&](const PrimerRow &f, const PrimerRow &r) {
        const long long d = productSize(f, r);
        return Q - q < d && d < Q + q && tmDifference(f, r) < 4 &&
               std::llabs(static_cast<long long>(f.length) - r.length) < 3;
    });
}

bool keptByAllPairRule(const PrimerRow &f, const PrimerRow &r) {
    return productSize(f, r) > 100 && tmDifference(f, r) < 8;
}

std::vector<PrimerPair> allPairs(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse) {
    return pairsWhere(forward, reverse, keptByAllPairRule);
}

std::vector<PairRowItem> pairRowLayout(const PrimerRow &f, const PrimerRow &r, long long regionStart,
                                       long long regionLength, int x0, int y0) {
    // An empty region has no scale: every marker sits at the start of the bar.
    auto X = [&](long long v) -> int {
        if (regionLength <= 0)
            return 0;
        // Scales the offset into the region to kPairBarWidth and rounds down, so positions before
        // the region land left of the bar: a product of -7 over a length of 4 gives -2 rather than
        // -1.
        const long long num = (v - regionStart) * kPairBarWidth;
        long long q = num / regionLength;
        if (num % regionLength != 0 && num < 0)
            --q; // floor, not truncation
        return clampToInt(q);
    };
    using K = PairRowItem::Kind;
    // The bar and both markers start 20 past x0.
    const int xf = x0 + 20 + X(f.from), xr = x0 + 20 + X(r.from);
    return {
        {K::Bar, x0 + 20, y0 + 17, {}},
        {K::ForwardMarker, xf, y0 + 17, {}},
        {K::ReverseMarker, xr, y0 + 17, {}},
        {K::Text, 15, y0 + 2, std::to_string(regionStart)},
        // The region's last base, not the one after it.
        {K::Text, 415, y0 + 2, std::to_string(regionLength > 0 ? regionStart + regionLength - 1 : regionStart)},
        {K::Text, xf, y0 + 34, std::to_string(f.from)},
        {K::Text, xr, y0 + 34, std::to_string(r.from)},
        {K::Text, x0 + 450, y0 + 10, "F: " + f.primer},
        {K::Text, x0 + 450, y0 + 27, "R: " + r.primer},
        {K::Text, x0 + 700, y0 + 18, std::to_string(tmDifference(f, r))},
        {K::Text, x0 + 725, y0 + 18, std::to_string(productSize(f, r))},
    };
}

PrintJob primerListPrintJob(const std::vector<PrimerRow> &forward, const std::vector<PrimerRow> &reverse,
                            const std::string &dateTime) {
    PrintJob job;
    job.title = "PCR引物列表";
    // Each page opens with the printed-by line, followed by the column heads at y 150.
    auto newPage = [&](const char *primersHead) {
        PrintPage &page = job.pages.emplace_back();
        page.texts.push_back({80, 50, std::string("Printed by ") + kProductName + ", Date: " + dateTime});
        for (auto [x, text] : {std::pair{120, "No."}, {350, primersHead}, {1130, "Length"}, {1450, "Range"},
                               {1850, "Tm"}, {2000, "Delta G"}})
            page.texts.push_back({x, 150, text});
    };
    auto printList = [&](const std::vector<PrimerRow> &rows, const char *primersHead) {
        newPage(primersHead);
        int y = 210;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const auto f = rows[k].fields();
            auto &texts = job.pages.back().texts;
            for (auto [x, i] : {std::pair{120, 0}, {220, 1}, {1180, 2}, {1360, 3}, {1500, 4}, {1850, 5}, {2000, 6}})
                texts.push_back({x, y, f[static_cast<std::size_t>(i)]});
            // Past the foot of the page the rows go on at the top of a fresh one with its heads.
            y += 60;
            // Rows start at 210 and step by 60. The page break comes after the first row past
            // 2800, the one at 2850, which gives 45 rows a page, and a fresh page is made only
            // while rows remain.
            if (y - 60 > 2800 && k + 1 < rows.size()) {
                newPage(primersHead);
                y = 210;
            }
        }
    };
    printList(forward, "Forward Primers");
    // The reverse list always begins on a page of its own, and an empty list still gets one page
    // of heads.
    printList(reverse, "Reverse Primers");
    return job;
}

} // namespace basepad::primers
