/*
 * Small text helpers for the alignment code: trimming trailing white space, turning characters
 * that would break bracketed tree text into underscores, recognising lines with no sequence
 * letters, and fixed-point number formatting that does not depend on the C locale.
 */
#include "core/align/TextLines.h"

#include <cctype>
#include <charconv>

namespace basepad::align {

namespace {
bool isSpace(char c) {
    // The cast to unsigned char is needed because std::isspace has undefined behaviour for
    // negative char values other than EOF.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

void trimTrailingSpace(std::string &s) {
    auto end = s.size();
    while (end > 0 && isSpace(s[end - 1]))
        --end;
    s.resize(end);
}

void makeNameSafe(std::string &s) {
    for (char &c : s)
        if (c == ' ' || c == ';' || c == ',' || c == '(' || c == ')' || c == ':')
            c = '_';
}

bool firstWordEquals(std::string_view line, std::string_view word) {
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    std::size_t j = i;
    while (j < line.size() && !isSpace(line[j]))
        ++j;
    // On a line of only white space, i and j both reach the end and the empty substring is
    // compared, so only an empty word matches it.
    return line.substr(i, j - i) == word;
}

bool isNonSequenceLine(std::string_view line) {
    for (char c : line)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || isSpace(c) || c == '*' || c == ':' || c == '.'))
            return false;
    return true;
}

std::string formatFixed(double value, int decimals, int width) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // to_chars reports an error only when the buffer is too small; the text is then "nan".
    std::string s = ec == std::errc() ? std::string(buf, end) : std::string("nan");
    // Shorter results are padded on the left, e.g. formatFixed(0.5, 5, 9) gives "  0.50000", while
    // width 7 leaves "0.50000" as it is.
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
    return s;
}

} // namespace basepad::align
