#pragma once
// Shared pieces of the fuzz targets: an engine owner that shows nothing, a check that stops the run
// where a fuzzer sees it, and a scratch file that holds the input for readers that take a path.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/align/Engine.h"
#include "core/align/WorkFolder.h"

namespace basepad::fuzz {

struct SilentMessages : align::EngineMessages {
    char prompt(const std::string &) override { return 'y'; }
    void fatal(const std::string &) override {}
    void error(const std::string &) override {}
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

inline void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

inline std::string_view bytesOf(const std::uint8_t *data, std::size_t size) {
    return {reinterpret_cast<const char *>(data), size};
}

/// Writes the input to one file of a folder kept for the whole run and returns its path.
inline const std::string &inputFile(std::string_view bytes) {
    static align::WorkFolder folder;
    static const std::string path = folder.filePath("input");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace basepad::fuzz
