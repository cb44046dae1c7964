/*
 * Fills the frequency entries of a profile. For each column it adds up, per code, the weights of
 * rows first..last-1, then scales each sum to tenths of the total weight. When the total is zero,
 * every entry is 0.
 */
#include "core/align/FrequencyProfile.h"

namespace basepad::align {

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
