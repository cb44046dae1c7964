#pragma once
#include <string>
#include <string_view>

namespace basepad {

// Temporary files and folders carry the program's mark and the process id (for people reading the folder);
// a run holds an advisory lock on each while it lives (on a save temporary itself, on the file ".lock"
// inside an alignment folder), so that a later start tells the leftovers of a killed run (lock free, older
// than a minute) from those of a run still going, in any PID namespace:
//   save temporaries, beside the document:  ".bp" PID "-" 4 characters
//   an alignment's private folder, in the system's temporary directory: "basepad-align-" PID "-" 6 characters

/// Creates a save temporary of this process in folder (exclusively, with the given mode, locked until the
/// descriptor is closed) and notes it for removal before it exists, so that no signal finds it unnoted.
/// Returns the open descriptor, or
/// -1 with errno set; path and handle (for forgetPath) are set on success.
int createSaveTemp(const std::string &folder, unsigned mode, std::string &path, int &handle);

/// Creates this process's private alignment folder (mode 0700) in folder, noted likewise, with its lock
/// file held through lock (close it after removing the folder; -1 when it could not be made). Returns its
/// path, empty when it cannot be created.
std::string createAlignFolder(const std::string &folder, int &handle, int &lock);

/// Notes a temporary path to remove if the process is ended by SIGTERM, SIGHUP or SIGINT; a folder is
/// removed with the files in it. Returns a handle for forgetPath, -1 when the path could not be noted
/// (the list is full or the path too long), which is harmless: the next start removes it instead.
int rememberPath(const std::string &path, bool folder);
/// Forgets a path noted by rememberPath (no effect for -1).
void forgetPath(int handle);

/// Installs the handlers that remove the noted paths and then end the process by the same signal.
/// A signal that is ignored (nohup) stays ignored.
void installTempCleanup();

/// Removes the leftovers of killed runs of this program: alignment folders in the system's temporary
/// directory and save temporaries in the current folder.
void removeStaleTemporaries();

/// Removes the save temporaries of killed runs in one folder (those saves write their temporary there).
void removeStaleSaveFiles(const std::string &folder);

} // namespace basepad
