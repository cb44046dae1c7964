#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// The file name part of a path: what follows the last "/" (the whole path without one). Only "/"
/// separates folders here: a backslash or a colon is an ordinary character of a file name.
inline std::string fileNameOf(std::string_view path) {
    const auto cut = path.find_last_of('/');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

/// The folder part of a path: what precedes the last "/" ("." for a bare name, "/" for a name at the root).
inline std::string folderOf(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return ".";
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

/// A path as messages show it: a line break, a tab or another control character is written escaped
/// (as the two to four characters \n, \r, \t, \x1b), so that a file name cannot break a message into lines.
inline std::string shownPath(std::string_view path) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(path.size());
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            shown += "\\n";
        else if (c == '\r')
            shown += "\\r";
        else if (c == '\t')
            shown += "\\t";
        else if (u < 0x20 || u == 0x7f)
            shown += std::string("\\x") + hex[u >> 4] + hex[u & 15];
        else
            shown += c;
    }
    return shown;
}

} // namespace basepad
