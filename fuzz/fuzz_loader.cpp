// libFuzzer target for the alignment engine's sequence loader: any bytes, loaded as a replacing and then
// an appending load, must end in a result, never a crash, a hang or an out-of-bounds access.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -o fuzz_loader
//       fuzz/fuzz_loader.cpp src/core/align/*.cpp            (one command line)
//   ./fuzz_loader -max_len=4096 corpus-dir tests/fixtures/align/fuzz-corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/align/Engine.h"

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
    Silent messages;
    basepad::align::Engine engine(messages);
    engine.init();
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const auto first = engine.loadSequences(content, false);
    check(first.loaded() ? first.count == engine.seqCount : first.count == 0 && engine.seqCount == 0);
    checkState(engine);
    const int before = engine.seqCount;
    const auto second = engine.loadSequences(content, true);
    check(engine.seqCount == before + second.count && (second.loaded() || second.count == 0));
    checkState(engine);
    return 0;
}
