#pragma once
#include <string>
#include <string_view>

namespace basepad::align {

/// Removes trailing white space in place.
void trimTrailingSpace(std::string &s);

/// Replaces " ", ";", ",", "(", ")" and ":" by "_" in place, so that a name cannot break the
/// bracketed text of a guide tree.
void makeNameSafe(std::string &s);

/// True when the line's first white-space-delimited word equals the word.
bool firstWordEquals(std::string_view line, std::string_view word);

/// True when the line holds nothing but digits, white space, "*", ":" and "." (an empty line included).
bool isNonSequenceLine(std::string_view line);

/// "%7.5f" and friends without the C locale's say: a fixed-point number with the given decimals,
/// right-aligned in a field of at least width characters.
std::string formatFixed(double value, int decimals, int width);

} // namespace basepad::align
