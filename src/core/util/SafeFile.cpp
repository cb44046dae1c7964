#include "core/util/SafeFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/util/FileName.h"
#include "core/util/TempCleanup.h"

namespace basepad {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w > 0)
            done += static_cast<std::size_t>(w);
        else if (w < 0 && errno == EINTR)
            continue;
        else
            return false;
    }
    return true;
}

// Whether the user may write an existing file. The kernel's answer covers owner, groups, ACLs and
// read-only mounts, but for root it is always yes. As editors do, a file whose mode gives write
// permission to nobody (0444) is taken as marked read-only, for root too: a save must not quietly
// replace what its owner protected.
bool mayWriteFile(const std::string &path, const struct stat &st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    return ::geteuid() != 0 || (st.st_mode & 0222) != 0;
}

// Writes over an existing file without replacing it: devices, FIFOs, standard output and files with
// other hard links. A regular file gets its room first, so a full disk fails before the old text is
// touched, and is cut to the new length only after everything is written.
bool writeInPlace(const std::string &path, std::string_view bytes, bool regular) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    bool ok = true;
    if (regular && !bytes.empty()) {
        const int r = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        ok = r == 0 || r == EOPNOTSUPP || r == EINVAL;
    }
    ok = ok && writeAll(fd, bytes);
    if (regular)
        ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Where a path leads when it is a chain of symbolic links ending at a missing file: the missing file,
// so that saving to a dangling link creates its target. Any other path is returned as it is.
std::string danglingLinkTarget(const std::string &path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), buffer, sizeof buffer - 1);
        if (n < 0)
            return at;
        std::string link(buffer, static_cast<std::size_t>(n));
        if (link.front() != '/') {
            const auto slash = at.find_last_of('/');
            if (slash != std::string::npos)
                link = at.substr(0, slash + 1) + link;
        }
        at = link;
    }
    return at;
}

// The open descriptor a path names (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N) when it is
// the file st describes, else -1. Saving there writes through the descriptor, at its offset, as a shell
// redirection expects: replacing the file would drop what others wrote before (and with ">>", after).
int descriptorNamedBy(const std::string &path, const struct stat &st) {
    int fd = -1;
    if (path == "/dev/stdout")
        fd = 1;
    else if (path == "/dev/stderr")
        fd = 2;
    else
        for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"})
            if (path.starts_with(prefix)) {
                const char *first = path.data() + prefix.size(), *last = path.data() + path.size();
                const auto [end, error] = std::from_chars(first, last, fd);
                if (error != std::errc() || end != last || first == last)
                    fd = -1;
            }
    struct stat held {};
    if (fd < 0 || ::fstat(fd, &held) != 0 || held.st_dev != st.st_dev || held.st_ino != st.st_ino)
        return -1;
    return fd;
}

} // namespace

bool saveFile(const std::string &path, std::string_view bytes) {
    if (path.empty())
        return false;
    std::string target = path;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return false;
        if (!S_ISREG(st.st_mode))
            return writeInPlace(path, bytes, false);
        if (const int fd = descriptorNamedBy(path, st); fd >= 0)
            return writeAll(fd, bytes);
        if (!mayWriteFile(path, st))
            return false;
        // Replace the file a link leads to, never the link.
        char *real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return false;
        target = real;
        std::free(real);
        if (st.st_nlink > 1)
            return writeInPlace(target, bytes, true);
    } else {
        if (errno != ENOENT)
            return false;
        target = danglingLinkTarget(path);
    }

    const std::string folder = folderOf(target);
    removeStaleSaveFiles(folder);
    // A new file is created with 0666 and so gets what the umask leaves; a replacement starts private
    // and takes the old file's mode once written.
    std::string temp;
    int handle = -1;
    const int fd = createSaveTemp(folder, exists ? 0600 : 0666, temp, handle);
    if (fd < 0)
        // A folder the user may not write can still hold a file the user may write.
        return exists && writeInPlace(target, bytes, true);
    // A replacement must keep the file's owner and group; where the user may not give them (a file of
    // another user, writable through its group) the file is written in place instead, as it is.
    if (exists && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        forgetPath(handle);
        return writeInPlace(target, bytes, true);
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && exists)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(temp.c_str());
    forgetPath(handle);
    if (ok) {
        // Make the rename itself durable.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return ok;
}

bool readFileBytes(const std::string &path, std::string &content) {
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only a regular file has an end the reader can count on: a device may never end and a pipe may never
    // be written; both are refused, as a document is always a file on disk.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        const int flags = ::fcntl(fd, F_GETFL);
        ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    std::string raw;
    if (ok && S_ISREG(st.st_mode))
        raw.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            raw.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    ::close(fd);
    if (ok)
        content = std::move(raw);
    return ok;
}

} // namespace basepad
