/*
 * Gives each engine a private folder for its run files. filePath creates it lazily under the
 * system temporary directory, or /tmp when that cannot be found. The destructor releases the
 * signal-time cleanup registration and removes the folder with its contents, then closes the lock
 * file.
 */
#include "core/align/WorkFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "core/util/TempCleanup.h"

namespace basepad::align {

bool isPlainFileName(std::string_view name) {
    // The view has length 3 so that the NUL itself is one of the searched characters; a plain
    // literal would end at it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string WorkFolder::filePath(std::string_view name) {
    if (!isPlainFileName(name))
        return {};
    // A failed creation leaves path_ empty, so the next call tries again.
    if (path_.empty()) {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        // Locked while this object lives, so that a later start removes only the folder of a killed run.
        path_ = createAlignFolder(base.string(), cleanupHandle_, lock_);
        if (path_.empty())
            return {};
    }
    return path_ + "/" + std::string(name);
}

WorkFolder::~WorkFolder() {
    if (!path_.empty()) {
        forgetPath(cleanupHandle_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    if (lock_ >= 0)
        ::close(lock_);
}

} // namespace basepad::align
