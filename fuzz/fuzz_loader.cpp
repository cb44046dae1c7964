// libFuzzer target for the alignment engine's sequence loader: any bytes, loaded as a replacing and then
// an appending load, must end in a result, never a crash, a hang or an out-of-bounds access.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc/core fuzz/fuzz_loader.cpp \
//       src/core/align/*.cpp -o fuzz_loader
//   ./fuzz_loader -max_len=4096 corpus-dir tests/fixtures/align/fuzz-corpus
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "core/align/Engine.h"
#include "core/align/WorkFolder.h"

namespace {

struct Silent : basepad::align::EngineMessages {
    char prompt(const std::string &) override { return 'n'; }
    void fatal(const std::string &) override {}
    void error(const std::string &) override {}
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void checkState(const basepad::align::Engine &e) {
    check(e.seqCount >= 0);
    if (e.seqCount == 0)
        return;
    check(e.seqResidues.size() == static_cast<std::size_t>(e.seqCount) + 1);
    check(e.distMatrix.size() == static_cast<std::size_t>(e.seqCount) + 1);
    for (int i = 1; i <= e.seqCount; ++i) {
        check(e.seqResidues[i].size() == static_cast<std::size_t>(e.seqLengths[i]) + 2);
        check(e.seqResidues[i].back() == basepad::align::kEndMarker);
        check(e.seqNames[i].size() <= 30 && e.seqTitles[i].size() <= 60);
        check(e.outputOrder[i] == i);
        check(2 * e.seqLengths[i] <= e.maxAlnLength);
    }
    check(e.maxNameLength >= 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static basepad::align::WorkFolder folder;
    static const std::string path = folder.filePath("input");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));

    Silent messages;
    basepad::align::Engine engine(messages);
    engine.init();
    engine.seqFileName = path;
    int n = engine.loadSequences(false);
    check(n >= -1 && n == (n > 0 ? engine.seqCount : n));
    checkState(engine);
    int before = engine.seqCount;
    int m = engine.loadSequences(true);
    check(m >= -1 && engine.seqCount == before + (m > 0 ? m : 0));
    checkState(engine);
    return 0;
}
