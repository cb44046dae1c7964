/*
 * Reads sequence files held in memory. detectFormat skips past the non-sequence lines to the first
 * real line, picks the format from that line, counts the sequences, and then rewinds. readSequence
 * then hands each call to one reader per format. The EMBL, PIR, Pearson, GDE and RSF readers share
 * one line buffer (next_, haveLine_, line_), so each call goes on from where the previous one
 * stopped. The Clustal and MSF readers instead walk the file from its start for sequence k, using
 * next-line tables built on their first call. accept and finishName clean what the readers pick
 * up, and encodeResidues turns the text into codes.
 */
#include "core/align/SequenceFormats.h"

#include <algorithm>
#include <cctype>

#include "core/align/Engine.h"
#include "core/align/TextLines.h"
#include "core/util/Ascii.h"

namespace basepad::align {

namespace {

// Indexed by the enum's underlying value, so the order of these names must follow SeqFormat's
// order, from unknown to user.
constexpr const char *kFormatNames[] = {"unknown", "EMBL/Swiss-Prot", "PIR", "Pearson", "GDE",
                                        "Clustal", "Pileup/MSF",      "RSF", "USER"};

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool beginsWith(std::string_view line, char c) {
    return !line.empty() && line.front() == c;
}
// The unused char lets these tests share readOnUntil's function-pointer type with beginsWith,
// which does use its character.
bool beginsWithId(std::string_view line, char) {
    return line.starts_with("ID");
}
bool beginsWithSq(std::string_view line, char) {
    return line.starts_with("SQ");
}
bool firstWordIsName(std::string_view line, char) {
    return firstWordEquals(line, "name");
}
bool firstWordIsSequence(std::string_view line, char) {
    return firstWordEquals(line, "sequence");
}

std::size_t skipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return i;
}
std::size_t skipWord(std::string_view s, std::size_t i) {
    while (i < s.size() && !isSpace(s[i]))
        ++i;
    return i;
}

// The word that starts at the first non-blank from index from.
std::string_view wordFrom(std::string_view line, std::size_t from) {
    // A from past the line's end is clamped, giving an empty word. For example, wordFrom("ID
    // ABC_HUMAN STANDARD", 5) gives "ABC_HUMAN".
    auto start = skipSpace(line, std::min(from, line.size()));
    return line.substr(start, skipWord(line, start) - start);
}

bool endsWithTwoDots(std::string_view line) {
    return line.ends_with("..");
}

} // namespace

const char *formatName(SeqFormat format) {
    return kFormatNames[static_cast<std::size_t>(format)];
}

SequenceFileReader::SequenceFileReader(std::string_view content, const std::array<char, 128> &residueFilter)
    : lines_(content), filter_(residueFilter) {
    // One flag per line, computed once; detection, counting and the block readers all consult it
    // instead of testing lines again.
    nonSequence_.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        nonSequence_.push_back(isNonSequenceLine(lines_[i]));
}

bool SequenceFileReader::readLine() {
    if (next_ >= lines_.size()) {
        // At the end nothing stays in the buffer, so a later search cannot find a stale header again.
        haveLine_ = false;
        return false;
    }
    line_ = lines_[next_++];
    haveLine_ = true;
    return true;
}

bool SequenceFileReader::readOnUntil(bool (*test)(std::string_view, char), char arg) {
    // The buffered line is tested before anything is read. A reader that stopped on the next
    // header, as Pearson stops on the next ">", leaves that header for the next call to find.
    while (!(haveLine_ && test(line_, arg)))
        if (!readLine())
            return false;
    return true;
}

void SequenceFileReader::accept(std::string_view chars, std::string &text) const {
    for (char c : chars) {
        auto u = static_cast<unsigned char>(c);
        // Each character becomes its filter entry; a character whose byte is 128 or more, or whose
        // entry is 0, is dropped.
        if (u < filter_.size() && filter_[u] != 0)
            text.push_back(filter_[u]);
    }
}

std::string SequenceFileReader::finishName(std::string_view raw, std::size_t maxLength) const {
    // The name is cut to maxLength before trailing space is trimmed, so a name cut inside a run of
    // blanks loses those blanks too.
    std::string name(raw.substr(0, maxLength));
    trimTrailingSpace(name);
    makeNameSafe(name);
    return name;
}

namespace {

enum class DnaHint { none, protein, dna };

/// One way a format announces itself on its first line that holds more than numbers and dots (in upper
/// case for its first seven characters), tried in this order. An empty prefix stands for a title line
/// that names MSF and ends in "..". A ">" line is PIR when its fourth character is ";".
struct HeaderMark {
    std::string_view prefix;
    SeqFormat format;
    DnaHint dna;
};
constexpr HeaderMark kHeaderMarks[] = {
    {"ID", SeqFormat::embl, DnaHint::none},
    {"CLUSTAL", SeqFormat::clustal, DnaHint::none},
    {"PILEUP", SeqFormat::msf, DnaHint::none},
    {"!!AA_MULTIPLE_ALIGNMENT", SeqFormat::msf, DnaHint::protein},
    {"!!NA_MULTIPLE_ALIGNMENT", SeqFormat::msf, DnaHint::dna},
    {"", SeqFormat::msf, DnaHint::none},
    {"!!RICH_SEQUENCE", SeqFormat::rsf, DnaHint::none},
    {">", SeqFormat::pearson, DnaHint::none},
    {"%", SeqFormat::gde, DnaHint::protein},
    {"#", SeqFormat::gde, DnaHint::dna},
    {"\"", SeqFormat::gde, DnaHint::none},
};

const HeaderMark *markOf(std::string_view head) {
    for (const HeaderMark &mark : kHeaderMarks) {
        // The first mark in table order that matches wins. The empty prefix needs "MSF" anywhere
        // in the line and ".." at its end.
        const bool matches = mark.prefix.empty() ? head.find("MSF") != std::string_view::npos && head.ends_with("..")
                                                 : head.starts_with(mark.prefix);
        if (matches)
            return &mark;
    }
    return nullptr;
}

} // namespace

SeqFormat SequenceFileReader::detectFormat(Engine &engine, int &count) {
    count = 0;
    std::size_t idx = 0;
    std::string_view line;
    // When every line is a non-sequence line, the last line becomes head; an empty file leaves
    // head empty, which no mark matches.
    while (idx < lines_.size()) {
        line = lines_[idx++];
        if (!nonSequence_[idx - 1])
            break;
    }
    std::string head(line);
    // Trailing blanks and CR are stripped so that the ".." test of the MSF title sees the line's
    // true end.
    while (!head.empty() && !std::isgraph(static_cast<unsigned char>(head.back())))
        head.pop_back();
    // Only the first seven characters are upper-cased; the "MSF" search in the rest of the line
    // still needs upper case.
    for (std::size_t i = 0; i < head.size() && i < 7; ++i)
        head[i] = asciiUpper(head[i]);

    const HeaderMark *mark = markOf(head);
    if (!mark)
        return SeqFormat::unknown;
    SeqFormat format = mark->format;
    // A PIR header such as ">P1;" has ";" at index 3.
    if (format == SeqFormat::pearson && head.size() > 3 && head[3] == ';')
        format = SeqFormat::pir;
    if (mark->dna != DnaHint::none)
        engine.sequences.isDna = mark->dna == DnaHint::dna;

    // idx is one past the header line here.
    count = countSequences(engine, format, head, idx);
    next_ = 0;
    haveLine_ = false;
    return format;
}

int SequenceFileReader::countSequences(Engine &engine, SeqFormat format, std::string_view head, std::size_t idx) {
    auto countFrom = [&](std::size_t from, auto test) {
        int n = 0;
        for (auto i = from; i < lines_.size(); ++i)
            n += test(lines_[i]) ? 1 : 0;
        return n;
    };
    int count = 0;
    switch (format) {
    case SeqFormat::embl:
        count = 1 + countFrom(idx, [](std::string_view l) { return l.starts_with("ID"); });
        break;
    case SeqFormat::pearson:
        count = 1 + countFrom(idx, [](std::string_view l) { return beginsWith(l, '>'); });
        break;
    case SeqFormat::gde: {
        char marker = engine.sequences.isDna ? '#' : '%';
        // A '"' header is not a sequence, so the header is counted only when it is a "%" or "#"
        // line. The marker follows the type that detectFormat may just have set.
        count = (beginsWith(head, '%') || beginsWith(head, '#') ? 1 : 0) +
                countFrom(idx, [marker](std::string_view l) { return beginsWith(l, marker); });
        break;
    }
    case SeqFormat::pir:
        // idx is the title line after the header, so the walk for "*" starts one line later.
        count = countPir(engine, idx + 1);
        break;
    case SeqFormat::clustal: {
        // The line after the header is passed over before the count starts.
        auto i = idx + 1;
        while (i < lines_.size() && clustalNonSequence(i))
            ++i;
        int n = 0;
        while (i < lines_.size() && !clustalNonSequence(i)) {
            ++n;
            ++i;
        }
        count = i < lines_.size() ? n : 0; // a block that the file ends in is not counted
        break;
    }
    case SeqFormat::msf: {
        // The line right after the header is passed over, as in Clustal. Without a "//" line the
        // count stays 0.
        auto i = idx + 1;
        while (i < lines_.size() && !lines_[i].starts_with("//"))
            ++i;
        if (i < lines_.size())
            ++i;
        else
            break;
        while (i < lines_.size() && nonSequence_[i])
            ++i;
        int n = 0;
        while (i < lines_.size() && !nonSequence_[i]) {
            ++n;
            ++i;
        }
        count = i < lines_.size() ? n : 0;
        break;
    }
    case SeqFormat::rsf: {
        // RSF looks for its ".." line from the file's start; the "{" lines after it are counted.
        std::size_t i = 0;
        while (i < lines_.size() && !endsWithTwoDots(lines_[i]))
            ++i;
        if (i < lines_.size())
            count = countFrom(i + 1, [](std::string_view l) { return beginsWith(l, '{'); });
        break;
    }
    default:
        break;
    }
    return count;
}

int SequenceFileReader::countPir(Engine &engine, std::size_t i) {
    // Walks from line i to the sequence's "*" (true) or to the next ">" line or the end (false).
    auto reachesEndMarker = [this, &i] {
        while (i < lines_.size()) {
            auto l = lines_[i++];
            if (beginsWith(l, '>'))
                return false;
            if (l.find('*') != std::string_view::npos)
                return true;
        }
        return false;
    };
    if (!reachesEndMarker()) {
        engine.showError("PIR format sequence end marker '*'\nmissing for one or more sequences.");
        return 0;
    }
    // The first sequence, whose "*" was just found.
    int n = 1;
    while (i < lines_.size()) {
        if (!beginsWith(lines_[i++], '>'))
            continue;
        // A last sequence that the file ends in without "*" is as incomplete as one cut by a header.
        if (!reachesEndMarker()) {
            engine.showError("PIR format sequence end marker '*' missing for one or more sequences.");
            return 0;
        }
        ++n;
    }
    return n;
}

ReadSequence SequenceFileReader::readSequence(SeqFormat format, int k, bool isDna) {
    switch (format) {
    case SeqFormat::embl:
        return readEmbl();
    case SeqFormat::pir:
        return readPir();
    case SeqFormat::pearson:
        return readPearson();
    case SeqFormat::gde:
        return readGde(isDna);
    case SeqFormat::clustal:
        return readBlocks(k, true);
    case SeqFormat::msf:
        return readBlocks(k, false);
    case SeqFormat::rsf:
        return readRsf();
    default:
        // Unknown and user formats give an empty sequence.
        return {};
    }
}

ReadSequence SequenceFileReader::readEmbl() {
    ReadSequence seq;
    if (!readOnUntil(beginsWithId, 0))
        return seq;
    // The name starts at column 5 of the ID line.
    seq.name = finishName(wordFrom(line_, 5));
    if (!readOnUntil(beginsWithSq, 0))
        return seq;
    // Lines ending in ".." are skipped. Reading stops at the first "/" (the "//" end line) without
    // reading on, so the next call reads on to the next ID.
    while (readLine()) {
        if (endsWithTwoDots(line_))
            continue;
        auto slash = line_.find('/');
        accept(line_.substr(0, slash), seq.text);
        if (slash != std::string_view::npos)
            break;
    }
    return seq;
}

ReadSequence SequenceFileReader::readPir() {
    ReadSequence seq;
    if (!readOnUntil([](std::string_view l, char) { return beginsWith(l, '>'); }, 0))
        return seq;
    // The name follows the ">P1;" code at column 4, leading blanks skipped. The line after the
    // header is the title, cut to 60 characters.
    auto from = skipSpace(line_, std::min<std::size_t>(4, line_.size()));
    seq.name = finishName(line_.substr(from));
    if (!readLine())
        return seq;
    seq.title = std::string(line_.substr(0, 60));
    while (readLine()) {
        auto star = line_.find('*');
        accept(line_.substr(0, star), seq.text);
        if (star != std::string_view::npos)
            break;
    }
    return seq;
}

ReadSequence SequenceFileReader::readPearson() {
    ReadSequence seq;
    if (!readOnUntil([](std::string_view l, char) { return beginsWith(l, '>'); }, 0))
        return seq;
    seq.name = finishName(wordFrom(line_, 1));
    // The loop stops with the next ">" line in the buffer, for the next call's readOnUntil to take
    // as its header.
    while (readLine() && !beginsWith(line_, '>'))
        accept(line_, seq.text);
    return seq;
}

ReadSequence SequenceFileReader::readGde(bool isDna) {
    ReadSequence seq;
    if (!readOnUntil(beginsWith, isDna ? '#' : '%'))
        return seq;
    auto rest = line_.substr(1);
    // The name runs from after the marker up to any "(".
    seq.name = finishName(rest.substr(0, rest.find('(')));
    // A header of either type or a '"' line ends the text, whichever marker this load uses.
    while (readLine() && !beginsWith(line_, '%') && !beginsWith(line_, '#') && !beginsWith(line_, '"'))
        accept(line_, seq.text);
    return seq;
}

ReadSequence SequenceFileReader::readBlocks(int k, bool clustal) {
    ReadSequence seq;
    const auto n = lines_.size();
    auto skipLine = [&](std::size_t i) { return clustal ? clustalNonSequence(i) : nonSequence_[i] != 0; };
    // Every sequence walks the whole file; with the next line of each kind looked up rather than read
    // line by line, that walk costs one step per block instead of one per line.
    if (nextSkip_.size() != n + 1) {
        // Size n + 1, so index n is a sentinel that points at n (no further line).
        nextSkip_.assign(n + 1, n);
        nextSequence_.assign(n + 1, n);
        // Built from the end backwards, so each entry can reuse the one for the line after it.
        for (auto i = n; i-- > 0;) {
            nextSkip_[i] = skipLine(i) ? i : nextSkip_[i + 1];
            nextSequence_[i] = skipLine(i) ? nextSequence_[i + 1] : i;
        }
    }
    std::size_t i = 0;
    if (clustal) {
        i = 1; // the header line
    } else {
        while (i < n && !lines_[i].starts_with("//"))
            ++i;
        if (i == n)
            return seq;
        ++i;
    }
    // Sequence k is k - 1 lines below a block's first sequence line; a k below 1 reads as 1.
    const auto ahead = static_cast<std::size_t>(std::max(k, 1) - 1);
    std::string mapped;
    while (true) {
        i = nextSequence_[std::min(i, n)];
        if (i >= n || n - i <= ahead)
            break;
        i += ahead;
        auto line = lines_[i];
        auto nameStart = skipSpace(line, 0);
        auto nameEnd = skipWord(line, nameStart);
        // In a ragged block the k-th line may be a blank or consensus line; it names nothing.
        if (!skipLine(i))
            seq.name = finishName(line.substr(nameStart, nameEnd - nameStart));
        if (clustal) {
            // Only the word after the name is taken; anything after it, such as a residue count,
            // is dropped.
            accept(wordFrom(line, nameEnd), seq.text);
        } else {
            mapped.assign(line.substr(nameEnd));
            for (char &c : mapped)
                c = (c == '.' || c == '~') ? '-' : c == '*' ? 'X' : c;
            accept(mapped, seq.text);
        }
        // Jumps to the separator after the line read, so the next lookup finds the next block's
        // first sequence line.
        i = nextSkip_[i];
    }
    return seq;
}

ReadSequence SequenceFileReader::readRsf() {
    ReadSequence seq;
    // A "{" line and then a "name" line are needed, the name taken from column 5. The text follows
    // the "sequence" line up to "}", with "." as gap.
    if (!readOnUntil(beginsWith, '{') || !readOnUntil(firstWordIsName, 0))
        return seq;
    seq.name = finishName(wordFrom(line_, 5));
    if (!readOnUntil(firstWordIsSequence, 0))
        return seq;
    std::string mapped;
    while (readLine()) {
        auto brace = line_.find('}');
        mapped.assign(line_.substr(0, brace));
        std::replace(mapped.begin(), mapped.end(), '.', '-');
        accept(mapped, seq.text);
        if (brace != std::string_view::npos)
            break;
    }
    return seq;
}

bool isNucleotideText(std::string_view text) {
    std::size_t residues = 0, nucleotides = 0;
    for (char c : text) {
        if (c == '-')
            continue;
        ++residues;
        if (std::string_view("ACGTUN").find(c) != std::string_view::npos)
            ++nucleotides;
    }
    if (residues == 0 || nucleotides == 0)
        return false;
    // The ratio is rounded to float before the comparison. For example, 17 of 20 gives 0.85f,
    // which lies just above the double 0.85, so the text counts as nucleic acid.
    auto ratio = static_cast<float>(static_cast<double>(nucleotides) / static_cast<double>(residues));
    return ratio >= 0.85;
}

std::vector<signed char> encodeResidues(std::string_view text) {
    // Position 0 stays 0. For example, "AC-" encodes to {0, 0, 2, 31, kEndMarker}.
    std::vector<signed char> codes(text.size() + 2, 0);
    const std::string_view alphabet(residueAlphabet);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-') {
            codes[i + 1] = static_cast<signed char>(kGapCode2);
        } else {
            auto pos = text[i] == '\0' ? std::string_view::npos : alphabet.find(text[i]);
            codes[i + 1] = pos == std::string_view::npos ? -1 : static_cast<signed char>(pos);
        }
    }
    codes[text.size() + 1] = kEndMarker;
    return codes;
}

} // namespace basepad::align
