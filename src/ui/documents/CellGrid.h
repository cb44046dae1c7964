#pragma once
#include <algorithm>

namespace basepad::ui {

/// The sequence text area draws every character in a cell of 9 x 16 pixels; the core counts columns
/// and rows, and these turn the view's pixels into them.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;

/// Whole columns in a client width, at least 1.
inline int charsPerRowFor(int clientWidth) { return std::max(1, clientWidth / kCellWidth); }
/// Whole rows in a client height.
inline int visibleRowsFor(int clientHeight) { return std::max(0, clientHeight / kCellHeight); }

} // namespace basepad::ui
