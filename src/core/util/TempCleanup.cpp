#include "core/util/TempCleanup.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace basepad {

namespace {

constexpr std::string_view kSavePrefix = ".bp";
constexpr std::string_view kAlignPrefix = "basepad-align-";
constexpr std::string_view kLockName = ".lock";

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

// Whether a name starts with prefix and then holds a number, "-" and exactly tailLength more characters.
bool isMarkedName(std::string_view name, std::string_view prefix, std::size_t tailLength) {
    if (!name.starts_with(prefix))
        return false;
    name.remove_prefix(prefix.size());
    const auto dash = name.find('-');
    if (dash == std::string_view::npos || dash == 0 || name.size() - dash - 1 != tailLength)
        return false;
    long pid = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + dash, pid);
    return ec == std::errc() && end == name.data() + dash && pid > 0;
}

// A live run holds an advisory lock on each of its temporaries (a save temporary itself, the lock file
// inside an alignment folder) for as long as it uses them. Locks are seen across PID namespaces and, on
// Linux, over NFS, where the process id in a name tells nothing. An entry is left behind when its lock is
// free and it is older than a short grace (the moment between its creation and its lock); where locks
// cannot be taken at all, only age decides, and only after a day.
constexpr long kGraceSeconds = 60;
constexpr long kNoLockSeconds = 24 * 60 * 60;

bool isLeftBehind(const std::string &entry, const std::string &lockPath) {
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        // No lock file (a folder killed before it had one, or from an older version): age alone.
        return ::lstat(entry.c_str(), &st) == 0 && std::time(nullptr) - st.st_mtime > kNoLockSeconds;
    }
    const long age = static_cast<long>(std::time(nullptr) - st.st_mtime);
    bool stale;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        stale = age > kGraceSeconds;
    else
        stale = errno != EWOULDBLOCK && age > kNoLockSeconds;
    ::close(fd);
    return stale;
}

// Removes the entries of folder named prefix PID "-" tail that are ours, of the expected kind (wantFolder:
// folders, removed with their contents, else regular files) and left behind by their run.
void removeStale(const std::string &folder, std::string_view prefix, std::size_t tailLength, bool wantFolder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isMarkedName(name, prefix, tailLength))
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != ::geteuid())
            continue;
        if (wantFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
            continue;
        const std::string entry = it->path().string();
        if (!isLeftBehind(entry, wantFolder ? entry + "/" + std::string(kLockName) : entry))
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

namespace {

std::string randomLetters(int n) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random(std::random_device{}());
    std::string s;
    for (int i = 0; i < n; ++i)
        s += letters[random() % (sizeof letters - 1)];
    return s;
}

// Makes a name of this process (prefix PID "-" random letters) in folder with make, noting it first;
// tries again while the name is taken. Returns make's result (negative on failure, errno set).
template <typename Make>
int createNoted(const std::string &folder, std::string_view prefix, int letters, bool isFolder, std::string &path,
                int &handle, Make make) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string candidate = folder + "/" + std::string(prefix) + std::to_string(::getpid()) + "-" + randomLetters(letters);
        const int noted = rememberPath(candidate, isFolder);
        const int result = make(candidate);
        if (result >= 0) {
            path = std::move(candidate);
            handle = noted;
            return result;
        }
        const int error = errno;
        forgetPath(noted);
        errno = error;
        if (error != EEXIST)
            break;
    }
    return -1;
}

} // namespace

int createSaveTemp(const std::string &folder, unsigned mode, std::string &path, int &handle) {
    return createNoted(folder, kSavePrefix, 4, false, path, handle, [mode](const std::string &name) {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        // Held until the descriptor is closed: the sign that this run still uses the file.
        if (fd >= 0)
            ::flock(fd, LOCK_EX);
        return fd;
    });
}

std::string createAlignFolder(const std::string &folder, int &handle, int &lock) {
    std::string path;
    lock = -1;
    const int made = createNoted(folder, kAlignPrefix, 6, true, path, handle,
                                 [](const std::string &name) { return ::mkdir(name.c_str(), 0700); });
    if (made < 0)
        return {};
    // The folder's lock, held while the folder is in use.
    lock = ::open((path + "/" + std::string(kLockName)).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    return path;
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
