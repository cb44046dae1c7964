// Aligned files as the alignment window opens and imports them: the engine loads the file, the rows
// in index order are built and written again; the import reader takes the same bytes as a sequence.
#include "FuzzSupport.h"

#include "core/alignment/AlignedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace basepad;
    const std::string_view bytes = fuzz::bytesOf(data, size);

    const std::string imported = sequenceTextFrom(bytes);
    fuzz::check(imported.size() <= size);
    for (char c : imported)
        fuzz::check(c >= 'A' && c <= 'Z');

    fuzz::SilentMessages messages;
    align::Engine engine(messages);
    engine.init();
    if (engine.loadSequences(bytes, false).count < 1)
        return 0;
    const AlignedRows rows = rowsInIndexOrder(engine);
    fuzz::check(rows.names.size() == static_cast<std::size_t>(engine.sequences.count) &&
                rows.texts.size() == rows.names.size());
    for (const auto &text : rows.texts)
        fuzz::check(text.size() == rows.texts.front().size());
    const std::string saved = alignedFileText(rows);
    fuzz::check(saved.empty() == rows.names.empty());
    return 0;
}
