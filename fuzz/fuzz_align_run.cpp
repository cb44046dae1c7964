// A whole alignment run on small inputs: load, distances, guide tree, progressive alignment and the
// rows the window shows after it. Inputs are kept small so that one run stays in milliseconds. An input
// whose first byte is "@" runs the rest in the mode the second byte picks (fast, accurate, standard).
#include "FuzzSupport.h"

#include "core/align/Aligner.h"
#include "core/alignment/AlignedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace basepad;
    if (size > 4096)
        return 0;
    fuzz::SilentMessages messages;
    align::AlignOptions options;
    if (size >= 2 && data[0] == '@') {
        const align::AlignMode modes[] = {align::AlignMode::fast, align::AlignMode::accurate,
                                          align::AlignMode::standard};
        options.mode = modes[data[1] % 3];
        data += 2;
        size -= 2;
    }
    const std::string bytes(fuzz::bytesOf(data, size));
    // Only small sets are run: a load alone says how large this one is.
    align::Engine sizing(messages);
    sizing.init();
    const int n = sizing.loadSequences(bytes, false).count;
    if (n < 1 || n > 8)
        return 0;
    for (int i = 1; i <= sizing.sequences.count; ++i)
        if (sizing.sequences.lengths[i] > 300)
            return 0;
    const align::AlignOutcome run = align::align(align::AlignInput::ofFileBytes(bytes), options, messages);
    fuzz::check(run.loaded && run.rows.size() == static_cast<std::size_t>(n));
    AlignedRows rows;
    for (const auto &row : run.rows) {
        rows.names.push_back(row.name);
        rows.texts.push_back(row.text);
    }
    fuzz::check(run.status != align::RunStatus::aligned || rows.names.size() < 2 || !run.tree.empty());
    alignedFileText(rows);
    return 0;
}
