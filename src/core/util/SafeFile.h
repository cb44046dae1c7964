#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// Saves bytes to path the way a careful editor does, so that a save never costs the file what it is:
/// - a symbolic link is followed and its target saved (a dangling link creates its target);
/// - a device, FIFO or standard output (/dev/stdout) is written in place;
/// - a file the user may not write is refused (see mayWriteFile);
/// - a regular file is written to a short temporary name in its folder, flushed, given the old file's
///   mode (and owner where permitted) and renamed over it, so a failed save leaves the old file whole;
///   a file with other hard links is written in place instead, so that every link sees the save;
/// - a new file gets 0666 less the umask.
/// False when the file could not be written.
bool saveFile(const std::string &path, std::string_view bytes);

/// Reads the whole of a file into content. Only regular files and pipes are read: a directory or a
/// device (/dev/zero would never end) is refused, and opening a named pipe does not wait for a writer.
/// False when the file cannot be opened or read.
bool readFileBytes(const std::string &path, std::string &content);

} // namespace basepad
