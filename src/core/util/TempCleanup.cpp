#include "core/util/TempCleanup.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace basepad {

namespace {

constexpr std::string_view kSavePrefix = ".bp";
constexpr std::string_view kAlignPrefix = "basepad-align-";

// The handlers may run at any moment, so the list is fixed storage that they read without locks: a slot
// is taken by a compare-and-swap, filled, then published as ready; the handlers touch ready slots only.
struct Slot {
    std::atomic<int> state{0}; // 0 free, 1 being filled, 2 ready
    bool folder = false;
    char path[4096]{};
};
Slot slots[32];

// Removes the files of a folder and the folder with only async-signal-safe calls (no opendir: it
// allocates). The alignment folder holds plain files only.
void removeFolderInHandler(const char *path) {
#ifdef SYS_getdents64
    const int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        alignas(8) char buffer[4096];
        for (;;) {
            const long got = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                // struct linux_dirent64: d_ino (8), d_off (8), d_reclen (2), d_type (1), d_name.
                unsigned short length;
                std::memcpy(&length, buffer + at + 16, sizeof length);
                const char *name = buffer + at + 19;
                if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0)
                    ::unlinkat(dir, name, 0);
                at += length;
            }
        }
        ::close(dir);
    }
#endif
    ::rmdir(path);
}

void onTerminatingSignal(int sig) {
    const int savedErrno = errno;
    for (auto &slot : slots) {
        if (slot.state.load() != 2)
            continue;
        if (slot.folder)
            removeFolderInHandler(slot.path);
        else
            ::unlink(slot.path);
    }
    errno = savedErrno;
    // End the way the signal would have ended the process, so that the parent sees the same status.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// The process id in a name that starts with prefix and holds the id, "-" and exactly tailLength more
// characters; 0 when the name is not of that form.
pid_t pidInName(std::string_view name, std::string_view prefix, std::size_t tailLength) {
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || name.size() - dash - 1 != tailLength)
        return 0;
    long pid = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    if (ec != std::errc() || end != name.data() + dash || pid <= 0)
        return 0;
    return static_cast<pid_t>(pid);
}

// True when no process has the id any more (a process of another user still counts as running).
bool processIsGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the entries of folder named prefix PID "-" tail whose process is gone and which are ours and
// of the expected kind; wantFolder picks folders (removed with their contents) or regular files.
void removeStale(const std::string &folder, std::string_view prefix, std::size_t tailLength, bool wantFolder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t pid = pidInName(name, prefix, tailLength);
        if (pid == 0)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != ::geteuid())
            continue;
        if (wantFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
            continue;
        if (!processIsGone(pid))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(it->path(), ignored);
    }
}

std::string systemTempFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : base.string();
}

} // namespace

std::string saveTempName() {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::string name(kSavePrefix);
    name += std::to_string(::getpid());
    name += '-';
    for (int i = 0; i < 4; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

std::string alignFolderPattern(const std::string &folder) {
    return folder + "/" + std::string(kAlignPrefix) + std::to_string(::getpid()) + "-XXXXXX";
}

int rememberPath(const std::string &path, bool folder) {
    if (path.size() >= sizeof(Slot::path))
        return -1;
    for (int i = 0; i < static_cast<int>(std::size(slots)); ++i) {
        int expected = 0;
        if (!slots[i].state.compare_exchange_strong(expected, 1))
            continue;
        slots[i].folder = folder;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(2);
        return i;
    }
    return -1;
}

void forgetPath(int handle) {
    if (handle >= 0 && handle < static_cast<int>(std::size(slots)))
        slots[handle].state.store(0);
}

void installTempCleanup() {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onTerminatingSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(sig, &action, nullptr);
    }
}

void removeStaleTemporaries() {
    removeStale(systemTempFolder(), kAlignPrefix, 6, true);
    removeStaleSaveFiles(".");
}

void removeStaleSaveFiles(const std::string &folder) {
    removeStale(folder, kSavePrefix, 4, false);
}

} // namespace basepad
