// The sequence windows' reader: any file, read as DNA and as protein, is refused only for a NUL byte and
// otherwise gives records whose header and sequence hold only what the file held; each record's native
// text reads back with the letters of the window's alphabet, and its GenBank and FASTA exports with the
// same sequence (exports write bases in lower case).
#include "FuzzSupport.h"

#include <vector>

#include "core/documents/RecordWriters.h"
#include "core/documents/SequenceFile.h"
#include "core/util/Ascii.h"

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
            // A record's own kind (a protein record read as DNA stays one); the native file keeps what
            // the window's alphabet holds (a record's ambiguity letters are no part of it).
            const SeqKind own = record.kind;
            fuzz::check(own == kind || own == SeqKind::Protein);
            const std::string native = nativeFileText(own, record.sequence, "2026/1/2");
            fuzz::check(splitSequenceFile(native, own).sequence == filterToAlphabet(own, record.sequence));
            for (const std::string &exported :
                 {genBankText(record, own, record.topology, "02-JAN-2026"), fastaText(record, own)}) {
                std::vector<SequenceRecord> again = readRecords(exported, detectRecordFormat(exported), own, 1);
                fuzz::check(again.size() == 1 && asciiUpper(again[0].sequence) == asciiUpper(record.sequence));
            }
        }
    }
    return 0;
}
