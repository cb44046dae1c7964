// The sequence windows' reader: any file, read as DNA and as protein, is refused only for a NUL byte and
// otherwise gives records whose header and sequence hold only what the file held and the alphabet allows;
// the native writer's text of each sequence reads back.
#include "FuzzSupport.h"

#include "core/documents/SequenceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace basepad;
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const std::string &path = fuzz::inputFile(bytes);
    for (SeqKind kind : {SeqKind::Dna, SeqKind::Protein}) {
        std::vector<SequenceRecord> records;
        const ReadStatus status = readSequenceRecords(path, kind, records);
        if (bytes.find('\0') != std::string_view::npos) {
            fuzz::check(status == ReadStatus::NotSequence);
            continue;
        }
        fuzz::check(status == ReadStatus::Ok && !records.empty());
        for (const SequenceRecord &record : records) {
            fuzz::check(record.header.size() + record.sequence.size() <= size);
            const std::string native = nativeFileText(kind, record.sequence, "2026/1/2");
            SequenceFileContent again = splitSequenceFile(native, kind);
            fuzz::check(again.sequence == record.sequence);
        }
    }
    return 0;
}
