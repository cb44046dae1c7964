#include "core/documents/SequenceRecords.h"

#include <algorithm>

#include "core/util/Ascii.h"

namespace basepad {
namespace {

// A record's residues. Protein records (GenPept's ORIGIN, protein FASTA) are often written in lower
// case, which the protein alphabet does not hold, so their letters are taken in upper case, and their
// stop "*" is the protein window's "Z" (the record writers write "Z" as "*"); bases keep the file's case
// and every ambiguity letter, so that positions match the file.
std::string recordResidues(SeqKind kind, std::string_view text) {
    if (kind != SeqKind::Protein)
        return filterToNucleotideCodes(text);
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

// True when the LOCUS line's unit is "aa" (GenPept writes its proteins so) or the ID line says PRT or
// gives its length in AA. The first two words (the line's keyword and the name) are never read.
bool saysProtein(const std::vector<std::string_view> &words, bool genbank) {
    for (std::size_t i = 2; i < words.size(); ++i) {
        std::string_view w = words[i];
        while (!w.empty() && (w.back() == ';' || w.back() == ',' || w.back() == '.'))
            w.remove_suffix(1);
        if (genbank ? asciiLower(w) == "aa" : w == "PRT" || w == "AA")
            return true;
    }
    return false;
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
    LetterCounts counts;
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
            r.kind = kind;
            if (!records.empty())
                records.back().proteinLetters = kind == SeqKind::Dna && looksLikeProtein(counts);
            counts = {};
            records.push_back(std::move(r));
            inSequence = true;
        } else if (line.text.starts_with("//")) {
            inSequence = false;
        } else if (inSequence) {
            records.back().sequence += recordResidues(kind, line.text);
            counts.add(line.text);
        }
    }
    if (!records.empty())
        records.back().proteinLetters = kind == SeqKind::Dna && looksLikeProtein(counts);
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
            r.kind = saysProtein(ws, genbank) ? SeqKind::Protein : kind;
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
            r.sequence += recordResidues(r.kind, t);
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

std::string_view withoutByteOrderMark(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF"))
        content.remove_prefix(3);
    return content;
}

// The first line of an NCBI release file: "GBBCT1.SEQ          Genetic Sequence Data Bank".
bool isReleaseHeader(std::string_view line) {
    const auto ws = words(line);
    return !ws.empty() && (line.find("Genetic Sequence Data Bank") != std::string_view::npos ||
                           (ws.front().size() > 4 && asciiUpper(ws.front().substr(ws.front().size() - 4)) == ".SEQ"));
}

bool hasLocusLine(std::string_view content) {
    return content.starts_with("LOCUS") || content.find("\nLOCUS") != std::string_view::npos;
}

} // namespace

void LetterCounts::add(std::string_view text) {
    for (char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*';
        if (!letter)
            continue;
        ++letters;
        const char upper = asciiUpper(c);
        if (upper == 'A' || upper == 'C' || upper == 'G' || upper == 'T' || upper == 'U' || upper == 'N')
            ++plainBases;
        else if (baseSet(c) == 0)
            ++nonBases;
    }
}

bool looksLikeProtein(const LetterCounts &counts) {
    return counts.nonBases > 0 && 2 * counts.plainBases < counts.letters;
}

RecordFormat detectRecordFormat(std::string_view content) {
    content = withoutByteOrderMark(content);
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
            return isReleaseHeader(line) && hasLocusLine(content) ? RecordFormat::GenBank : RecordFormat::None;
        }
        if (nl == std::string_view::npos)
            break;
        from = nl + 1;
    }
    return RecordFormat::None;
}

std::vector<SequenceRecord> readRecords(std::string_view content, RecordFormat format, SeqKind kind,
                                        std::size_t limit) {
    content = withoutByteOrderMark(content);
    const auto lines = splitLines(content);
    if (format == RecordFormat::Fasta)
        return readFasta(content, lines, kind, limit);
    if (format == RecordFormat::GenBank || format == RecordFormat::Embl)
        return readAnnotated(content, lines, format, kind, limit);
    return {};
}

} // namespace basepad
