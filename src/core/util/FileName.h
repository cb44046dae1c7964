#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// Directory separator of the paths that documents and results name: "/" only, as a backslash is an
/// ordinary character of a file name on this platform.
inline constexpr std::string_view kPathSeparators = "/";

/// The file name part of a path: what follows the last of the separators (the whole path without one).
inline std::string fileNameOf(std::string_view path, std::string_view separators = kPathSeparators) {
    const auto cut = path.find_last_of(separators);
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
