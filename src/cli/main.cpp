/*
 * Command-line entry: clears old temporaries, arms their cleanup, then runs the CLI on the
 * arguments after the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "core/util/TempCleanup.h"

int main(int argc, char **argv) {
    std::ios::sync_with_stdio(false);
    basepad::removeStaleTemporaries();
    basepad::installTempCleanup();
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = basepad::cli::run(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
