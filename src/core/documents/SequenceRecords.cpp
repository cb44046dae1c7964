/*
 * Reads FASTA, GenBank and EMBL text into SequenceRecord values. detectRecordFormat picks the
 * format from the first non-blank line. readRecords drops a leading byte-order mark, splits the
 * lines and passes them to readFasta or readAnnotated, which open a record at each start line and
 * stop once limit records exist. readAnnotated also gathers features, LOCUS or ID metadata and,
 * for EMBL, the fields that EmblFields rewrites as GenBank annotation. forEachRecord finds record
 * starts itself and reads each slice with a limit of 1, so only one record is held at a time.
 */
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
    // The order matters for protein: upper case first, then "*" to "Z", then the filter, so
    // lower-case residues and stops both pass the protein alphabet.
    std::string upper = asciiUpper(text);
    std::replace(upper.begin(), upper.end(), '*', 'Z');
    return filterToAlphabet(kind, upper);
}

// The offsets let the readers copy raw content, line breaks included, into a record's header.
struct Line {
    std::string_view text; ///< without its line break
    std::size_t begin;     ///< offset of the line in the content
    std::size_t end;       ///< offset just past its line break
};

// A line ends at LF, CR LF or a lone CR.
std::vector<Line> splitLines(std::string_view content) {
    std::vector<Line> lines;
    std::size_t from = 0;
    while (from < content.size()) {
        const auto nl = content.find_first_of("\r\n", from);
        const std::size_t stop = nl == std::string_view::npos ? content.size() : nl;
        std::size_t next = stop;
        if (nl != std::string_view::npos)
            next = content[nl] == '\r' && nl + 1 < content.size() && content[nl + 1] == '\n' ? nl + 2 : nl + 1;
        lines.push_back({content.substr(from, stop - from), from, next});
        from = next;
    }
    return lines;
}

bool isBlank(std::string_view s) {
    return s.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
}

// Words split at blanks, tabs and CR, and empty words are never produced.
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
    // An all-blank string gives an empty view.
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// True when one of the words of the LOCUS or ID line says circular.
Topology topologyOf(std::string_view line) {
    // Any word can match, the name included, in any case, once trailing ";" and "," are dropped.
    // So EMBL's "circular;" counts.
    for (auto w : words(line)) {
        while (!w.empty() && (w.back() == ';' || w.back() == ','))
            w.remove_suffix(1);
        if (asciiLower(w) == "circular")
            return Topology::Circular;
    }
    return Topology::Linear;
}

// Only the shape is checked, as in "01-JAN-2026": eleven characters with dashes at offsets 2 and
// 6.
bool isLocusDate(std::string_view w) { return w.size() == 11 && w[2] == '-' && w[6] == '-'; }

bool isUpperWord(std::string_view w) {
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The LOCUS line's molecule, division and date: after the length's unit, a word naming a nucleic
// acid ("DNA", "mRNA", "ss-RNA") is the molecule, a word of capitals the division, dd-MMM-yyyy the date.
void readLocusLine(std::string_view line, RecordMetadata &m) {
    const auto ws = words(line);
    std::size_t i = 0;
    // With no "bp" or "aa" word, i ends at ws.size() and the loop below reads nothing.
    while (i < ws.size() && ws[i] != "bp" && ws[i] != "aa")
        ++i;
    for (++i; i < ws.size(); ++i) {
        const std::string_view w = ws[i];
        if (asciiLower(w) == "linear" || asciiLower(w) == "circular")
            continue;
        // For "LOCUS X 100 bp DNA circular SYN 01-JAN-2026", the result is molecule "DNA",
        // division "SYN" and that date. A molecule is taken only while neither molecule nor
        // division is set, and a later date overwrites an earlier one.
        if (isLocusDate(w))
            m.date = std::string(w);
        else if (m.molecule.empty() && m.division.empty() && w.size() >= 2 && w.ends_with("NA"))
            m.molecule = std::string(w);
        else if (w.size() == 3 && isUpperWord(w))
            m.division = std::string(w);
    }
}

// An EMBL ID line, "ID   X56734; SV 1; linear; mRNA; STD; PLN; 1859 BP." (or the older
// "ID   X56734 standard; DNA; PLN; 1859 BP."): the molecule (its last word: "genomic DNA" is DNA),
// the division and the sequence version.
void readIdLine(std::string_view line, RecordMetadata &m, std::string &version) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    // The loop runs while from <= size, so the text after the last ";" is a field even when it is
    // empty. The new-style example gives fields[1] "SV 1", [3] "mRNA", [5] "PLN" and seven fields.
    // The old style gives [1] "DNA" and [2] "PLN".
    while (from <= line.size()) {
        const std::size_t semi = std::min(line.find(';', from), line.size());
        fields.push_back(trimmed(line.substr(from, semi - from)));
        from = semi + 1;
    }
    const bool newStyle = fields.size() >= 7 && fields[1].starts_with("SV");
    const std::size_t moleculeField = newStyle ? 3 : 1, divisionField = newStyle ? 5 : 2;
    if (moleculeField < fields.size()) {
        const auto ws = words(fields[moleculeField]);
        if (!ws.empty() && ws.back().ends_with("NA"))
            m.molecule = std::string(ws.back());
    }
    if (divisionField < fields.size() && fields[divisionField].size() == 3 && isUpperWord(fields[divisionField]))
        m.division = std::string(fields[divisionField]);
    if (newStyle) {
        const auto ws = words(fields[1]);
        // "SV 1" gives "1". readAnnotated then prefixes the name, as in "X56734.1".
        if (ws.size() == 2)
            version = std::string(ws[1]);
    }
}

// A GenBank field wrapped at 79 columns under its text column.
void appendGenBankField(std::string &out, std::string_view key, std::string_view text) {
    std::string line = std::string(key);
    // The key is padded, or cut, to the 12-column text column.
    line.resize(12, ' ');
    std::size_t column = line.size();
    bool first = true;
    for (const auto w : words(text)) {
        // The first word on a line is always placed, even when it runs past column 79. Empty text
        // writes the key line alone.
        if (!first && column + 1 + w.size() > 79) {
            out += line + '\n';
            line.assign(12, ' ');
            column = 12;
            first = true;
        }
        if (!first) {
            line += ' ';
            ++column;
        }
        line += w;
        column += w.size();
        first = false;
    }
    out += line + '\n';
}

// Runs of blanks collapse to one, so wrapped continuation lines join with single blanks.
void appendWords(std::string &to, std::string_view text) {
    for (const auto w : words(text)) {
        if (!to.empty())
            to += ' ';
        to += w;
    }
}

// One EMBL reference (RN block) on its way to a GenBank REFERENCE.
struct EmblReference {
    std::string number, bases, authors, title, journal, pubmed, remark;
    bool hasTitle = false;
};

// Trims the string, then drops one trailing c if present.
std::string_view withoutEnd(std::string_view s, char c) {
    s = trimmed(s);
    if (!s.empty() && s.back() == c)
        s.remove_suffix(1);
    return s;
}

// What an EMBL record says of itself, gathered line by line and written as GenBank fields.
struct EmblFields {
    std::string accessions, version, keywords, organism, lineage, comment;
    std::vector<EmblReference> references;

    // RN, RP, RX, RA, RT, RL, RC lines.
    void referenceLine(std::string_view t) {
        // Text starts at column 5, after the two-letter key and three blanks. A shorter line gives
        // empty text.
        const std::string_view key = t.substr(0, 2), text = t.size() > 5 ? trimmed(t.substr(5)) : std::string_view();
        if (key == "RN") {
            EmblReference r;
            // "RN   [1]" gives the number "1".
            r.number = std::string(trimmed(withoutEnd(text.starts_with("[") ? text.substr(1) : text, ']')));
            references.push_back(std::move(r));
            return;
        }
        // Reference lines before any RN are ignored.
        if (references.empty())
            return;
        EmblReference &r = references.back();
        if (key == "RP") {
            // "1-75, 90-100" reads "bases 1 to 75; 90 to 100".
            for (auto w : words(text)) {
                w = withoutEnd(w, ',');
                // A word without a dash adds nothing to the bases.
                if (const auto dash = w.find('-'); dash != std::string_view::npos) {
                    r.bases += r.bases.empty() ? "bases " : "; ";
                    r.bases += std::string(w.substr(0, dash)) + " to " + std::string(w.substr(dash + 1));
                }
            }
        } else if (key == "RX" && text.starts_with("PUBMED;")) {
            // "PUBMED; 12345." gives "12345".
            r.pubmed = std::string(withoutEnd(text.substr(7), '.'));
        } else if (key == "RA") {
            appendWords(r.authors, text);
        } else if (key == "RT") {
            r.hasTitle = true;
            appendWords(r.title, text);
        } else if (key == "RL") {
            appendWords(r.journal, text);
        } else if (key == "RC") {
            appendWords(r.remark, text);
        }
    }

    // Fields are written in GenBank order, and an empty field is left out. The lineage goes under
    // ORGANISM with an empty key, so it is indented 12 blanks.
    std::string annotation() const {
        std::string out;
        if (!accessions.empty())
            appendGenBankField(out, "ACCESSION", accessions);
        if (!version.empty())
            appendGenBankField(out, "VERSION", version);
        if (!keywords.empty())
            appendGenBankField(out, "KEYWORDS", keywords);
        if (!organism.empty()) {
            appendGenBankField(out, "SOURCE", organism);
            std::string lines;
            appendGenBankField(lines, "  ORGANISM", organism);
            out += lines;
            if (!lineage.empty())
                appendGenBankField(out, "", lineage);
        }
        for (const auto &r : references) {
            // Example: "REFERENCE   1  (bases 1 to 75)".
            out += "REFERENCE   " + r.number + (r.bases.empty() ? "" : "  (" + r.bases + ")") + "\n";
            if (!r.authors.empty())
                appendGenBankField(out, "  AUTHORS", withoutEnd(r.authors, ';'));
            // RT holds the title in quotes ("" for none), ended by ';'.
            std::string_view title = withoutEnd(r.title, ';');
            if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
                title = title.substr(1, title.size() - 2);
            // hasTitle marks that an RT line was seen. An RT of only quotes still writes no TITLE,
            // because the stripped title is empty.
            if (r.hasTitle && !title.empty())
                appendGenBankField(out, "  TITLE", title);
            if (!r.journal.empty())
                appendGenBankField(out, "  JOURNAL", r.journal);
            if (!r.pubmed.empty())
                appendGenBankField(out, "   PUBMED", r.pubmed);
            if (!r.remark.empty())
                appendGenBankField(out, "  REMARK", r.remark);
        }
        if (!comment.empty())
            appendGenBankField(out, "COMMENT", comment);
        return out;
    }
};

// True when the LOCUS line's unit is "aa" (GenPept writes its proteins so) or the ID line says PRT or
// gives its length in AA. The first two words (the line's keyword and the name) are never read.
bool saysProtein(const std::vector<std::string_view> &words, bool genbank) {
    // GenBank compares in lower case, so "AA" counts too. EMBL needs "PRT" or "AA" exactly, and
    // "1859 AA." matches once its "." is dropped.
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
    // Blank text adds nothing, and pieces join with one blank.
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
            // The limit is checked before a record opens. With limit 1, reading stops at the
            // second ">" line.
            if (records.size() == limit)
                break;
            SequenceRecord r;
            r.format = RecordFormat::Fasta;
            // Lines before the first ">" are skipped, because inSequence is still false.
            const std::string_view title = line.text.substr(1);
            const auto ws = words(title);
            if (!ws.empty()) {
                r.name = std::string(ws.front());
                // The description is the title after its first word, trimmed. ">seq1 some gene"
                // gives name "seq1" and description "some gene".
                r.description =
                    std::string(trimmed(title.substr(ws.front().data() + ws.front().size() - title.data())));
            }
            r.header = std::string(content.substr(line.begin, line.end - line.begin));
            r.kind = kind;
            // The previous record's letters are judged only when the next record starts, from the
            // counts of its own lines. The counts are then reset.
            if (!records.empty())
                records.back().proteinLetters = kind == SeqKind::Dna && looksLikeProtein(counts);
            counts = {};
            records.push_back(std::move(r));
            inSequence = true;
        } else if (line.text.starts_with("//")) {
            inSequence = false;
        } else if (inSequence) {
            records.back().sequence += recordResidues(kind, line.text);
            // Counts are taken from the raw line, not from the filtered residues.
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
    // The trailing blank keeps other keys that begin with "ID" or "DE" from matching.
    const std::string_view startWord = genbank ? "LOCUS" : "ID ";
    const std::string_view sequenceWord = genbank ? "ORIGIN" : "SQ";
    const std::string_view descriptionWord = genbank ? "DEFINITION" : "DE ";

    std::vector<SequenceRecord> records;
    // Between holds before the first record and after "//", so text outside records, such as a
    // release file's header block, is skipped.
    enum class State { Between, Header, Sequence } state = State::Between;
    std::size_t headerBegin = 0;
    std::vector<std::string_view> featureLines;
    std::vector<std::string> emblFeatureLines; // FT lines with their prefix blanked
    bool inFeatures = false, inDescription = false, inAnnotation = false, featuresSeen = false;
    EmblFields embl;

    auto finish = [&](std::size_t headerEnd) {
        SequenceRecord &r = records.back();
        // The header is set here only when no sequence line was seen. It then runs to headerEnd;
        // otherwise it was set at the ORIGIN or SQ line.
        if (state == State::Header)
            r.header = std::string(content.substr(headerBegin, headerEnd - headerBegin));
        if (!genbank)
            for (const auto &l : emblFeatureLines)
                featureLines.push_back(l);
        r.features = parseFeatureTable(featureLines);
        if (!genbank)
            r.metadata.annotation = embl.annotation();
        featureLines.clear();
        emblFeatureLines.clear();
        state = State::Between;
    };

    for (const auto &line : lines) {
        const std::string_view t = line.text;
        if (t.starts_with(startWord)) {
            // A start line closes any open record at this line, before the limit check. So with
            // limit n, the (n+1)th start line finishes the nth record and then stops.
            if (state != State::Between)
                finish(line.begin);
            if (records.size() == limit)
                break;
            SequenceRecord r;
            const auto ws = words(t);
            if (ws.size() > 1) {
                std::string_view name = ws[1];
                // "X56734;" gives "X56734".
                while (!name.empty() && name.back() == ';')
                    name.remove_suffix(1);
                r.name = std::string(name);
            }
            r.topology = topologyOf(t);
            r.format = format;
            embl = {};
            if (genbank)
                readLocusLine(t, r.metadata);
            else
                readIdLine(t, r.metadata, embl.version);
            // Only an ID line's SV field sets the version here, because embl was just reset. A
            // later "SV" line replaces it with that line's own text.
            if (!embl.version.empty())
                embl.version = r.name + "." + embl.version;
            r.kind = saysProtein(ws, genbank) ? SeqKind::Protein : kind;
            records.push_back(std::move(r));
            state = State::Header;
            headerBegin = line.begin;
            inFeatures = inDescription = inAnnotation = featuresSeen = false;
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
            // In Sequence state every line up to "//" or the next start line is residue text,
            // filtered as recordResidues does.
            r.sequence += recordResidues(r.kind, t);
            continue;
        }
        if (t.starts_with(sequenceWord)) {
            // The header runs through the ORIGIN or SQ line, its line break included.
            r.header = std::string(content.substr(headerBegin, line.end - headerBegin));
            state = State::Sequence;
            continue;
        }
        if (genbank) {
            // In GenBank, a line starting with a blank continues the field above it. The flags
            // change only at a new field keyword.
            const bool continuation = t.starts_with(" ");
            if (!continuation) {
                inFeatures = t.starts_with("FEATURES");
                featuresSeen |= inFeatures;
                inDescription = t.starts_with(descriptionWord);
                // The fields an export keeps: every one before the feature table but the two it writes.
                inAnnotation = !inFeatures && !inDescription && !featuresSeen && !t.starts_with("BASE COUNT") &&
                               !t.starts_with("CONTIG");
            } else if (inFeatures) {
                featureLines.push_back(t);
            }
            if (inDescription)
                appendDescription(r.description, continuation ? t : t.substr(descriptionWord.size()));
            if (inAnnotation) {
                r.metadata.annotation += t;
                r.metadata.annotation += '\n';
            }
        } else {
            if (t.starts_with("FT")) {
                std::string blanked(t);
                // Blanking "FT" keeps the columns, giving the line the shape of a GenBank feature
                // line.
                blanked[0] = blanked[1] = ' ';
                emblFeatureLines.push_back(std::move(blanked));
            } else if (t.starts_with(descriptionWord)) {
                appendDescription(r.description, t.substr(descriptionWord.size()));
            } else if (t.starts_with("AC ")) {
                // "AC   X56734; X12345;" gives "X56734 X12345".
                for (auto w : words(t.substr(2))) {
                    while (!w.empty() && w.back() == ';')
                        w.remove_suffix(1);
                    if (!w.empty())
                        appendWords(embl.accessions, w);
                }
            } else if (t.starts_with("SV ")) {
                embl.version = std::string(trimmed(t.substr(2)));
            } else if (t.starts_with("KW ")) {
                appendWords(embl.keywords, t.substr(2));
            } else if (t.starts_with("OS ")) {
                appendWords(embl.organism, t.substr(2));
            } else if (t.starts_with("OC ")) {
                appendWords(embl.lineage, t.substr(2));
            } else if (t.size() >= 2 && t[0] == 'R' && (t.size() == 2 || t[2] == ' ')) {
                embl.referenceLine(t);
            } else if (t.starts_with("CC ")) {
                appendWords(embl.comment, t.substr(2));
            } else if (t.starts_with("DT ")) {
                // Each DT line with a date overwrites the last, so the record keeps its last DT
                // date.
                const auto ws = words(t.substr(2));
                if (!ws.empty() && isLocusDate(ws.front()))
                    r.metadata.date = std::string(ws.front());
            }
        }
    }
    // A record not ended by "//" is still closed at the end of the content.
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
    // A first word longer than 4 that ends in ".SEQ", in any case, also counts.
    const auto ws = words(line);
    return !ws.empty() && (line.find("Genetic Sequence Data Bank") != std::string_view::npos ||
                           (ws.front().size() > 4 && asciiUpper(ws.front().substr(ws.front().size() - 4)) == ".SEQ"));
}

bool hasLocusLine(std::string_view content) {
    // LOCUS must start the content or follow an LF.
    return content.starts_with("LOCUS") || content.find("\nLOCUS") != std::string_view::npos;
}

} // namespace

std::string noSequenceMessage(std::size_t index) { return "Record " + std::to_string(index + 1) + " has no sequence"; }

void LetterCounts::add(std::string_view text) {
    for (char c : text) {
        // Digits, blanks and other signs are not counted.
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

// "PEPTIDE" has 7 letters, 1 plain base (T) and 5 non-bases, and 2 < 7, so it looks like protein.
// "ACGTNNEE" has 8 letters and 6 plain bases, and 12 is not below 8, so it does not.
bool looksLikeProtein(const LetterCounts &counts) {
    return counts.nonBases > 0 && 2 * counts.plainBases < counts.letters;
}

RecordFormat detectRecordFormat(std::string_view content) {
    content = withoutByteOrderMark(content);
    std::size_t from = 0;
    // CR and LF each end a line here. The empty line between a CR LF pair is blank and skipped.
    while (from < content.size()) {
        const auto nl = content.find_first_of("\r\n", from);
        const auto line = content.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        if (!isBlank(line)) {
            if (line.starts_with(">"))
                return RecordFormat::Fasta;
            if (line.starts_with("LOCUS"))
                return RecordFormat::GenBank;
            if (line.starts_with("ID "))
                return RecordFormat::Embl;
            // A first non-blank line of any other kind gives None unless it is a release header
            // and a LOCUS line follows somewhere.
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
    // RecordFormat::None yields no records.
    return {};
}

void forEachRecord(std::string_view content, RecordFormat format, SeqKind kind,
                   const std::function<bool(SequenceRecord &&)> &visit) {
    if (format == RecordFormat::None)
        return;
    content = withoutByteOrderMark(content);
    // A record starts at a line that begins with its start word, as the readers start one.
    const std::string_view startWord = format == RecordFormat::Fasta     ? ">"
                                       : format == RecordFormat::GenBank ? "LOCUS"
                                                                         : "ID ";
    // An empty slice counts as "go on", so only visit can stop the scan.
    auto readOne = [&](std::size_t from, std::size_t to) {
        auto one = readRecords(content.substr(from, to - from), format, kind, 1);
        return one.empty() || visit(std::move(one.front()));
    };
    std::size_t start = std::string_view::npos;
    for (std::size_t at = 0; at < content.size();) {
        // A start word counts only at the start of a line. Text before the first one is never
        // read, and each slice runs from one start line to the next.
        if (content.substr(at, startWord.size()) == startWord) {
            if (start != std::string_view::npos && !readOne(start, at))
                return;
            start = at;
        }
        const auto end = content.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            break;
        at = end + 1;
        // CR LF is taken as one break, and a lone CR also ends a line.
        if (content[end] == '\r' && at < content.size() && content[at] == '\n')
            ++at;
    }
    if (start != std::string_view::npos)
        readOne(start, content.size());
}

} // namespace basepad
