#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace basepad {

/// Reads an entry field as the desktop platform's string-to-integer conversion does:
/// optional blanks, an optional sign, decimal digits (or "$"/"0x" hexadecimal), nothing after,
/// and a value that fits a 32-bit int. Returns nothing when the text does not read.
std::optional<int> parsePlatformInt(std::string_view text);

/// The platform's message for a text that does not read as an integer:
/// "'x' is not a valid integer value".
std::string invalidIntegerMessage(std::string_view text);

} // namespace basepad
