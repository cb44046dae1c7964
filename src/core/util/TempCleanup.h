#pragma once
#include <string>

namespace basepad {

// Temporary files and folders carry the program's mark and the process id, so that a later start can
// tell the leftovers of a killed run (whose process is gone) from those of a run still going:
//   save temporaries, beside the document:  ".bp" PID "-" 4 characters
//   an alignment's private folder, in the system's temporary directory: "basepad-align-" PID "-" 6 characters

/// A short unused-looking name for a save temporary of this process (random last 4 characters).
std::string saveTempName();

/// The mkdtemp pattern of this process's alignment folder inside folder.
std::string alignFolderPattern(const std::string &folder);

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
