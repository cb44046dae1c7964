#include "core/align/TextLines.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/util/TempCleanup.h"

namespace basepad::align {

namespace {
bool isSpace(char c) {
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

bool startsWithKeyword(std::string_view line, std::string_view keyword) {
    return line.starts_with(keyword);
}

bool firstWordEquals(std::string_view line, std::string_view word) {
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i]))
        ++i;
    std::size_t j = i;
    while (j < line.size() && !isSpace(line[j]))
        ++j;
    return line.substr(i, j - i) == word;
}

bool isNonSequenceLine(std::string_view line) {
    for (char c : line)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || isSpace(c) || c == '*' || c == ':' || c == '.'))
            return false;
    return true;
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string TempFolder::filePath(std::string_view name) {
    if (!isPlainFileName(name))
        return {};
    if (path_.empty()) {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        // Named with the process id, so that a later start removes the folder of a killed run.
        path_ = createAlignFolder(base.string(), cleanupHandle_);
        if (path_.empty())
            return {};
    }
    return path_ + "/" + std::string(name);
}

TempFolder::~TempFolder() {
    if (!path_.empty()) {
        forgetPath(cleanupHandle_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

} // namespace basepad::align
