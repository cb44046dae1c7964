// The sequence windows' reader: any file, read as DNA and as protein, gives a header and a sequence
// that hold only what the file held and the alphabet allows; the native writer's text reads back.
#include "FuzzSupport.h"

#include "core/documents/SequenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace basepad;
    const std::string &path = fuzz::inputFile(fuzz::bytesOf(data, size));
    for (SeqKind kind : {SeqKind::Dna, SeqKind::Protein}) {
        SequenceFileContent content;
        fuzz::check(readSequenceFile(path, kind, content));
        fuzz::check(content.header.size() + content.sequence.size() <= size);
        const std::string native = nativeFileText(kind, content.sequence, "2026/1/2");
        SequenceFileContent again = splitSequenceFile(native, kind);
        fuzz::check(again.sequence == content.sequence);
    }
    return 0;
}
