#pragma once
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"

namespace clitest {

/// What one in-process run of basepad-cli gave.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

inline CliResult runCli(const std::vector<std::string> &args) {
    std::ostringstream out, err;
    const int status = basepad::cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

/// The bytes of a file, as they are (goldens and written outputs).
inline std::string fileBytes(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

} // namespace clitest
