#include "core/alignment/AlignmentWorkspace.h"

#include <algorithm>
#include <array>

#include "core/align/Engine.h"
#include "core/util/Ascii.h"
#include "core/util/FileName.h"
#include "core/util/NativeName.h"

namespace basepad {

std::optional<unsigned> residueColour(char c) {
    switch (c) {
    case 'P': case 'T': case 'K': return 0xFF0000u; // red
    case 'S': case 'C': return 0x0000FFu;           // blue
    case 'A': case 'D': return 0x008000u;           // green
    case 'N': case 'R': return 0x00FF00u;           // lime
    case 'F': case 'H': return 0x800000u;           // maroon
    case 'L': case 'Y': return 0x808000u;           // olive
    case 'M': case 'Q': return 0x800080u;           // purple
    case 'I': return 0x000080u;                     // navy
    case 'V': return 0x008080u;                     // teal
    case 'E': return 0x00FFFFu;                     // aqua
    case 'W': return 0xFF00FFu;                     // fuchsia
    case 'G': return 0x808080u;                     // gray
    default: return std::nullopt;
    }
}

int longestTextLength(const std::vector<std::string> &texts) {
    std::size_t longest = 0;
    for (const auto &t : texts)
        longest = std::max(longest, t.size());
    return static_cast<int>(longest);
}

std::string consensusLine(const std::vector<std::string> &texts) {
    if (texts.empty())
        return {};
    std::size_t shortest = texts.front().size();
    for (const auto &t : texts)
        shortest = std::min(shortest, t.size());
    // A character shared by more than half of the texts is the only one that can win; counting each
    // column once finds it without comparing every pair of rows.
    const std::size_t half = texts.size() / 2;
    std::string line(shortest, ' ');
    std::array<std::size_t, 256> counts{};
    for (std::size_t k = 0; k < shortest; ++k) {
        counts.fill(0);
        for (const auto &t : texts)
            ++counts[static_cast<unsigned char>(t[k])];
        for (const auto &t : texts) {
            const char c = t[k];
            if (c != '-' && c != ' ' && counts[static_cast<unsigned char>(c)] > half) {
                line[k] = c;
                break;
            }
        }
    }
    return line;
}

std::vector<int> rulerNumbers(int longest) {
    std::vector<int> numbers;
    for (int i = 10; i < longest; i += 10)
        numbers.push_back(i);
    return numbers;
}

void AlignmentWorkspace::setRows(AlignedRows rows) {
    nameList = std::move(rows.names);
    seqTexts = std::move(rows.texts);
    seqTexts.resize(nameList.size());
}

void AlignmentWorkspace::addImported(const std::string &path, const std::string &text) {
    seqTexts.push_back(asciiUpper(text));
    nameList.push_back(fileNameOf(path));
}

bool AlignmentWorkspace::press(int line) {
    const int i = line - kAlignHeaderLines;
    if (i < 0 || i >= count())
        return false;
    dragging = true;
    selRow = i;
    selFirst = longestTextLength(seqTexts) + 1; // beyond every column
    selLast = 0;
    return true;
}

int AlignmentWorkspace::move(int column) {
    if (!dragging)
        return 0;
    // A pointer left of the list still means the first column.
    const int c = std::max(1, column);
    selFirst = std::min(selFirst, c);
    selLast = std::max(selLast, c);
    selectionMade = true;
    if (selRow < 0 || selRow >= count())
        return 0;
    return c <= static_cast<int>(seqTexts[static_cast<std::size_t>(selRow)].size()) ? c : 0;
}

bool AlignmentWorkspace::insertOneSpace() {
    // The row may have gone since the selection was made (a sequence deleted in between).
    if (!selectionMade || selRow < 0 || selRow >= count())
        return false;
    std::string &text = seqTexts[static_cast<std::size_t>(selRow)];
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(0, selLast)), text.size());
    text.insert(at, 1, '-');
    return true;
}

bool AlignmentWorkspace::deleteSelectedSpaces() {
    if (selRow < 0 || selRow >= count())
        return false;
    std::string &text = seqTexts[static_cast<std::size_t>(selRow)];
    const int first = std::max(1, selFirst);
    const int last = std::min(selLast, static_cast<int>(text.size()));
    if (first > last)
        return false;
    const auto begin = static_cast<std::size_t>(first - 1);
    const auto length = static_cast<std::size_t>(last - first + 1);
    if (text.find_first_not_of('-', begin) < begin + length)
        return false;
    text.erase(begin, length);
    return true;
}

bool AlignmentWorkspace::deleteSequence(int line) {
    const int i = line - kAlignHeaderLines;
    if (i < 0 || i >= count())
        return false;
    const auto at = static_cast<std::size_t>(i);
    seqTexts.erase(seqTexts.begin() + i);
    nameList.erase(nameList.begin() + i);
    if (at < fileList.size())
        fileList.erase(fileList.begin() + i);
    return true;
}

void AlignmentWorkspace::insertSequence(const std::string &path, const std::string &text) {
    fileList.push_back(path);
    addImported(path, text);
    undoAlignment();
}

void AlignmentWorkspace::undoAlignment() {
    for (auto &t : seqTexts)
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c < 'A' || c > 'Z'; }), t.end());
}

AlignedRows rowsAfterRun(const align::Engine &engine) {
    const auto count = static_cast<std::size_t>(std::max(0, engine.sequences.count));
    bool complete = engine.result.outputOrder.size() > count && engine.sequences.names.size() > count &&
                    engine.sequences.lengths.size() > count && engine.sequences.residues.size() > count;
    for (std::size_t p = 1; complete && p <= count; ++p)
        complete = engine.result.outputOrder[p] >= 1 && engine.result.outputOrder[p] <= engine.sequences.count;
    if (complete)
        return rowsInOutputOrder(engine);
    AlignedRows rows;
    for (std::size_t s = 1; s <= count && s < engine.sequences.names.size() && s < engine.sequences.residues.size() &&
                            s < engine.sequences.lengths.size();
         ++s) {
        rows.names.push_back(engine.sequences.names[s]);
        rows.texts.push_back(engineRowText(engine, static_cast<int>(s)));
    }
    return rows;
}

namespace {

constexpr int kBlockColumns = 50;
constexpr int kNameX = 80;
constexpr int kSegmentX = 500;
constexpr int kCountX = 2150;
constexpr int kLinePitch = 60;
constexpr int kCharPitch = 30;    // Courier 12 pt at 300 dpi
constexpr int kCharHeight = 50;   // 12 pt at 300 dpi
constexpr unsigned kYellow = 0xFFFF00u;

std::string segmentOf(const std::string &text, std::size_t from) {
    if (from >= text.size())
        return {};
    return text.substr(from, kBlockColumns);
}

} // namespace

PrintJob alignmentPrintJob(const std::vector<std::string> &names, const std::vector<std::string> &texts, bool shaded,
                           const std::string &date) {
    PrintJob job;
    job.title = "Alignment";
    job.pages.emplace_back();
    job.pages.back().texts.push_back({kNameX, 50, std::string("Printed by ") + kProductName + ", Date: " + date});

    const std::size_t n = std::min(names.size(), texts.size());
    if (n == 0)
        return job;
    const std::string consensus = consensusLine(texts);
    std::vector<long long> counts(n, 0);
    const std::size_t firstLength = texts.front().size();
    int line = 0;
    bool pageBreakDue = false;
    for (std::size_t block = 0; block <= firstLength / kBlockColumns; ++block) {
        // The break after a block is taken only when another block follows, so no blank page ends the job.
        if (pageBreakDue) {
            job.pages.emplace_back();
            pageBreakDue = false;
        }
        PrintPage &page = job.pages.back();
        const std::size_t from = block * kBlockColumns;
        const std::string consensusSegment = segmentOf(consensus, from);
        for (std::size_t i = 0; i < n; ++i) {
            const int y = (line + static_cast<int>(i)) * kLinePitch + 200;
            const std::string segment = segmentOf(texts[i], from);
            page.texts.push_back({kNameX, y, names[i]});
            if (!shaded) {
                page.texts.push_back({kSegmentX, y, segment});
            } else {
                for (std::size_t k = 0; k < segment.size(); ++k) {
                    const int x = 470 + kCharPitch * static_cast<int>(k + 1);
                    if (k < consensusSegment.size() && segment[k] == consensusSegment[k])
                        page.rects.push_back({x, y, kCharPitch, kCharHeight, kYellow});
                    page.texts.push_back({x, y, std::string(1, segment[k])});
                }
            }
            counts[i] += std::count_if(segment.begin(), segment.end(), [](char c) { return c != '-' && c != ' '; });
            page.texts.push_back({kCountX, y, std::to_string(counts[i])});
        }
        if (!shaded)
            page.texts.push_back({kSegmentX, (line + static_cast<int>(n)) * kLinePitch + 260, consensusSegment});
        line += static_cast<int>(n) + 3;
        if (line > 40) {
            pageBreakDue = true;
            line = 0;
        }
    }
    return job;
}

} // namespace basepad
