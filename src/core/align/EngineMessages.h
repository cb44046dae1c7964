#pragma once
#include <string>

namespace basepad::align {

/// How the engine talks to the user. The owner implements it: an alignment window shows message boxes
/// and sets its status bar, basepad-cli writes to standard error, a test records. None of these may end
/// the program; the engine goes on and returns its own failure value.
class EngineMessages {
public:
    virtual ~EngineMessages() = default;
    /// Yes/No question captioned "Prompt"; returns 'y' for Yes, else 'n'.
    virtual char prompt(const std::string &text) = 0;
    virtual void fatal(const std::string &text) = 0;   ///< OK box captioned "Fatal"
    virtual void error(const std::string &text) = 0;   ///< OK box captioned "Error"
    virtual void warning(const std::string &text) = 0; ///< OK box captioned "Warning"
    virtual void status(const std::string &text) = 0;  ///< status-bar text of the alignment window
};

} // namespace basepad::align
