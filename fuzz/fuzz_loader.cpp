// The alignment engine's sequence loader: any bytes, loaded as a replacing and then an appending load,
// end in a result and a consistent engine, never a crash, a hang or an out-of-bounds access.
#include <string_view>

#include "FuzzSupport.h"

namespace {

using basepad::fuzz::check;

void checkState(const basepad::align::Engine &e) {
    check(e.sequences.count >= 0);
    if (e.sequences.count == 0)
        return;
    check(e.sequences.residues.size() == static_cast<std::size_t>(e.sequences.count) + 1);
    check(e.result.distances.size() == static_cast<std::size_t>(e.sequences.count) + 1);
    for (int i = 1; i <= e.sequences.count; ++i) {
        check(e.sequences.residues[i].size() == static_cast<std::size_t>(e.sequences.lengths[i]) + 2);
        check(e.sequences.residues[i].back() == basepad::align::kEndMarker);
        check(e.sequences.names[i].size() <= 30 && e.sequences.titles[i].size() <= 60);
        check(e.result.outputOrder[i] == i);
        check(2 * e.sequences.lengths[i] <= e.sequences.maxAlnLength);
    }
    check(e.sequences.maxNameLength >= 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    basepad::fuzz::SilentMessages messages;
    basepad::align::Engine engine(messages);
    engine.init();
    const std::string_view content(reinterpret_cast<const char *>(data), size);
    const auto first = engine.loadSequences(content, false);
    check(first.loaded() ? first.count == engine.sequences.count : first.count == 0 && engine.sequences.count == 0);
    checkState(engine);
    const int before = engine.sequences.count;
    const auto second = engine.loadSequences(content, true);
    check(engine.sequences.count == before + second.count && (second.loaded() || second.count == 0));
    checkState(engine);
    return 0;
}
