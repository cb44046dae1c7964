#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// Case changes of the ASCII letters only: bytes outside A-Z / a-z (UTF-8 included) stay as they are,
/// whatever the C locale says.
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string asciiUpper(std::string_view text) {
    std::string s(text);
    for (char &c : s)
        c = asciiUpper(c);
    return s;
}

inline std::string asciiLower(std::string_view text) {
    std::string s(text);
    for (char &c : s)
        c = asciiLower(c);
    return s;
}

} // namespace basepad
