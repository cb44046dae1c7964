// A whole alignment run on small inputs: load, distances, guide tree, progressive alignment and the
// rows the window shows after it. Inputs are kept small so that one run stays in milliseconds. An input
// whose first byte is "@" runs the rest in the mode the second byte picks (fast, accurate, standard).
#include "FuzzSupport.h"

#include "core/align/AlignmentRun.h"
#include "core/alignment/AlignedFile.h"
#include "core/alignment/AlignmentWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace basepad;
    if (size > 4096)
        return 0;
    fuzz::SilentMessages messages;
    align::Engine engine(messages);
    engine.options.stripAllGaps = true;
    if (size >= 2 && data[0] == '@') {
        const align::AlignMode modes[] = {align::AlignMode::fast, align::AlignMode::accurate,
                                          align::AlignMode::standard};
        engine.options.mode = modes[data[1] % 3];
        data += 2;
        size -= 2;
    }
    engine.init();
    const int n = engine.loadSequences(fuzz::bytesOf(data, size), false).count;
    if (n < 1 || n > 8)
        return 0;
    for (int i = 1; i <= engine.sequences.count; ++i)
        if (engine.sequences.lengths[i] > 300)
            return 0;
    align::runAlignment(engine, "tree");
    const AlignedRows rows = rowsAfterRun(engine);
    fuzz::check(rows.names.size() == static_cast<std::size_t>(engine.sequences.count) &&
                rows.texts.size() == rows.names.size());
    alignedFileText(rowsInOutputOrder(engine));
    return 0;
}
