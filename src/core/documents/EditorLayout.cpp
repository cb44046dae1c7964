/*
 * Converts between the editor's 0-based selection and the 1-based positions the user sees, and
 * lays out text wrapped at a fixed number of characters per row. Signed long long arithmetic lets
 * intermediate differences go negative before they are clamped or compared.
 */
#include "core/documents/EditorLayout.h"

#include <algorithm>

namespace basepad {

SelectionLabels selectionLabels(Selection sel) {
    const auto s = static_cast<long long>(sel.start);
    const auto n = static_cast<long long>(sel.length);
    if (n == 0)
        return {s + 1, s + 1, 0};
    return {s + 1, s + n, n};
}

std::optional<Selection> selectFromTo(long long a, long long b, std::size_t textLength) {
    const auto L = static_cast<long long>(textLength);
    // Clamping, e.g. a=0, b=10, L=5 gives 1..5, so start 0 and length 5; with empty text b becomes
    // 0 < a and nothing is selected.
    a = std::max(a, 1LL);
    b = std::min(b, L);
    if (b < a)
        return std::nullopt;
    return Selection{static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - a + 1)};
}

std::size_t displayRowCount(std::size_t textLength, int charsPerRow) {
    // A width below 1 counts as 1, which avoids dividing by zero; rounding up, 61 characters at 60
    // per row give 2 rows.
    const auto cpr = static_cast<std::size_t>(std::max(1, charsPerRow));
    return (textLength + cpr - 1) / cpr;
}

std::vector<long long> gutterNumbers(std::size_t firstVisibleRow, std::size_t rowCount, int visibleRows,
                                     int charsPerRow) {
    std::vector<long long> lines;
    const long long f = static_cast<long long>(firstVisibleRow);
    const long long c = static_cast<long long>(rowCount);
    // E.g. c=25, f=10 and 20 visible rows: 25-20-10 < 0, so 15 lines, the first reading 10*60+1 =
    // 601.
    const long long count = (c - visibleRows - f < 0) ? c - f : visibleRows;
    for (long long i = 0; i < count; ++i)
        lines.push_back((f + i) * charsPerRow + 1);
    return lines;
}

std::string rulerText(int visibleColumns) {
    std::string ruler(kRulerLength, ' ');
    const int labels = visibleColumns / 10;
    for (int k = 1; k <= labels; ++k) {
        // Label 10k ends at index 10k + 7, so its 0 stands above text column 10k.
        const std::string label = std::to_string(k * 10);
        const std::size_t end = static_cast<std::size_t>(10 * k + 7);
        // With a 400-character ruler the last label that fits is 390 (end 397); 400 would end at
        // 407, and the loop stops there.
        if (end >= kRulerLength || end + 1 < label.size())
            break;
        ruler.replace(end + 1 - label.size(), label.size(), label);
    }
    return ruler;
}

} // namespace basepad
