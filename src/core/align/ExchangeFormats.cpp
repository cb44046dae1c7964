/*
 * Converts Stockholm or PHYLIP alignment text into Pearson text. exchangeFormatAsPearson picks the
 * format from the first line that is not blank. It splits the remaining text with linesOf, puts
 * that head line back in front and passes the lines to fromStockholm or fromPhylip. Both readers
 * build a name list and a matching row list, appending the blank-free residues of each row line,
 * and pearsonText writes each pair as a '>' name line followed by a single residue line. Any other
 * first line gives no result, as does a PHYLIP file whose first block has fewer named rows than
 * its declared count.
 */
#include "core/align/ExchangeFormats.h"

#include <charconv>
#include <map>
#include <vector>

namespace basepad::align {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits on '\n' and strips trailing '\r's. A final newline adds no empty last line, because the
// loop stops once text is empty, but empty lines in the middle are kept as empty views. The views
// point into text, so the content must outlive them.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool isEmptyLine(std::string_view line) {
    for (const char c : line)
        if (!isBlank(c))
            return false;
    return true;
}

// The first word of a line and what follows it with every blank removed.
void splitRow(std::string_view line, std::string &name, std::string &residues) {
    // Example: for "  seq1  AC GT" the name becomes "seq1" and residues "ACGT". A blank line
    // leaves both empty.
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at]))
        ++at;
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at]))
        ++at;
    name.assign(line.substr(start, at - start));
    residues.clear();
    for (; at < line.size(); ++at)
        if (!isBlank(line[at]))
            residues += line[at];
}

std::string residuesOf(std::string_view line) {
    std::string residues;
    for (const char c : line)
        if (!isBlank(c))
            residues += c;
    return residues;
}

std::string pearsonText(const std::vector<std::string> &names, const std::vector<std::string> &rows) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += ">" + names[i] + "\n" + rows[i] + "\n";
    return text;
}

std::optional<std::string> fromStockholm(const std::vector<std::string_view> &lines) {
    std::vector<std::string> names, rows;
    // Maps a name to its slot in names and rows, so the output keeps the order in which names
    // first appear while rows are still found by name.
    std::map<std::string, std::size_t, std::less<>> index;
    std::string name, residues;
    // Starts at index 1 because lines[0] is the "# STOCKHOLM" header line.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.starts_with("//"))
            break;
        if (isEmptyLine(line) || line.starts_with("#"))
            continue;
        splitRow(line, name, residues);
        // Rows of later blocks continue the rows of the same name.
        auto [it, added] = index.try_emplace(name, names.size());
        if (added) {
            names.push_back(name);
            rows.emplace_back();
        }
        rows[it->second] += residues;
    }
    return pearsonText(names, rows);
}

std::optional<std::string> fromPhylip(const std::vector<std::string_view> &lines, std::size_t first,
                                      std::size_t count) {
    std::vector<std::string> names, rows;
    std::string name, residues;
    // lines[first] is the header with the count and the length, so the rows begin one line after
    // it.
    std::size_t i = first + 1;
    // The first block: one row per sequence with its name.
    while (names.size() < count && i < lines.size()) {
        if (isEmptyLine(lines[i])) {
            ++i;
            continue;
        }
        splitRow(lines[i++], name, residues);
        names.push_back(name);
        rows.push_back(residues);
    }
    // Fewer than count named rows means the text ended early, and no Pearson text is produced.
    if (names.size() != count)
        return std::nullopt;
    // Later blocks (interleaved) hold the rows again, in order, without names.
    std::size_t k = 0;
    // Unnamed lines are dealt out cyclically. Example with count 3: the first non-empty line after
    // the first block goes to row 0, the fourth to row 0 again.
    for (; i < lines.size(); ++i)
        if (!isEmptyLine(lines[i]))
            rows[k++ % count] += residuesOf(lines[i]);
    return pearsonText(names, rows);
}

bool readSize(std::string_view word, std::size_t &value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Succeeds only when the whole word is parsed as an unsigned number. A sign, trailing
    // characters or an out-of-range value fails.
    return error == std::errc() && end == word.data() + word.size();
}

} // namespace

std::optional<std::string> exchangeFormatAsPearson(std::string_view content) {
    // Only the first line that is not empty decides; the lines are split only for the two formats.
    std::string_view head, rest = content;
    // head starts empty, which counts as blank, so on non-empty content the loop takes at least
    // one line and stops at the first line that has a non-blank character.
    while (!rest.empty() && isEmptyLine(head)) {
        const auto end = rest.find('\n');
        head = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    while (!head.empty() && head.back() == '\r')
        head.remove_suffix(1);
    // Empty content, or content that holds only blank lines.
    if (isEmptyLine(head))
        return std::nullopt;
    if (head.starts_with("# STOCKHOLM")) {
        std::vector<std::string_view> lines = linesOf(rest);
        lines.insert(lines.begin(), head);
        return fromStockholm(lines);
    }
    // PHYLIP: exactly two numbers on the first line.
    std::string countWord, others;
    splitRow(head, countWord, others);
    std::size_t count = 0, length = 0;
    // Leading blanks cannot match countWord, so find locates the first word itself, and the search
    // for the second word starts right after it.
    const auto second = head.find_first_not_of(" \t", head.find(countWord) + countWord.size());
    if (second == std::string_view::npos || !readSize(countWord, count) || count == 0)
        return std::nullopt;
    // The rest of the line, with trailing blanks trimmed, must be one number. For "3 10 extra"
    // readSize stops at the inner blank and fails.
    std::string_view lengthWord = head.substr(second);
    while (!lengthWord.empty() && isBlank(lengthWord.back()))
        lengthWord.remove_suffix(1);
    if (!readSize(lengthWord, length))
        return std::nullopt;
    std::vector<std::string_view> lines = linesOf(rest);
    lines.insert(lines.begin(), head);
    // Index 0 is the header, so fromPhylip reads its first block from index 1.
    return fromPhylip(lines, 0, count);
}

} // namespace basepad::align
