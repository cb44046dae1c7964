#pragma once
#include <string>
#include <string_view>

namespace basepad::align {

/// Removes trailing white space in place.
void trimTrailingSpace(std::string &s);

/// Replaces " ", ";", ",", "(", ")" and ":" by "_" in place, so that a name cannot break the
/// bracketed text of a guide tree.
void makeNameSafe(std::string &s);

/// True when the line begins with the keyword (only the keyword's length is compared).
bool startsWithKeyword(std::string_view line, std::string_view keyword);

/// True when the line's first white-space-delimited word equals the word.
bool firstWordEquals(std::string_view line, std::string_view word);

/// True when the line holds nothing but digits, white space, "*", ":" and "." (an empty line included).
bool isNonSequenceLine(std::string_view line);

/// A private folder under the system's temporary directory (mode 0700, unique name), created on first
/// use and removed with everything in it when the object goes. Holds an engine's per-run files so that
/// they never land in the working directory and two engines never share them.
class TempFolder {
public:
    TempFolder() = default;
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    /// The path of a file of this folder, creating the folder if needed. Empty when the name is not a
    /// plain file name (empty, ".", "..", a path separator or a NUL) or the folder cannot be created.
    std::string filePath(std::string_view name);
    /// The folder's path, empty when it has not been created.
    const std::string &path() const { return path_; }

private:
    std::string path_;
    int cleanupHandle_ = -1; // removed on SIGTERM/SIGHUP while it exists
};

/// True when name can stand for a file inside a folder: not empty, not "." or "..", and free of
/// "/", "\\" and NUL.
bool isPlainFileName(std::string_view name);

} // namespace basepad::align
