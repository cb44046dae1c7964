#include "core/util/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/util/FileName.h"
#include "core/util/TempCleanup.h"

namespace basepad {

namespace {

constexpr const char *kCannotWrite = "Cannot write the file";
constexpr const char *kNoReader = "Cannot write the file: no reader";
thread_local const char *lastSaveFailure = kCannotWrite;

// Pieces of a copy are written and compared this many bytes at a time.
constexpr std::size_t kChunk = std::size_t{1} << 18;

void (*saveStepHook)(detail::SaveStep) = nullptr;

void step(detail::SaveStep s) {
    if (saveStepHook)
        saveStepHook(s);
}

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

// Reads exactly size bytes at offset (less only at the end of the file); false on an error.
bool readAt(int fd, char *into, std::size_t size, off_t offset, std::size_t &got) {
    got = 0;
    while (got < size) {
        const ssize_t r = ::pread(fd, into + got, size - got, offset + static_cast<off_t>(got));
        if (r > 0)
            got += static_cast<std::size_t>(r);
        else if (r == 0)
            break;
        else if (errno != EINTR)
            return false;
    }
    return true;
}

std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}
constexpr std::uint64_t kFnvStart = 0xcbf29ce484222325ULL;

// Whether the user may write an existing file. The kernel's answer covers owner, groups, ACLs and
// read-only mounts, but for root it is always yes. As editors do, a file whose mode gives write
// permission to nobody (0444) is taken as marked read-only, for root too: a save must not quietly
// replace what its owner protected.
bool mayWriteFile(const std::string &path, const struct stat &st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    return ::geteuid() != 0 || (st.st_mode & 0222) != 0;
}

// Writes a device, FIFO or standard output in place. A FIFO is opened without waiting: with no reader
// the open fails at once (ENXIO) instead of blocking the program until one comes.
bool writeStream(const std::string &path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENXIO)
            lastSaveFailure = kNoReader;
        return false;
    }
    // Once open, the writes may wait for the reader as any pipe writer does.
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    ok = ok && writeAll(fd, bytes);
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

void syncFolder(const std::string &folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// ---- Saves in place from a complete copy ----------------------------------------------------------

// A note of a save in place: "basepad save note 1", then the copy's size and checksum, then the target's
// and the copy's paths, each as its length on a line and the bytes (a path may hold a line break).
struct SaveNote {
    std::string target;
    std::string copy;
    std::uint64_t size = 0;
    std::uint64_t sum = 0;
};

constexpr std::string_view kNoteHead = "basepad save note 1\n";
constexpr std::string_view kNoteSuffix = ".note";
// How old an unlocked file must be before it counts as left behind (between its creation and its lock).
constexpr long kUnlockedGraceSeconds = 60;

std::string noteText(const SaveNote &note) {
    std::string text(kNoteHead);
    text += std::to_string(note.size) + " " + std::to_string(note.sum) + "\n";
    for (const std::string *path : {&note.target, &note.copy})
        text += std::to_string(path->size()) + "\n" + *path + "\n";
    return text;
}

bool parseNote(std::string_view text, SaveNote &note) {
    if (!text.starts_with(kNoteHead))
        return false;
    text.remove_prefix(kNoteHead.size());
    auto number = [&text](std::uint64_t &value, char end) {
        const auto [past, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || past == text.data() + text.size() || *past != end)
            return false;
        text.remove_prefix(static_cast<std::size_t>(past - text.data()) + 1);
        return true;
    };
    auto path = [&](std::string &into) {
        std::uint64_t length = 0;
        if (!number(length, '\n') || length == 0 || length >= text.size() || text[length] != '\n')
            return false;
        into.assign(text.substr(0, length));
        text.remove_prefix(length + 1);
        return true;
    };
    return number(note.size, ' ') && number(note.sum, '\n') && path(note.target) && path(note.copy) && text.empty();
}

std::string randomName(std::string_view prefix, std::string_view suffix) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name(prefix);
    for (int i = 0; i < 10; ++i)
        name += letters[random() % (sizeof letters - 1)];
    name += suffix;
    return name;
}

// Creates a new file named prefix + random letters in folder; the descriptor, or -1.
int createUnique(const std::string &folder, std::string_view prefix, std::string_view suffix, int flags,
                 std::string &path) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string candidate = folder + "/" + randomName(prefix, suffix);
        const int fd = ::open(candidate.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            path = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

std::string systemTempFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : base.string();
}

bool makeFolders(const std::string &path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

// Writes the copy's bytes over target from the open copy, in place: room first (a full disk fails before
// the old text is touched), then the bytes in one pass, the new length, a flush, and a read-back that
// compares the target with the copy. Steps are reported as the save's.
bool writeOverFromCopy(const std::string &target, int copy, std::uint64_t size, bool create, bool &touched) {
    touched = false;
    const int flags = O_CLOEXEC | O_NOCTTY | (create ? O_CREAT : 0);
    int fd = ::open(target.c_str(), O_RDWR | flags, 0666);
    // A file the user may write but not read is written all the same, without the read-back.
    const bool readable = fd >= 0;
    if (fd < 0)
        fd = ::open(target.c_str(), O_WRONLY | flags, 0666);
    if (fd < 0)
        return false;
    step(detail::SaveStep::targetOpened);
    bool ok = true;
    if (size > 0) {
        const int r = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
        ok = r == 0 || r == EOPNOTSUPP || r == EINVAL;
    }
    touched = ok;
    std::string piece(kChunk, '\0'), held(kChunk, '\0');
    for (std::uint64_t at = 0; ok && at < size; at += kChunk) {
        std::size_t got = 0;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - at));
        ok = readAt(copy, piece.data(), want, static_cast<off_t>(at), got) && got == want;
        for (std::size_t done = 0; ok && done < got;) {
            const ssize_t w = ::pwrite(fd, piece.data() + done, got - done, static_cast<off_t>(at + done));
            if (w > 0)
                done += static_cast<std::size_t>(w);
            else if (!(w < 0 && errno == EINTR))
                ok = false;
        }
        if (ok && at == 0 && size > kChunk)
            step(detail::SaveStep::targetPartlyWritten);
    }
    if (ok)
        step(detail::SaveStep::targetWritten);
    ok = ok && ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
    if (ok)
        step(detail::SaveStep::targetFlushed);
    for (std::uint64_t at = 0; ok && readable && at < size; at += kChunk) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - at));
        std::size_t got = 0, gotHeld = 0;
        ok = readAt(copy, piece.data(), want, static_cast<off_t>(at), got) &&
             readAt(fd, held.data(), want, static_cast<off_t>(at), gotHeld) && got == want && gotHeld == want &&
             std::string_view(piece.data(), want) == std::string_view(held.data(), want);
    }
    ok = ::close(fd) == 0 && ok;
    if (ok)
        step(detail::SaveStep::targetVerified);
    return ok;
}

// The size and checksum of an open file's bytes; false when it cannot be read.
bool measure(int fd, std::uint64_t &size, std::uint64_t &sum) {
    std::string piece(kChunk, '\0');
    size = 0;
    sum = kFnvStart;
    for (;;) {
        std::size_t got = 0;
        if (!readAt(fd, piece.data(), kChunk, static_cast<off_t>(size), got))
            return false;
        sum = fnv1a(sum, std::string_view(piece.data(), got));
        size += got;
        if (got < kChunk)
            return true;
    }
}

bool readSmallFile(int fd, std::string &text) {
    text.clear();
    char buffer[4096];
    for (;;) {
        std::size_t got = 0;
        if (!readAt(fd, buffer, sizeof buffer, static_cast<off_t>(text.size()), got))
            return false;
        text.append(buffer, got);
        if (got < sizeof buffer || text.size() > (1 << 16))
            return true;
    }
}

// Whether the file at path holds exactly the copy's bytes.
bool holdsCopy(const std::string &path, const SaveNote &note) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    std::uint64_t size = 0, sum = 0;
    const bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      static_cast<std::uint64_t>(st.st_size) == note.size && measure(fd, size, sum) &&
                      size == note.size && sum == note.sum;
    ::close(fd);
    return same;
}

void removeSave(const std::string &copy, const std::string &note) {
    if (!copy.empty())
        ::unlink(copy.c_str());
    ::unlink(note.c_str());
}

} // namespace

namespace detail {

void setSaveStepHook(void (*hook)(SaveStep)) { saveStepHook = hook; }

bool saveInPlaceWithCopy(const std::string &target, std::string_view bytes, const std::string &copyFolder) {
    const std::string notes = saveNotesFolder();
    if (notes.empty())
        return false;
    SaveNote note;
    note.target = target;
    note.size = bytes.size();
    note.sum = fnv1a(kFnvStart, bytes);

    // The note is written under a temporary name, locked for as long as this save runs, and names the
    // copy before the copy exists; only then is the copy created and the note published whole. A run killed
    // before that leaves a temporary note, which the next start removes with the copy it names.
    std::string noteTemp;
    const int noteFd = createUnique(notes, ".tmp-", "", O_RDWR, noteTemp);
    if (noteFd < 0)
        return false;
    bool ok = ::flock(noteFd, LOCK_EX) == 0;
    int copy = -1;
    // The copy goes beside the file where the folder allows, else into the notes' folder.
    for (const std::string &folder : {copyFolder, notes}) {
        for (int tries = 0; ok && copy < 0 && tries < 100; ++tries) {
            note.copy = folder + "/" + randomName(".bpcopy-", "");
            ok = ::ftruncate(noteFd, 0) == 0 && ::lseek(noteFd, 0, SEEK_SET) == 0 && writeAll(noteFd, noteText(note)) &&
                 ::fsync(noteFd) == 0;
            if (ok)
                copy = ::open(note.copy.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (copy < 0 && errno != EEXIST)
                break;
        }
        if (copy >= 0)
            break;
    }
    ok = ok && copy >= 0;
    const std::string notePath = notes + "/" + randomName("", kNoteSuffix);
    ok = ok && ::rename(noteTemp.c_str(), notePath.c_str()) == 0;
    if (!ok) {
        if (copy >= 0) {
            ::close(copy);
            ::unlink(note.copy.c_str());
        }
        ::unlink(noteTemp.c_str());
        ::close(noteFd);
        return false;
    }
    syncFolder(notes);
    step(SaveStep::noteWritten);
    step(SaveStep::copyCreated);
    const std::string &copyPath = note.copy;

    for (std::size_t at = 0; ok && at < bytes.size(); at += kChunk) {
        ok = writeAll(copy, bytes.substr(at, kChunk));
        if (ok && at == 0 && bytes.size() > kChunk)
            step(SaveStep::copyPartlyWritten);
    }
    ok = ok && ::fsync(copy) == 0;
    if (ok) {
        syncFolder(folderOf(copyPath));
        step(SaveStep::copyWritten);
    }
    bool touched = false;
    ok = ok && writeOverFromCopy(target, copy, note.size, false, touched);
    ::close(copy);
    // The copy is kept, with its note, when the target could not be written whole: the next start
    // offers it. A save that failed before the target was touched leaves nothing behind.
    if (ok) {
        ::unlink(copyPath.c_str());
        step(SaveStep::copyRemoved);
        ::unlink(notePath.c_str());
    } else if (!touched || holdsCopy(target, note)) {
        removeSave(copyPath, notePath);
    }
    ::close(noteFd);
    return ok;
}

} // namespace detail

namespace {

// A file that cannot be replaced by rename: written in place from a complete copy.
bool saveInPlace(const std::string &target, std::string_view bytes) {
    return detail::saveInPlaceWithCopy(target, bytes, folderOf(target));
}

} // namespace

std::string saveNotesFolder() {
    std::string base;
    if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/')
        base = cache;
    else if (const char *home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.cache";
    if (!base.empty() && makeFolders(base + "/basepad/saves"))
        return base + "/basepad/saves";
    // No cache folder: one private folder per user in the system's temporary folder.
    const std::string fallback = systemTempFolder() + "/basepad-saves-" + std::to_string(::geteuid());
    ::mkdir(fallback.c_str(), 0700);
    struct stat st {};
    if (::lstat(fallback.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
        (st.st_mode & 077) == 0)
        return fallback;
    return {};
}

const char *saveFailureMessage() { return lastSaveFailure; }

bool saveFile(const std::string &path, std::string_view bytes) {
    lastSaveFailure = kCannotWrite;
    if (path.empty())
        return false;
    std::string target = path;
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return false;
        if (!S_ISREG(st.st_mode))
            return writeStream(path, bytes);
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
            return saveInPlace(target, bytes);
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
        return exists && saveInPlace(target, bytes);
    // A replacement must keep the file's owner and group; where the user may not give them (a file of
    // another user, writable through its group) the file is written in place instead, as it is.
    if (exists && ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        forgetPath(handle);
        return saveInPlace(target, bytes);
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && exists)
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    // The temporary stays open (and so locked) until it has its final name: the start-up clean-up of
    // another run leaves a locked temporary alone.
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok)
        ::unlink(temp.c_str());
    forgetPath(handle);
    if (ok)
        // Make the rename itself durable.
        syncFolder(folder);
    return ok;
}

std::vector<InterruptedSave> findInterruptedSaves() {
    std::vector<InterruptedSave> found;
    const std::string notes = saveNotesFolder();
    if (notes.empty())
        return found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(notes, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::string path = it->path().string();
        const bool isNote = name.size() > kNoteSuffix.size() && name.ends_with(kNoteSuffix) && name[0] != '.';
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A save still running holds its note's lock.
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        SaveNote note;
        std::string text;
        const bool parsed = readSmallFile(fd, text) && parseNote(text, note);
        if (!isNote) {
            // A note killed before it was published names a copy that was never written to; both go once
            // the note is old enough not to be one being written this moment (its lock not yet taken).
            if (name.starts_with(".tmp-") && std::time(nullptr) - st.st_mtime > kUnlockedGraceSeconds)
                removeSave(parsed ? note.copy : std::string(), path);
        } else if (!parsed) {
            ::unlink(path.c_str());
        } else if (!holdsCopy(note.copy, note) || holdsCopy(note.target, note)) {
            // Either the copy never became whole, so the target was never touched, or the target already
            // holds the whole copy: nothing to ask.
            removeSave(note.copy, path);
        } else {
            found.push_back({note.target, note.copy, path});
        }
        ::close(fd);
    }
    return found;
}

bool restoreInterruptedSave(const InterruptedSave &save) {
    const int noteFd = ::open(save.note.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (noteFd < 0)
        return false;
    SaveNote note;
    std::string text;
    bool ok = ::flock(noteFd, LOCK_EX | LOCK_NB) == 0 && readSmallFile(noteFd, text) && parseNote(text, note) &&
              note.copy == save.copy && note.target == save.target;
    const int copy = ok ? ::open(save.copy.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    bool touched = false;
    ok =
        ok && copy >= 0 && holdsCopy(save.copy, note) && writeOverFromCopy(save.target, copy, note.size, true, touched);
    if (copy >= 0)
        ::close(copy);
    if (ok)
        removeSave(save.copy, save.note);
    ::close(noteFd);
    return ok;
}

void discardInterruptedSave(const InterruptedSave &save) { removeSave(save.copy, save.note); }

std::string fileTooLargeMessage(std::uint64_t size) {
    // Sizes in units of 2^30 bytes, whole from 10 on, else with one decimal unless it is .0.
    const double gb = static_cast<double>(size) / static_cast<double>(std::uint64_t{1} << 30);
    char number[32];
    std::snprintf(number, sizeof number, gb >= 10 ? "%.0f" : "%.1f", gb);
    std::string shown = number;
    if (shown.ends_with(".0"))
        shown.resize(shown.size() - 2);
    return "File too large: " + shown + " GB (the limit is " + std::to_string(kMaxReadBytes >> 30) + " GB)";
}

std::string cannotOpenMessage(const std::string &path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes)
        return fileTooLargeMessage(static_cast<std::uint64_t>(st.st_size));
    return "Cannot open the file";
}

bool readFileBytes(const std::string &path, std::string &content, ReadFailure *failure) {
    if (failure)
        *failure = ReadFailure::CannotOpen;
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // Only a regular file has an end the reader can count on: a device may never end and a pipe may never
    // be written; both are refused, as a document is always a file on disk.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes) {
        ::close(fd);
        if (failure)
            *failure = ReadFailure::TooLarge;
        return false;
    }
    if (ok) {
        const int flags = ::fcntl(fd, F_GETFL);
        ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    // Read straight into the one string the caller keeps, sized once from the file's length.
    std::string raw;
    if (ok)
        raw.resize(static_cast<std::size_t>(st.st_size));
    std::size_t filled = 0;
    while (ok) {
        if (filled == raw.size()) {
            // The file grew since it was measured: read on in pieces, under the same limit.
            if (raw.size() >= kMaxReadBytes) {
                char probe;
                const ssize_t more = ::read(fd, &probe, 1);
                if (more > 0 && failure)
                    *failure = ReadFailure::TooLarge;
                ok = more == 0;
                break;
            }
            raw.resize(std::min<std::size_t>(raw.size() + (1 << 16), kMaxReadBytes));
        }
        const ssize_t got = ::read(fd, raw.data() + filled, raw.size() - filled);
        if (got > 0)
            filled += static_cast<std::size_t>(got);
        else if (got == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    ::close(fd);
    if (ok) {
        raw.resize(filled);
        content = std::move(raw);
        if (failure)
            *failure = ReadFailure::None;
    }
    return ok;
}

} // namespace basepad
