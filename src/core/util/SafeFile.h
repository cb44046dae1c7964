#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basepad {

/// Saves bytes to path the way a careful editor does, so that a save never costs the file what it is:
/// - a symbolic link is followed and its target saved (a dangling link creates its target);
/// - a device or standard output (/dev/stdout) is written in place; a FIFO too, but only when a reader
///   has it open (never waiting for one: see saveFailureMessage);
/// - a file the user may not write is refused (see mayWriteFile);
/// - a regular file is written to a short temporary name in its folder, flushed, given the old file's
///   mode (and owner where permitted) and renamed over it, so a failed save leaves the old file whole;
/// - a file that cannot be replaced keeping what it is (other hard links, a folder the user may not
///   write, an owner the user may not give) is written over in place, but only from a complete copy:
///   the copy (beside the file where the folder allows, else in the user's cache folder) and a note of
///   the save (in the cache folder) are written first, and both are kept until the file has been
///   written, flushed and read back; a save killed meanwhile is found by findInterruptedSaves;
/// - a new file gets 0666 less the umask.
/// False when the file could not be written.
bool saveFile(const std::string &path, std::string_view bytes);

/// What the last failed saveFile of this thread says to the user: "Cannot write the file", or "Cannot
/// write the file: no reader" for a FIFO no program reads.
const char *saveFailureMessage();

/// What a command or window says when memory ran out for a file or a result.
inline constexpr const char *kOutOfMemory = "Out of memory";

/// The largest file readFileBytes reads (4 GB): a bigger one is refused before anything is read.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{4} << 30;

enum class ReadFailure { None, CannotOpen, TooLarge };

/// Reads the whole of a file into content. Only regular files and pipes are read: a directory or a
/// device (/dev/zero would never end) is refused, and opening a named pipe does not wait for a writer.
/// A file over kMaxReadBytes is refused unread; a file too large for memory fails without throwing.
/// False when the file cannot be opened or read; failure (when given) then tells why.
bool readFileBytes(const std::string &path, std::string &content, ReadFailure *failure = nullptr);

/// What to tell the user when path could not be read: the message for a file over the read limit, else
/// "Cannot open the file".
std::string cannotOpenMessage(const std::string &path);

/// The message for a file over the read limit: "File too large: 100 GB (the limit is 4 GB)".
std::string fileTooLargeMessage(std::uint64_t size);

/// A save in place killed before it finished: its note, the complete copy it wrote first, and the file
/// it was writing.
struct InterruptedSave {
    std::string target;
    std::string copy;
    std::string note;
};

/// The interrupted saves of killed runs, for the next start to offer restoring. Notes whose save is still
/// running (its lock is held) are left alone. Notes that need no question are settled silently: a copy
/// that is not complete (the file was not touched yet) or a file that already holds the whole copy.
std::vector<InterruptedSave> findInterruptedSaves();

/// Writes the copy over the target as the save would have (in place, flushed, read back), then removes
/// the copy and the note. False when the target could not be written; the copy is then kept.
bool restoreInterruptedSave(const InterruptedSave &save);

/// Removes the copy and the note of an interrupted save the user chose not to restore.
void discardInterruptedSave(const InterruptedSave &save);

/// The folder holding the notes of saves in place (and their copies where the file's folder cannot):
/// $XDG_CACHE_HOME/basepad/saves or ~/.cache/basepad/saves, else one of the system's temporary folder.
std::string saveNotesFolder();

namespace detail {

/// The steps of a save in place, in order, for tests that end the writer at each one.
enum class SaveStep {
    noteWritten,
    copyCreated,
    copyPartlyWritten,
    copyWritten,
    targetOpened,
    targetPartlyWritten,
    targetWritten,
    targetFlushed,
    targetVerified,
    copyRemoved,
};
inline constexpr int kSaveSteps = 10;

/// Called at each step of a save in place (tests only; nullptr for none).
void setSaveStepHook(void (*hook)(SaveStep));

/// The save in place with a copy, with the copy written in copyFolder (tests reach the cache-folder case
/// through it without a folder they may not write).
bool saveInPlaceWithCopy(const std::string &target, std::string_view bytes, const std::string &copyFolder);

} // namespace detail

} // namespace basepad
