/*
 * Writes sequence records as FASTA or GenBank text and lists the features a GenBank export drops.
 * genBankText builds the LOCUS line from the record's metadata, falling back to document values,
 * then copies the stored annotation. It then writes each feature whose location placeFeature
 * accepts, wrapping locations with appendLocation and re-indenting qualifier lines, and ends with
 * the numbered ORIGIN block. featuresLeftOut runs the same placeFeature test, so its list matches
 * what genBankText skips for that record and topology.
 */
#include "core/documents/RecordWriters.h"

#include <cstdio>
#include <ctime>

#include "core/documents/FeatureSpans.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

constexpr std::size_t kFeatureIndent = 21;
constexpr std::size_t kLineWidth = 79;

// In a protein the letter Z is written '*' and is never lowered; every other letter is lowered
// only when lower is set, so FASTA keeps the stored case and ORIGIN is lower-case.
std::string exportedLetters(std::string_view sequence, SeqKind kind, bool lower) {
    std::string out(sequence);
    for (char &c : out) {
        if (kind == SeqKind::Protein && c == 'Z')
            c = '*';
        else if (lower)
            c = asciiLower(c);
    }
    return out;
}

// A LOCUS name is one word.
std::string locusName(std::string_view name) {
    std::string out = name.empty() ? std::string("unnamed") : std::string(name);
    for (char &c : out)
        if (c == ' ' || c == '\t')
            c = '_';
    return out;
}

// A location wrapped after its commas so that no line passes the usual width.
void appendLocation(std::string &out, std::string_view location, std::size_t column) {
    std::size_t from = 0;
    while (from < location.size()) {
        std::size_t comma = location.find(',', from);
        const std::size_t end = comma == std::string_view::npos ? location.size() : comma + 1;
        const std::string_view piece = location.substr(from, end - from);
        // A piece moves to a fresh line only when the current line already holds something past
        // the indent, so a single piece longer than the width still goes on one line. E.g. at
        // column 70 a 12-character piece would reach 82, so it starts at column 21 instead.
        if (column > kFeatureIndent && column + piece.size() > kLineWidth) {
            out += '\n';
            out.append(kFeatureIndent, ' ');
            column = kFeatureIndent;
        }
        out += piece;
        column += piece.size();
        from = end;
    }
    out += '\n';
}

} // namespace

std::string fastaText(const SequenceRecord &record, SeqKind kind) {
    std::string out = ">" + record.name;
    if (!record.description.empty())
        out += " " + record.description;
    out += '\n';
    const std::string letters = exportedLetters(record.sequence, kind, false);
    for (std::size_t i = 0; i < letters.size(); i += 60) {
        out.append(letters, i, 60);
        out += '\n';
    }
    return out;
}

std::string genBankText(const SequenceRecord &record, SeqKind kind, Topology topology, std::string_view date) {
    const bool dna = kind == SeqKind::Dna;
    const bool circular = topology == Topology::Circular;
    const RecordMetadata &m = record.metadata;
    // What the record said of itself stays; only the length and topology follow the document.
    std::string_view molecule = dna ? "DNA" : "";
    std::string_view strands;
    if (!m.molecule.empty()) {
        molecule = m.molecule;
        // A molecule read as "ds-DNA" splits into strands "ds-" and molecule "DNA", which the
        // LOCUS format pads to 3 and 6 columns.
        if (molecule.size() > 3 && molecule[2] == '-') {
            strands = molecule.substr(0, 3);
            molecule.remove_prefix(3);
        }
    }
    const std::string_view division = m.division.empty() ? std::string_view("UNK") : std::string_view(m.division);
    if (!m.date.empty())
        date = m.date;
    char locus[200];
    // snprintf cuts the line at the 199 characters the buffer holds; %-16s pads a short name but
    // never shortens a long one.
    std::snprintf(locus, sizeof locus, "LOCUS       %-16s %11zu %s %-3.*s%-6.*s  %-8s %.*s %.*s\n",
                  locusName(record.name).c_str(), record.sequence.size(), dna ? "bp" : "aa",
                  static_cast<int>(strands.size()), strands.data(), static_cast<int>(molecule.size()), molecule.data(),
                  circular ? "circular" : "linear", static_cast<int>(division.size()), division.data(),
                  static_cast<int>(date.size()), date.data());
    std::string out = locus;
    out += "DEFINITION  " + (record.description.empty() ? std::string(".") : record.description) + "\n";
    out += m.annotation;
    out += "FEATURES             Location/Qualifiers\n";
    for (const auto &f : record.features) {
        // A location that cannot be placed would be misread or refused by every reader: left out.
        if (!placeFeature(f.location, record.sequence.size(), circular).note.empty())
            continue;
        std::string key = "     " + f.type;
        // The location starts at column 22: "     gene" is 9 characters and gets 12 blanks, while
        // a type too long for that gets one blank and its location starts later.
        key.append(key.size() < kFeatureIndent ? kFeatureIndent - key.size() : 1, ' ');
        out += key;
        // A feature across the origin as the join every reader agrees on.
        appendLocation(out, exportedLocation(f.location, record.sequence.size(), circular), key.size());
        for (const auto &q : f.qualifiers) {
            out.append(kFeatureIndent, ' ');
            out += "/" + q.key;
            if (q.hasValue) {
                out += '=';
                // The value's own lines, each at the qualifier column.
                for (char c : q.value) {
                    out += c;
                    if (c == '\n')
                        out.append(kFeatureIndent, ' ');
                }
                // A quote the file never closed is closed, so that the features after it are read.
                if (quoteUnclosed(q))
                    out += '"';
            }
            out += '\n';
        }
    }
    out += "ORIGIN\n";
    const std::string letters = exportedLetters(record.sequence, kind, true);
    for (std::size_t i = 0; i < letters.size(); i += 60) {
        char number[24];
        // Each line opens with the 1-based position of its first letter right-aligned in 9
        // columns, e.g. "       61" for the second line; append clips the last group at the
        // sequence end.
        std::snprintf(number, sizeof number, "%9zu", i + 1);
        out += number;
        for (std::size_t g = i; g < i + 60 && g < letters.size(); g += 10) {
            out += ' ';
            out.append(letters, g, 10);
        }
        out += '\n';
    }
    out += "//\n";
    return out;
}

std::vector<std::string> featuresLeftOut(const SequenceRecord &record, Topology topology) {
    std::vector<std::string> out;
    for (const auto &f : record.features)
        if (auto place = placeFeature(f.location, record.sequence.size(), topology == Topology::Circular);
            !place.note.empty()) {
            const std::string label = featureLabel(f);
            out.push_back(f.type + (label.empty() ? "" : " " + label) + " " + f.location + " (" + place.note + ")");
        }
    return out;
}

std::string locusDateToday() {
    static const char *const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local calendar fields; tm_mon runs 0 to 11 and indexes months, and the
    // day is padded to two digits.
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%s-%04d", local.tm_mday, months[local.tm_mon], local.tm_year + 1900);
    return text;
}

} // namespace basepad
