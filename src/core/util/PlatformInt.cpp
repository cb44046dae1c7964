/*
 * Parses an entry field by skipping blanks, taking one sign and a "$" or "0x" hexadecimal prefix,
 * then reading the rest with from_chars into an unsigned 64-bit value that is negated and checked
 * against the 32-bit int range.
 */
#include "core/util/PlatformInt.h"

#include <charconv>
#include <cstdint>

namespace basepad {

std::optional<int> parsePlatformInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Digits of the base and nothing after them; an unsigned type refuses a second sign.
    std::uint64_t digits = 0;
    const char *last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data() + i, last, digits, base);
    if (error != std::errc{} || end != last || digits > (std::uint64_t{1} << 32))
        return std::nullopt;
    auto value = static_cast<std::int64_t>(digits);
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::string invalidIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

} // namespace basepad
