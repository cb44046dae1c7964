// `basepad-cli align` with the engine's thread count and vector width set first, for comparing the
// output of different settings and builds (tools/compare_align.py):
//     align_runner [--threads N] [--vector-width W] ALIGN-ARGS...
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "core/align/PairwiseDistances.h"
#include "core/util/TempCleanup.h"

int main(int argc, char **argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args{"align"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--threads" || a == "--vector-width") && i + 1 < argc) {
            const int value = std::stoi(argv[++i]);
            if (a == "--threads")
                basepad::align::setPairwiseThreads(value);
            else
                basepad::align::setPairwiseVectorWidth(value);
        } else {
            args.push_back(a);
        }
    }
    basepad::removeStaleTemporaries();
    basepad::installTempCleanup();
    const int status = basepad::cli::run(args, std::cout, std::cerr);
    std::cout.flush();
    return status;
}
