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

} // namespace basepad
