// The two profiles of a profile step: scores for the first side, weighted frequencies for the second.
#include "core/align/Profiles.h"

#include <array>

namespace basepad::align {

namespace {
// The codes a profile entry exists for: the residues, then the two gap codes.
constexpr std::array<int, kMaxResidueCode + 3> profileCodes = [] {
    // Holds the residue codes 0..kMaxResidueCode and then both gap codes, so the profile loops
    // treat gaps as two more codes.
    std::array<int, kMaxResidueCode + 3> codes{};
    for (int x = 0; x <= kMaxResidueCode; ++x)
        codes[x] = x;
    codes[kMaxResidueCode + 1] = kGapCode1;
    codes[kMaxResidueCode + 2] = kGapCode2;
    return codes;
}();
} // namespace

void buildScoreProfile(Profile &profile, const StepRows &rows, int first, int last, int L, const std::vector<int> &gaps,
                       const ScoreTable &table) {
    // n is the number of rows; gaps[c] is compared with n and read as the count of gapped rows in
    // column c.
    const int n = last - first;
    int total = 0;
    for (int r = first; r < last; ++r)
        total += rows.weights[r];

    std::array<long long, 32> weightOf{};
    for (int c = 0; c < L; ++c) {
        ProfileRow &row = profile[c + 1];
        // Every row is gapped here, so the column is scored as a gap against each code.
        if (gaps[c] == n) {
            for (int r = 0; r <= kMaxResidueCode; ++r)
                row[r] = table[r][kGapCode1];
            row[kGapCode1] = table[kGapCode1][kGapCode1];
            row[kGapCode2] = table[kGapCode2][kGapCode1];
            continue;
        }
        weightOf.fill(0);
        for (int r = first; r < last; ++r) {
            const int code = rows.codeAt(r, c);
            // Other codes, such as kRowEnd past a shorter row's end, add no weight.
            if ((code >= 0 && code <= kMaxResidueCode) || code == kGapCode1 || code == kGapCode2)
                weightOf[code] += rows.weights[r];
        }
        // f scales the mean by the share of ungapped rows: with 4 rows and 1 gapped, f = 0.75, so
        // a mean of 8 becomes int(6.0) = 6.
        const float f = static_cast<float>(n - gaps[c]) / static_cast<float>(n);
        for (int r : profileCodes) {
            long long sum = 0;
            for (int x : profileCodes)
                sum += weightOf[x] * table[x][r];
            // The cast truncates toward zero, and zero total weight yields 0.
            row[r] = total == 0 ? 0 : static_cast<int>(static_cast<double>(sum) / total * static_cast<double>(f));
        }
    }
}

void buildFrequencyProfile(Profile &profile, const StepRows &rows, int first, int last, int L) {
    int total = 0;
    for (int r = first; r < last; ++r)
        total += rows.weights[r];
    for (int c = 0; c < L; ++c) {
        ProfileRow &row = profile[c + 1];
        std::array<int, 32> weightOf{};
        for (int r = first; r < last; ++r) {
            const int code = rows.codeAt(r, c);
            if ((code >= 0 && code <= kMaxResidueCode) || code == kGapCode1 || code == kGapCode2)
                weightOf[code] += rows.weights[r];
        }
        for (int x = 0; x <= kMaxResidueCode; ++x)
            row[x] = total == 0 ? 0 : static_cast<int>(weightOf[x] * 10.0 / total);
        for (int x : {kGapCode1, kGapCode2})
            row[x] = total == 0 ? 0 : static_cast<int>(weightOf[x] * 10.0 / total);
    }
}

} // namespace basepad::align
