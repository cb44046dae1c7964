// The alignment engine's sequence loader: any bytes, loaded as a replacing and then an appending load,
// end in a result and a consistent engine, never a crash, a hang or an out-of-bounds access.
#include "FuzzSupport.h"

namespace {

using basepad::fuzz::check;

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
    basepad::fuzz::SilentMessages messages;
    basepad::align::Engine engine(messages);
    engine.init();
    engine.seqFileName = basepad::fuzz::inputFile(basepad::fuzz::bytesOf(data, size));
    int n = engine.loadSequences(false);
    check(n >= -1 && n == (n > 0 ? engine.seqCount : n));
    checkState(engine);
    int before = engine.seqCount;
    int m = engine.loadSequences(true);
    check(m >= -1 && engine.seqCount == before + (m > 0 ? m : 0));
    checkState(engine);
    return 0;
}
