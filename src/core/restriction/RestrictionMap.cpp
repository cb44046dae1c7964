/*
 * Lays out a restriction map as text lines: the sequence in 100-base blocks under dotted rulers,
 * enzyme names in spacer lines above each ruler and translation letters below the bases.
 * RestrictionMap keeps the enzyme rows, the upper-cased sequence, the layout mode and the lines.
 * siteSearch fills positions and sequence, and each redraw rebuilds the bare map with the mode's
 * spacer count before marking, so markSites and addTranslation index lines with the same n that
 * laid them out. joinMapLines and mapPrintJob turn the lines into saved text or printed pages.
 */
#include "core/restriction/RestrictionMap.h"

#include <algorithm>
#include <array>

#include "core/restriction/EnzymeTable.h"
#include "core/restriction/SiteSearch.h"
#include "core/tools/SequenceTools.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

// Ten groups of nine blanks and a dot give 100 columns with a dot above every tenth base of a
// block.
const std::string &rulerLine() {
    static const std::string ruler = [] {
        std::string r;
        for (int i = 0; i < 10; ++i)
            r += "         .";
        return r;
    }();
    return ruler;
}

// Columns beyond the line's end count as blank, so a short spacer line still offers room.
bool blankColumns(const std::string &line, std::size_t first, std::size_t count) {
    for (std::size_t i = first; i < first + count; ++i)
        if (i < line.size() && line[i] != ' ')
            return false;
    return true;
}

void putText(std::string &line, std::size_t first, std::string_view text) {
    if (line.size() < first + text.size())
        line.resize(first + text.size(), ' ');
    line.replace(first, text.size(), text);
}

// Writes one letter over the character standing at column (0-based) of a line the user may
// have typed multi-byte UTF-8 text into: columns count characters, not bytes.
void putLetterAtColumn(std::string &line, std::size_t column, char letter) {
    std::size_t at = 0;
    for (std::size_t col = 0; col < column && at < line.size(); ++col) {
        ++at;
        while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80)
            ++at;
    }
    // Past the end, pad with as many blanks as the line lacks characters: a 3-character line and
    // column 5 get 2 blanks, putting the letter at column 5.
    if (at >= line.size()) {
        std::size_t chars = 0;
        for (unsigned char ch : line)
            chars += (ch & 0xC0) != 0x80;
        line.append(column - std::min(column, chars), ' ');
        line += letter;
        return;
    }
    std::size_t width = 1;
    while (at + width < line.size() && (static_cast<unsigned char>(line[at + width]) & 0xC0) == 0x80)
        ++width;
    line.replace(at, width, 1, letter);
}

} // namespace

std::string EnzymeRow::cutsText() const { return searched ? cutCountText(positions.size()) : std::string(); }

std::string EnzymeRow::positionsText() const { return cutPositionsText(positions); }

// A negative n counts as 0. Each block takes n+2 lines, so 250 bases with n=2 give 3 blocks of 4
// lines plus the closing line, 13 in all, the last sequence line holding 50 bases and "  250". An
// empty s yields only the closing line.
std::vector<std::string> bareMap(std::string_view s, int n) {
    const std::size_t spacers = n > 0 ? static_cast<std::size_t>(n) : 0;
    const std::size_t blocks = (s.size() + kMapBlockBases - 1) / kMapBlockBases;
    const std::string spacer(kMapLineWidth, ' ');
    std::vector<std::string> lines;
    lines.reserve(blocks * (spacers + 2) + 1);
    for (std::size_t start = 0; start < s.size(); start += kMapBlockBases) {
        for (std::size_t i = 0; i < spacers; ++i)
            lines.push_back(spacer);
        lines.push_back(rulerLine());
        const std::size_t last = std::min(start + kMapBlockBases, s.size());
        std::string seq;
        seq.reserve(kMapBlockBases + 12);
        seq.append(s.substr(start, last - start));
        seq += "  ";
        seq += std::to_string(last);
        lines.push_back(std::move(seq));
    }
    lines.push_back(spacer);
    return lines;
}

void markSites(std::vector<std::string> &lines, int n, std::string_view name, const std::vector<std::size_t> &positions) {
    const std::size_t blockLines = static_cast<std::size_t>(n) + 2;
    for (std::size_t p : positions) {
        if (p == 0)
            continue;
        const std::size_t b = (p - 1) / kMapBlockBases + 1;
        const std::size_t c = (p - 1) % kMapBlockBases + 1;
        const std::size_t ruler = b * blockLines - 2;
        if (ruler >= lines.size())
            continue;
        putText(lines[ruler], c - 1, "|");
        // The free test always spans 8 columns, however long the name is.
        for (std::size_t up = 1; up <= static_cast<std::size_t>(n); ++up) {
            std::string &line = lines[ruler - up];
            // The spacer line just above the ruler is tried first, so names marked earlier take
            // the lower lines and later ones stack above them.
            if (blankColumns(line, c - 1, 8)) {
                putText(line, c - 1, name);
                break;
            }
        }
    }
}

// q is the 1-based position of a codon's middle base, stepping by 3. A q below 2 is raised by
// whole codons to stay in frame: start=0 gives q=1, raised to 4; start=-1 gives q=0, raised to 3.
void addTranslation(std::vector<std::string> &lines, std::string_view s, int n, long long start, long long end) {
    const long long length = static_cast<long long>(s.size());
    const long long blockLines = static_cast<long long>(n) + 2;
    long long q = start + 1;
    if (q < 2) // the codon's first base must be position 1 or later
        q += ((2 - q + 2) / 3) * 3;
    const long long stop = std::min(end, length); // q < end and q + 1 <= L
    for (; q < stop; q += 3) {
        const char letter = translateCodon(s.substr(static_cast<std::size_t>(q - 2), 3));
        if (!letter)
            continue;
        const long long b = (q - 1) / static_cast<long long>(kMapBlockBases) + 1;
        const long long c = (q - 1) % static_cast<long long>(kMapBlockBases) + 1;
        const long long line = b * blockLines;
        if (line >= static_cast<long long>(lines.size()))
            continue;
        putLetterAtColumn(lines[static_cast<std::size_t>(line)], static_cast<std::size_t>(c - 1), letter);
    }
}

std::string joinMapLines(const std::vector<std::string> &lines, std::string_view eol) {
    std::size_t total = 0;
    for (const auto &l : lines)
        total += l.size() + eol.size();
    std::string text;
    text.reserve(total);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += eol;
        text += lines[i];
    }
    return text;
}

PrintJob mapPrintJob(const std::vector<std::string> &lines) {
    // Courier New 8 pt at 300 dpi: 20 dots a character, 36 dots a line.
    constexpr int left = 100, top = 100, right = 2320, bottom = 2980;
    constexpr int lineHeight = 36, charWidth = 20;
    constexpr std::size_t charsPerLine = (right - left) / charWidth;
    PrintJob job;
    job.title = "REMap";
    job.dotsPerInch = 300;
    job.pages.emplace_back();
    int y = top;
    // A new page starts when the next line would cross the bottom: lines sit at y = 100, 136, ...
    // 2944, so 80 fit a page. An empty text still advances y, leaving a blank line.
    auto emit = [&](std::string text) {
        if (y + lineHeight > bottom) {
            job.pages.emplace_back();
            y = top;
        }
        if (!text.empty())
            job.pages.back().texts.push_back({left, y, std::move(text), "Courier New", 8, false});
        y += lineHeight;
    };
    for (const auto &line : lines) {
        // Trailing blanks are dropped first, so the all-blank spacer and closing lines print as
        // empty lines.
        std::string_view rest(line);
        while (!rest.empty() && rest.back() == ' ')
            rest.remove_suffix(1);
        // Lines wider than the print area wrap, as the editor's printing does; count characters,
        // not bytes, so typed UTF-8 text is never cut inside a character.
        do {
            std::size_t chars = 0, cut = 0;
            while (cut < rest.size() && chars < charsPerLine) {
                ++cut;
                while (cut < rest.size() && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
                    ++cut;
                ++chars;
            }
            emit(std::string(rest.substr(0, cut)));
            rest.remove_prefix(cut);
        } while (!rest.empty());
    }
    return job;
}

RestrictionMap::RestrictionMap() {
    rows_.reserve(kEnzymeCount);
    for (const auto &e : enzymeTable())
        rows_.push_back({std::string(e.name), std::string(e.site), {}, false});
}

// Upper-casing lets lower-case input match the upper-case table sites, which are compared byte for
// byte.
void RestrictionMap::siteSearch(std::string_view text) {
    sequence_ = upperCasedSequence(text);
    std::vector<std::string_view> sites;
    sites.reserve(rows_.size());
    for (const auto &r : rows_)
        sites.push_back(r.site);
    auto found = findAllSites(sequence_, sites);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].positions = std::move(found[i]);
        rows_[i].searched = true;
    }
    mode_ = kSearchLayoutMode;
    lines_ = bareMap(sequence_, mode_);
}

// Stable, so rows with equal counts keep their current order; unsearched rows count as 0.
void RestrictionMap::sortByCuts() {
    std::stable_sort(rows_.begin(), rows_.end(),
                     [](const EnzymeRow &a, const EnzymeRow &b) { return a.positions.size() < b.positions.size(); });
}

void RestrictionMap::sortByName() {
    std::stable_sort(rows_.begin(), rows_.end(), [](const EnzymeRow &a, const EnzymeRow &b) {
        return std::lexicographical_compare(
            a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
                return static_cast<unsigned char>(asciiUpper(x)) < static_cast<unsigned char>(asciiUpper(y));
            });
    });
}

// marked must hold an entry for every row. Rows are marked in their current order, so earlier rows
// claim the lower spacer lines.
void RestrictionMap::redraw(int mode, const std::vector<bool> &marked) {
    mode_ = mode;
    lines_ = bareMap(sequence_, mode_);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (marked[i])
            markSites(lines_, mode_, rows_[i].name, rows_[i].positions);
}

void RestrictionMap::mapAllSites() { redraw(kAllSitesLayoutMode, std::vector<bool>(rows_.size(), true)); }

void RestrictionMap::mapSingleSites() {
    std::vector<bool> single(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        single[i] = rows_[i].searched && rows_[i].positions.size() == 1;
    redraw(kChosenSitesLayoutMode, single);
}

bool RestrictionMap::mapSelectedSites(const std::vector<bool> &selected) {
    std::vector<bool> marked(rows_.size(), false);
    bool any = false;
    // Entries of selected past the row count are ignored, and missing ones count as unselected.
    for (std::size_t i = 0; i < rows_.size() && i < selected.size(); ++i) {
        marked[i] = selected[i];
        any = any || selected[i];
    }
    if (!any)
        return false;
    redraw(kChosenSitesLayoutMode, marked);
    return true;
}

void RestrictionMap::addTranslation(long long start, long long end) {
    basepad::addTranslation(lines_, sequence_, mode_, start, end);
}

} // namespace basepad
