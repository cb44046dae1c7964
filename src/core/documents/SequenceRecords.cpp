#include "core/documents/SequenceRecords.h"

#include <algorithm>

#include "core/util/Ascii.h"

namespace basepad {
namespace {

// A record's residues. Protein records (GenPept's ORIGIN, protein FASTA) are often written in lower
// case, which the protein alphabet does not hold, so their letters are taken in upper case, and their
// stop "*" is the protein window's "Z" (the record writers write "Z" as "*"); bases keep the file's case.
std::string recordResidues(SeqKind kind, std::string_view text) {
    if (kind != SeqKind::Protein)
        return filterToAlphabet(kind, text);
    std::string upper = asciiUpper(text);
    std::replace(upper.begin(), upper.end(), '*', 'Z');
    return filterToAlphabet(kind, upper);
}

struct Line {
    std::string_view text; ///< without its line break
    std::size_t begin;     ///< offset of the line in the content
    std::size_t end;       ///< offset just past its line break
};

std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t from = 0;
    while (from < content.size()) {
        const auto nl = content.find('\n', from);
        const std::size_t stop = nl == std::string_view::npos ? content.size() : nl;
        lines.push_back({content.substr(from, stop - from), from, nl == std::string_view::npos ? stop : nl + 1});
        from = lines.back().end;
    }
    return lines;
}

bool isBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = s.find_first_not_of(" \t\r", i);
        if (b == std::string_view::npos)
            break;
        const auto e = std::min(s.find_first_of(" \t\r", b), s.size());
        out.push_back(s.substr(b, e - b));
        i = e;
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// True when one of the words of the LOCUS or ID line says circular.
Topology topologyOf(std::string_view line) {
    for (auto w : words(line)) {
        while (!w.empty() && (w.back() == ';' || w.back() == ','))
            w.remove_suffix(1);
        if (asciiLower(w) == "circular")
            return Topology::Circular;
    }
    return Topology::Linear;
}

void appendDescription(std::string &to, std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return;
    if (!to.empty())
        to += ' ';
    to += text;
}

std::vector<SequenceRecord> readFasta(std::string_view content, const std::vector<Line> &lines, SeqKind kind,
                                      std::size_t limit) {
    std::vector<SequenceRecord> records;
    bool inSequence = false;
    for (const auto &line : lines) {
        if (line.text.starts_with(">")) {
            if (records.size() == limit)
                break;
            SequenceRecord r;
            const std::string_view title = line.text.substr(1);
            const auto ws = words(title);
            if (!ws.empty()) {
                r.name = std::string(ws.front());
                r.description =
                    std::string(trimmed(title.substr(ws.front().data() + ws.front().size() - title.data())));
            }
            r.header = std::string(content.substr(line.begin, line.end - line.begin));
            records.push_back(std::move(r));
            inSequence = true;
        } else if (line.text.starts_with("//")) {
            inSequence = false;
        } else if (inSequence) {
            records.back().sequence += recordResidues(kind, line.text);
        }
    }
    return records;
}

// GenBank and EMBL share their shape: a start line, header lines with the feature table, a line
// that starts the sequence, sequence lines and "//".
std::vector<SequenceRecord> readAnnotated(std::string_view content, const std::vector<Line> &lines, RecordFormat format,
                                          SeqKind kind, std::size_t limit) {
    const bool genbank = format == RecordFormat::GenBank;
    const std::string_view startWord = genbank ? "LOCUS" : "ID ";
    const std::string_view sequenceWord = genbank ? "ORIGIN" : "SQ";
    const std::string_view descriptionWord = genbank ? "DEFINITION" : "DE ";

    std::vector<SequenceRecord> records;
    enum class State { Between, Header, Sequence } state = State::Between;
    std::size_t headerBegin = 0;
    std::vector<std::string_view> featureLines;
    std::vector<std::string> emblFeatureLines; // FT lines with their prefix blanked
    bool inFeatures = false, inDescription = false;

    auto finish = [&](std::size_t headerEnd) {
        SequenceRecord &r = records.back();
        if (state == State::Header)
            r.header = std::string(content.substr(headerBegin, headerEnd - headerBegin));
        if (!genbank)
            for (const auto &l : emblFeatureLines)
                featureLines.push_back(l);
        r.features = parseFeatureTable(featureLines);
        featureLines.clear();
        emblFeatureLines.clear();
        state = State::Between;
    };

    for (const auto &line : lines) {
        const std::string_view t = line.text;
        if (t.starts_with(startWord)) {
            if (state != State::Between)
                finish(line.begin);
            if (records.size() == limit)
                break;
            SequenceRecord r;
            const auto ws = words(t);
            if (ws.size() > 1) {
                std::string_view name = ws[1];
                while (!name.empty() && name.back() == ';')
                    name.remove_suffix(1);
                r.name = std::string(name);
            }
            r.topology = topologyOf(t);
            records.push_back(std::move(r));
            state = State::Header;
            headerBegin = line.begin;
            inFeatures = inDescription = false;
            continue;
        }
        if (state == State::Between)
            continue;
        if (t.starts_with("//")) {
            finish(line.begin);
            continue;
        }
        SequenceRecord &r = records.back();
        if (state == State::Sequence) {
            r.sequence += recordResidues(kind, t);
            continue;
        }
        if (t.starts_with(sequenceWord)) {
            r.header = std::string(content.substr(headerBegin, line.end - headerBegin));
            state = State::Sequence;
            continue;
        }
        if (genbank) {
            const bool continuation = t.starts_with(" ");
            if (!continuation)
                inFeatures = t.starts_with("FEATURES");
            else if (inFeatures)
                featureLines.push_back(t);
            if (!continuation)
                inDescription = t.starts_with(descriptionWord);
            if (inDescription)
                appendDescription(r.description, continuation ? t : t.substr(descriptionWord.size()));
        } else {
            if (t.starts_with("FT")) {
                std::string blanked(t);
                blanked[0] = blanked[1] = ' ';
                emblFeatureLines.push_back(std::move(blanked));
            } else if (t.starts_with(descriptionWord)) {
                appendDescription(r.description, t.substr(descriptionWord.size()));
            }
        }
    }
    if (state != State::Between)
        finish(content.size());
    return records;
}


} // namespace

RecordFormat detectRecordFormat(std::string_view content) {
    std::size_t from = 0;
    while (from < content.size()) {
        const auto nl = content.find('\n', from);
        const auto line = content.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (!isBlank(line)) {
            if (line.starts_with(">"))
                return RecordFormat::Fasta;
            if (line.starts_with("LOCUS"))
                return RecordFormat::GenBank;
            if (line.starts_with("ID "))
                return RecordFormat::Embl;
            return RecordFormat::None;
        }
        if (nl == std::string_view::npos)
            break;
        from = nl + 1;
    }
    return RecordFormat::None;
}

std::vector<SequenceRecord> readRecords(std::string_view content, RecordFormat format, SeqKind kind,
                                        std::size_t limit) {
    const auto lines = splitLines(content);
    if (format == RecordFormat::Fasta)
        return readFasta(content, lines, kind, limit);
    if (format == RecordFormat::GenBank || format == RecordFormat::Embl)
        return readAnnotated(content, lines, format, kind, limit);
    return {};
}

} // namespace basepad
