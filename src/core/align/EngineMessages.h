#pragma once
#include <cstdio>
#include <new>
#include <string>
#include <type_traits>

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

/// printf-style formatting of an engine message. The arguments must be numbers, characters or C strings
/// (the compiler cannot check a format against a pack, so at least the kinds are checked here). A format
/// that snprintf rejects comes back as it is; a text too large for the memory becomes "Out of memory\n".
template <class... Args> std::string formatMessage(const char *format, Args... args) {
    static_assert(((std::is_arithmetic_v<Args> || std::is_pointer_v<Args>) && ...),
                  "engine messages take numbers and C strings");
    if constexpr (sizeof...(Args) == 0) {
        return format;
    } else {
        try {
            char small[256];
            const int needed = std::snprintf(small, sizeof small, format, args...);
            if (needed < 0)
                return format;
            if (static_cast<std::size_t>(needed) < sizeof small)
                return std::string(small, static_cast<std::size_t>(needed));
            std::string text(static_cast<std::size_t>(needed) + 1, '\0');
            std::snprintf(text.data(), text.size(), format, args...);
            text.resize(static_cast<std::size_t>(needed));
            return text;
        } catch (const std::bad_alloc &) {
            return "Out of memory\n";
        }
    }
}

} // namespace basepad::align
