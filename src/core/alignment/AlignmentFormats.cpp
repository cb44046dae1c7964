/*
 * Turns the alignment window's rows into the text of one of several alignment formats and writes
 * it to a file. alignmentText picks the writer: the aligned format goes straight to
 * alignedFileText, and every other format first passes through wordRows, which gives each row one
 * unique word as its name, upper-cases it, turns blanks, dots and tildes into "-" and pads it to
 * the longest row. The per-format writers then lay the rows out in blocks. Two tables map format
 * names and file extensions to formats, and writeAlignment checks formatHoldsRows before writing
 * the file atomically.
 */
#include "core/alignment/AlignmentFormats.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "core/align/SequenceFormats.h"
#include "core/documents/SequenceFile.h"
#include "core/util/Ascii.h"

namespace basepad {

namespace {

// Columns per line in FASTA, per block in CLUSTAL, and per interleaved block in PHYLIP.
constexpr std::size_t kBlock = 60;
constexpr std::size_t kMsfBlock = 50; // readers of MSF count on 50 columns per block
constexpr std::size_t kMsfGroup = 10;

struct FormatInfo {
    AlignmentFormat format;
    std::string_view name;
};
constexpr FormatInfo kFormatInfo[] = {
    {AlignmentFormat::aligned, "aligned"},     {AlignmentFormat::fasta, "fasta"},
    {AlignmentFormat::clustal, "clustal"},     {AlignmentFormat::msf, "msf"},
    {AlignmentFormat::phylip, "phylip"},       {AlignmentFormat::phylipRelaxed, "phylip-relaxed"},
    {AlignmentFormat::stockholm, "stockholm"},
};

struct ExtensionInfo {
    std::string_view extension;
    AlignmentFormat format;
};
constexpr ExtensionInfo kExtensions[] = {
    {"fasta", AlignmentFormat::fasta},   {"fas", AlignmentFormat::fasta},         {"fa", AlignmentFormat::fasta},
    {"aln", AlignmentFormat::clustal},   {"clustal", AlignmentFormat::clustal},   {"msf", AlignmentFormat::msf},
    {"phy", AlignmentFormat::phylip},    {"phylip", AlignmentFormat::phylip},     {"sto", AlignmentFormat::stockholm},
    {"stk", AlignmentFormat::stockholm}, {"sth", AlignmentFormat::stockholm},
};

// A value missing from the table falls back to the first entry, so its name reads as "aligned".
const FormatInfo &infoOf(AlignmentFormat format) {
    for (const auto &info : kFormatInfo)
        if (info.format == format)
            return info;
    return kFormatInfo[0];
}

// The rows as the exchange formats hold them: one word per name, every row as long as the longest,
// every gap or filling blank as "-".
struct WordRows {
    std::vector<std::string> names;
    std::vector<std::string> texts;
    std::size_t length = 0;
    std::size_t nameWidth = 0;
};

// A name made one word. Names that differ stay different: a name that meets an earlier one only
// through the replacements gets "_2", "_3"... The same name twice stays the same.
std::vector<std::string> wordNames(const std::vector<std::string> &names) {
    std::map<std::string, std::string, std::less<>> writtenFor;
    std::set<std::string, std::less<>> taken;
    std::vector<std::string> written;
    // Results are kept per original name, so a repeated name returns its first written form
    // without claiming a new one.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (auto it = writtenFor.find(names[i]); it != writtenFor.end()) {
            written.push_back(it->second);
            continue;
        }
        std::string w = names[i];
        // Blanks, control characters and DEL become "_", so that each name reads back as a single
        // word.
        for (char &c : w)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
                c = '_';
        // A leading "#" would read as a mark line in Stockholm, "//" as its end, "!" as a comment in
        // CLUSTAL and ">" as a new record in FASTA.
        if (!w.empty() && (w.front() == '#' || w.front() == '>' || w.front() == '!' || w.starts_with("//")))
            w.front() = '_';
        // An empty name becomes "seq" with the 1-based row number; the third row, for example,
        // gets "seq3".
        if (w.empty())
            w = "seq" + std::to_string(i + 1);
        const std::string base = w;
        // Any clash with an already written name adds a counter. "a b" written after "a_b" becomes
        // "a_b_2", and a generated "seq3" meeting a real "seq3" gets a counter the same way.
        for (int n = 2; taken.count(w) != 0; ++n)
            w = base + "_" + std::to_string(n);
        taken.insert(w);
        writtenFor.emplace(names[i], w);
        written.push_back(std::move(w));
    }
    return written;
}

WordRows wordRows(const AlignedRows &rows) {
    WordRows out;
    // Names without a text, and texts without a name, are dropped.
    const std::size_t count = std::min(rows.names.size(), rows.texts.size());
    out.names = wordNames(std::vector<std::string>(rows.names.begin(), rows.names.begin() + static_cast<long>(count)));
    for (std::size_t i = 0; i < count; ++i)
        out.length = std::max(out.length, rows.texts[i].size());
    for (std::size_t i = 0; i < count; ++i) {
        std::string text = rows.texts[i];
        for (char &c : text)
            c = c == ' ' || c == '.' || c == '~' ? '-' : asciiUpper(c);
        // Short rows are filled with gaps. Rows "AC" and "ACGT" give length 4 and "AC--".
        text.resize(out.length, '-');
        out.texts.push_back(std::move(text));
        out.nameWidth = std::max(out.nameWidth, out.names[i].size());
    }
    return out;
}

// A name longer than the width is kept whole; it is never cut.
std::string padded(const std::string &name, std::size_t width) {
    std::string s = name;
    s.resize(std::max(width, name.size()), ' ');
    return s;
}

std::string fastaText(const WordRows &rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.names.size(); ++i) {
        text += ">" + rows.names[i] + "\n";
        // Every row has the common length, so each block's substr starts inside the row. A length
        // of 0 writes only the header lines.
        for (std::size_t at = 0; at < rows.length; at += kBlock)
            text += rows.texts[i].substr(at, kBlock) + "\n";
    }
    return text;
}

// Marks the columns where every row holds the same residue.
std::string conservationLine(const WordRows &rows, std::size_t from, std::size_t width) {
    // The first row is the reference, so a column with a gap there is never marked. This needs at
    // least one row, and clustalText's empty check ensures it.
    std::string line(width, ' ');
    for (std::size_t k = 0; k < width; ++k) {
        const char c = rows.texts.front()[from + k];
        if (c == '-')
            continue;
        bool same = true;
        for (const auto &t : rows.texts)
            same = same && t[from + k] == c;
        if (same)
            line[k] = '*';
    }
    return line;
}

std::string clustalText(const WordRows &rows) {
    // With no rows or no columns, only the header and a blank line are written.
    if (rows.names.empty() || rows.length == 0)
        return "CLUSTAL\n\n";
    std::string text = "CLUSTAL\n";
    // Sequences start four columns past the longest name. A longest name of 5 puts them at column
    // 9.
    const std::size_t width = rows.nameWidth + 4;
    for (std::size_t at = 0; at < rows.length; at += kBlock) {
        // The last block holds only what remains. A length of 130 gives blocks of 60, 60 and 10.
        const std::size_t n = std::min(kBlock, rows.length - at);
        text += "\n";
        for (std::size_t i = 0; i < rows.names.size(); ++i)
            text += padded(rows.names[i], width) + rows.texts[i].substr(at, n) + "\n";
        // Kept as wide as the block: readers take the marks by column.
        text += std::string(width, ' ') + conservationLine(rows, at, n) + "\n";
    }
    return text;
}

std::string msfText(const WordRows &rows) {
    std::vector<std::string> dotted;
    std::string all;
    // Each row is kept twice: with "-" for the nucleotide test and with "." for the checksums and
    // blocks, since MSF shows gaps as dots.
    for (auto text : rows.texts) {
        all += text;
        std::replace(text.begin(), text.end(), '-', '.');
        dotted.push_back(std::move(text));
    }
    const bool dna = align::isNucleotideText(all);
    int total = 0;
    std::vector<int> checks;
    for (const auto &row : dotted) {
        checks.push_back(msfChecksum(row));
        // The header's Check is the sum of the row checksums, kept below 10000.
        total = (total + checks.back()) % 10000;
    }
    // The name column is at least ten characters wide, even when every name is shorter.
    const std::size_t width = std::max<std::size_t>(rows.nameWidth, 10);
    std::string text = dna ? "!!NA_MULTIPLE_ALIGNMENT 1.0\n\n" : "!!AA_MULTIPLE_ALIGNMENT 1.0\n\n";
    char line[160];
    std::snprintf(line, sizeof line, " MSF: %zu Type: %c Check: %d ..\n\n", rows.length, dna ? 'N' : 'P',
                  total);
    text += line;
    for (std::size_t i = 0; i < rows.names.size(); ++i) {
        std::snprintf(line, sizeof line, " Len: %5zu  Check: %4d  Weight: 1.00\n", rows.length, checks[i]);
        text += " Name: " + padded(rows.names[i], width) + line;
    }
    text += "\n//\n";
    // Each 50-column block is split into groups of ten, each preceded by a blank. 23 columns give
    // groups of 10, 10 and 3.
    for (std::size_t at = 0; at < rows.length; at += kMsfBlock) {
        const std::size_t n = std::min(kMsfBlock, rows.length - at);
        text += "\n";
        for (std::size_t i = 0; i < rows.names.size(); ++i) {
            text += padded(rows.names[i], width) + " ";
            for (std::size_t g = 0; g < n; g += kMsfGroup)
                text += " " + dotted[i].substr(at + g, std::min(kMsfGroup, n - g));
            text += "\n";
        }
    }
    text += "\n";
    return text;
}

// Strict PHYLIP's names: at most ten characters, unique (a cut name that meets an earlier one ends in a
// number instead).
std::vector<std::string> strictNames(const std::vector<std::string> &names) {
    // A name is cut to ten characters. On a clash it is cut shorter and ends in a number with no
    // "_". "abcdefghijXY" after "abcdefghijZZ" becomes "abcdefghi2".
    constexpr std::size_t kWidth = 10;
    std::set<std::string, std::less<>> taken;
    std::vector<std::string> written;
    for (const std::string &name : names) {
        std::string w = name.substr(0, kWidth);
        for (int n = 2; taken.count(w) != 0; ++n) {
            const std::string suffix = std::to_string(n);
            w = name.substr(0, kWidth - suffix.size()) + suffix;
        }
        taken.insert(w);
        written.push_back(std::move(w));
    }
    return written;
}

std::string phylipText(const WordRows &rows, bool strict) {
    // The header gives the number of rows, then the number of columns.
    std::string text = std::to_string(rows.names.size()) + " " + std::to_string(rows.length) + "\n";
    const std::vector<std::string> names = strict ? strictNames(rows.names) : rows.names;
    // Strict: ten columns of name and a blank that every reader skips; relaxed: names padded to one width.
    const std::size_t width = strict ? 11 : rows.nameWidth + 2;
    // Interleaved: the names only in the first block.
    for (std::size_t i = 0; i < rows.names.size(); ++i)
        text += padded(names[i], width) + rows.texts[i].substr(0, kBlock) + "\n";
    // Later blocks hold only sequence text, each block after a blank line.
    for (std::size_t at = kBlock; at < rows.length; at += kBlock) {
        text += "\n";
        for (const auto &row : rows.texts)
            text += row.substr(at, kBlock) + "\n";
    }
    return text;
}

std::string stockholmText(const WordRows &rows) {
    // Each row is written whole on one line, with no blocks.
    std::string text = "# STOCKHOLM 1.0\n\n";
    const std::size_t width = rows.nameWidth + 2;
    for (std::size_t i = 0; i < rows.names.size(); ++i)
        text += padded(rows.names[i], width) + rows.texts[i] + "\n";
    text += "//\n";
    return text;
}

} // namespace

std::string_view alignmentFormatName(AlignmentFormat format) {
    return infoOf(format).name;
}

// The name must match exactly, case included. "FASTA" gives nullopt.
std::optional<AlignmentFormat> alignmentFormatNamed(std::string_view name) {
    for (const auto &info : kFormatInfo)
        if (info.name == name)
            return info.format;
    return std::nullopt;
}

std::optional<AlignmentFormat> alignmentFormatOfPath(std::string_view path) {
    // An extension counts only when the last dot comes after every path separator. "dir.v2/file"
    // and "file." give nullopt, while "x.ALN" is lower-cased and maps to clustal.
    const auto dot = path.find_last_of('.');
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return std::nullopt;
    const std::string extension = asciiLower(path.substr(dot + 1));
    for (const auto &e : kExtensions)
        if (e.extension == extension)
            return e.format;
    return std::nullopt;
}

// Each character is weighted by its position cycling through 1..57, and case does not matter. "AB"
// gives 1*65 + 2*66 = 197.
int msfChecksum(std::string_view row) {
    long check = 0;
    for (std::size_t i = 0; i < row.size(); ++i)
        check += static_cast<long>(i % 57 + 1) * static_cast<unsigned char>(asciiUpper(row[i]));
    return static_cast<int>(check % 10000);
}

// Each case passes a fresh WordRows to its writer, so no state is shared between calls.
std::string alignmentText(const AlignedRows &rows, AlignmentFormat format) {
    switch (format) {
    case AlignmentFormat::aligned:
        return alignedFileText(rows);
    case AlignmentFormat::fasta:
        return fastaText(wordRows(rows));
    case AlignmentFormat::clustal:
        return clustalText(wordRows(rows));
    case AlignmentFormat::msf:
        return msfText(wordRows(rows));
    case AlignmentFormat::phylip:
        return phylipText(wordRows(rows), true);
    case AlignmentFormat::phylipRelaxed:
        return phylipText(wordRows(rows), false);
    case AlignmentFormat::stockholm:
        return stockholmText(wordRows(rows));
    }
    // Reached only for a value outside the enumerators; it gives no bytes.
    return {};
}

// For CLUSTAL and MSF this is false only when there are rows and every text is empty. Every other
// format holds any rows.
bool formatHoldsRows(const AlignedRows &rows, AlignmentFormat format) {
    if (format != AlignmentFormat::clustal && format != AlignmentFormat::msf)
        return true;
    return rows.names.empty() ||
           std::any_of(rows.texts.begin(), rows.texts.end(), [](const std::string &t) { return !t.empty(); });
}

bool writeAlignment(const std::string &path, const AlignedRows &rows, AlignmentFormat format) {
    // The && stops a refused write before any file is touched.
    return formatHoldsRows(rows, format) && writeFileAtomically(path, alignmentText(rows, format));
}

} // namespace basepad
