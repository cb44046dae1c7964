#pragma once
#include <string>
#include <string_view>

namespace basepad::align {

/// A private folder under the system's temporary directory (mode 0700, unique name), created on first
/// use and removed with everything in it when the object goes. Holds an engine's per-run files so that
/// they never land in the working directory and two engines never share them.
class WorkFolder {
public:
    WorkFolder() = default;
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    /// The path of a file of this folder, creating the folder if needed. Empty when the name is not a
    /// plain file name (empty, ".", "..", a path separator or a NUL) or the folder cannot be created.
    std::string filePath(std::string_view name);
    /// The folder's path, empty when it has not been created.
    const std::string &path() const { return path_; }

private:
    std::string path_;
    int cleanupHandle_ = -1; // removed on SIGTERM/SIGHUP while it exists
    int lock_ = -1;          // the folder's lock file, held while it exists
};

/// True when name can stand for a file inside a folder: not empty, not "." or "..", and free of
/// "/", "\\" and NUL.
bool isPlainFileName(std::string_view name);

} // namespace basepad::align
