#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace basepad {

inline constexpr int kInitialCharsPerRow = 60;
inline constexpr int kInitialVisibleRows = 20;
inline constexpr std::size_t kRulerLength = 400;

/// A selection as the editor keeps it: 0-based start and a length.
struct Selection {
    std::size_t start = 0;
    std::size_t length = 0;
};

/// The from, to and length labels of the status panel.
struct SelectionLabels {
    long long from = 1;
    long long to = 1;
    long long length = 0;
};

/// The selection as the status bar shows it: empty selection -> from = to = s + 1, length 0; else s + 1, s + n, n.
SelectionLabels selectionLabels(Selection sel);

/// "Select from ... to": positions a to b (1-based, both included) of a text of length L.
/// Positions past the end are clamped to the text; a range that is reversed or lies
/// wholly outside 1..L selects nothing (returns nothing).
std::optional<Selection> selectFromTo(long long a, long long b, std::size_t textLength);

/// Display rows of a text with no line breaks: an empty last row is not counted.
std::size_t displayRowCount(std::size_t textLength, int charsPerRow);

/// The gutter's numbers for first visible row f and c display rows:
/// c - f lines when fewer than VisibleRows rows remain, else VisibleRows lines; line i reads (f+i)*cpr+1.
std::vector<long long> gutterNumbers(std::size_t firstVisibleRow, std::size_t rowCount, int visibleRows,
                                     int charsPerRow);

/// The ruler over a text area showing visibleColumns whole columns: 400 characters, the label 10k ending
/// at index 10k + 7 for k = 1 .. visibleColumns / 10.
std::string rulerText(int visibleColumns);

} // namespace basepad
