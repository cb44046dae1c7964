/*
 * Reads sequence files from disk into records and writes a sequence in the native text layout.
 * scanSequenceRecords is the one reader: it loads the file with CR LF folded to LF, clears stale
 * save files in that folder and rejects text with a NUL byte. It then hands each record of a
 * detected record format to the visitor, or one record split from a plain file by
 * splitSequenceFile. readSequenceRecords, readFirstRecord and readSequenceRecord are visitors over
 * it. Writing builds a native header with the current date and time and saves through saveFile.
 */
#include "core/documents/SequenceFile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "core/util/SafeFile.h"

#include "core/documents/SequenceRecords.h"

#include "core/util/FileName.h"
#include "core/util/NativeName.h"
#include "core/util/TempCleanup.h"

namespace basepad {

bool readTextFile(const std::string &path, std::string &content) {
    std::string raw;
    if (!readFileBytes(path, raw))
        return false;
    // Text mode: each CR LF pair reads as one LF; a lone CR stays as it is. Done in place, so that a
    // large file is held once.
    std::size_t kept = 0;
    // Only a CR directly before an LF is dropped: "A\r\r\nB" reads as "A\r\nB".
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        raw[kept++] = raw[i];
    }
    raw.resize(kept);
    content = std::move(raw);
    return true;
}

SequenceFileContent splitSequenceFile(std::string_view content, SeqKind kind) {
    // FASTA, GenBank and EMBL files are read by record: their first record.
    if (const RecordFormat format = detectRecordFormat(content); format != RecordFormat::None) {
        auto records = readRecords(content, format, kind, 1);
        if (records.empty())
            return {};
        return {std::move(records.front().header), std::move(records.front().sequence)};
    }
    std::size_t start = 0; // 0-based index of the first sequence character
    // The first marker found in this order wins: after "ORIGIN" and one further character, after
    // "^^", or after the first "..", which ends the header nativeFileText writes. With none, the
    // header is empty and all of the text is filtered as sequence.
    if (auto p = content.find("ORIGIN"); p != std::string_view::npos)
        start = p + 7;
    else if (auto q = content.find("^^"); q != std::string_view::npos)
        start = q + 2;
    else if (auto r = content.find(".."); r != std::string_view::npos)
        start = r + 2;
    start = std::min(start, content.size()); // "ORIGIN" at the very end has no character after it
    SequenceFileContent result;
    result.header.assign(content.substr(0, start));
    result.sequence = filterToAlphabet(kind, content.substr(start));
    return result;
}

std::string formatDateTime(const std::tm &when) {
    char buffer[64];
    // A time of exactly midnight is left out, so the date shows alone; otherwise the hour is
    // unpadded and minutes and seconds take two digits.
    if (when.tm_hour == 0 && when.tm_min == 0 && when.tm_sec == 0)
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
    else
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d", when.tm_year + 1900, when.tm_mon + 1,
                      when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    return buffer;
}

std::string currentDateTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return formatDateTime(local);
}

std::string nativeFileText(SeqKind kind, std::string_view sequence, std::string_view dateTime) {
    std::string text = std::string("Created by ") + kNativeName + ", Date: ";
    text += dateTime;
    text += ", ";
    text += std::to_string(sequence.size());
    text += kind == SeqKind::Dna ? "bp DNA Sequence.." : "AA Protein Sequence..";
    // The header ends in CR LF, which readTextFile folds back to LF on reading.
    text += "\r\n";
    text += sequence;
    return text;
}

bool writeFileAtomically(const std::string &path, std::string_view bytes) {
    return saveFile(path, bytes);
}

bool writeSequenceFile(const std::string &path, SeqKind kind, std::string_view sequence) {
    return writeFileAtomically(path, nativeFileText(kind, sequence, currentDateTimeText()));
}

ReadStatus scanSequenceRecords(const std::string &path, SeqKind kind,
                               const std::function<bool(SequenceRecord &&)> &visit) {
    std::string content;
    if (!readTextFile(path, content))
        return ReadStatus::CannotOpen;
    // A save killed in this folder left its temporary file beside the document; opening it clears that.
    removeStaleSaveFiles(folderOf(path));
    // The NUL test comes after the cleanup, so a rejected file still clears stale save files.
    if (content.find('\0') != std::string::npos)
        return ReadStatus::NotSequence;
    const RecordFormat format = detectRecordFormat(content);
    if (format != RecordFormat::None) {
        forEachRecord(content, format, kind, visit);
        return ReadStatus::Ok;
    }
    SequenceFileContent plain = splitSequenceFile(content, kind);
    SequenceRecord r;
    r.name = fileNameOf(path);
    r.header = std::move(plain.header);
    r.sequence = std::move(plain.sequence);
    r.kind = kind;
    // A plain file is always one record named after the file, and the visitor's return is not
    // consulted.
    visit(std::move(r));
    return ReadStatus::Ok;
}

ReadStatus readSequenceRecords(const std::string &path, SeqKind kind, std::vector<SequenceRecord> &records) {
    std::vector<SequenceRecord> read;
    const ReadStatus status = scanSequenceRecords(path, kind, [&read](SequenceRecord &&r) {
        read.push_back(std::move(r));
        return true;
    });
    // records is left as it was unless the scan succeeded.
    if (status == ReadStatus::Ok)
        records = std::move(read);
    return status;
}

ReadStatus readFirstRecord(const std::string &path, SeqKind kind, SequenceRecord &record) {
    bool found = false;
    const ReadStatus status = scanSequenceRecords(path, kind, [&](SequenceRecord &&r) {
        record = std::move(r);
        found = true;
        return false;
    });
    // Ok with no visit means the file held no record.
    if (status == ReadStatus::Ok && !found)
        return ReadStatus::NoSuchRecord;
    return status;
}

ReadStatus readSequenceRecord(const std::string &path, SeqKind kind, std::size_t index, SequenceRecord &record) {
    std::size_t seen = 0;
    bool found = false;
    const ReadStatus status = scanSequenceRecords(path, kind, [&](SequenceRecord &&r) {
        // seen counts every record from 0, so index 0 is the first; the lambda returns false once
        // it holds its record.
        if (seen++ != index)
            return true;
        record = std::move(r);
        found = true;
        return false;
    });
    if (status != ReadStatus::Ok)
        return status;
    return found ? ReadStatus::Ok : ReadStatus::NoSuchRecord;
}

} // namespace basepad
