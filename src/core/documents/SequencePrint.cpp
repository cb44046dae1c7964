/*
 * Lays out a sequence for printing in two steps. sequencePrintLines cuts the text into numbered
 * lines, and sequencePrintJob places a header and those lines as Courier 12 pt texts, starting a
 * new page after each 45 lines. The caller supplies the date text.
 */
#include "core/documents/SequencePrint.h"
#include "core/util/NativeName.h"

namespace basepad {
namespace {

constexpr int kHeaderX = 80, kHeaderY = 50;
constexpr int kLineX = 125, kFirstLineY = 200, kLineStep = 60, kLinesPerPage = 45;
constexpr std::size_t kBlock = 10, kBlocksPerLine = 6;

PrintText courier(int x, int y, std::string text) {
    PrintText t;
    t.x = x;
    t.y = y;
    t.text = std::move(text);
    t.font = "Courier";
    t.pointSize = 12;
    return t;
}

} // namespace

std::vector<std::string> sequencePrintLines(std::string_view text) {
    std::vector<std::string> lines;
    const std::size_t L = text.size();
    // pos is the 1-based position of the next character. After a line, pos - 1 is the count
    // printed so far, and that count ends the line. For 65 characters, the first line takes six
    // blocks and ends " 60", and the second takes the last 5 and ends " 65". Empty text gives no
    // lines.
    std::size_t pos = 1;
    while (pos <= L) {
        std::string line;
        for (std::size_t b = 0; b < kBlocksPerLine; ++b) {
            // The test is strict, so a remainder of exactly 10 takes the else branch and ends the
            // text. For 60 characters, the sixth block goes here and there is no empty seventh
            // line.
            if (L - pos + 1 > kBlock) {
                line.append(text.substr(pos - 1, kBlock));
                line.push_back(' ');
                pos += kBlock;
            } else {
                line.append(text.substr(pos - 1));
                line.push_back(' ');
                pos = L + 1;
                break;
            }
        }
        // Each block already ends with a blank, so the number follows two blanks.
        line += ' ' + std::to_string(pos - 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

PrintJob sequencePrintJob(SeqKind kind, std::string_view text, std::string_view windowTitle,
                          std::string_view dateTime) {
    PrintJob job;
    job.title = std::string(windowTitle);
    job.dotsPerInch = 300;
    job.pages.emplace_back();
    std::string header = std::string("Printed by ") + kProductName + (kind == SeqKind::Dna ? ", Date: " : ", ");
    header.append(dateTime).append(", ").append(windowTitle);
    job.pages.back().texts.push_back(courier(kHeaderX, kHeaderY, std::move(header)));
    // r counts the lines on the current page and sets each line's y.
    int r = 0;
    for (std::string &line : sequencePrintLines(text)) {
        job.pages.back().texts.push_back(courier(kLineX, kFirstLineY + kLineStep * r, std::move(line)));
        if (++r == kLinesPerPage) {
            // The page is ended after every 45th line, the last one included, as the printer
            // always did; a sequence of exactly 45 n lines therefore ends with an empty page.
            job.pages.emplace_back();
            r = 0;
        }
    }
    return job;
}

} // namespace basepad
