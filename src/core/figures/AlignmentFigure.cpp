#include "core/figures/AlignmentFigure.h"

#include <algorithm>
#include <optional>

#include "core/alignment/AlignmentWorkspace.h"

namespace basepad::figures {

namespace {

constexpr double kMargin = 10;
constexpr double kPageShape = 297.0 / 210.0;
constexpr Colour kRulerYellow{255, 255, 0, 255};

Colour colourOf(unsigned rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            255};
}

struct Layout {
    double size = 16;
    double cell = 9.6;      // one column: the width of one character of the face
    double lineHeight = 18; // the window's line to font ratio
    double seqX = 0;        // left edge of the first column of a block

    double baseline(double top) const { return top + (lineHeight + 0.7 * size) / 2; }
    double columnX(int column) const { return seqX + cell * column; }
};

// One line of residues, columns [from, to) of text, at the line whose top is y.
void addResidues(Figure &figure, const Layout &layout, const std::string &text, int from, int to, double y,
                 bool colourBlocks) {
    to = std::min(to, static_cast<int>(text.size()));
    int k = from;
    while (k < to) {
        const char c = text[static_cast<std::size_t>(k)];
        if (c == ' ') {
            ++k;
            continue;
        }
        // A run of characters of one colour (no colour: black), up to a filling blank.
        const std::optional<unsigned> colour = basepad::residueColour(c);
        int end = k + 1;
        while (end < to && text[static_cast<std::size_t>(end)] != ' ' &&
               basepad::residueColour(text[static_cast<std::size_t>(end)]) == colour)
            ++end;
        const std::string run = text.substr(static_cast<std::size_t>(k), static_cast<std::size_t>(end - k));
        const double x = layout.columnX(k - from);
        if (colourBlocks && colour)
            figure.shapes.push_back(Rect{x, y, layout.cell * (end - k), layout.lineHeight, colourOf(*colour), std::nullopt});
        const Colour ink = colourBlocks || !colour ? kBlack : colourOf(*colour);
        figure.shapes.push_back(Text{{x, layout.baseline(y)}, run, layout.size, ink, TextAnchor::Start, false, 0});
        k = end;
    }
}

} // namespace

int alignmentBlockCount(int longest, int blockWidth) {
    blockWidth = std::max(1, blockWidth);
    return std::max(1, (longest + blockWidth - 1) / blockWidth);
}

Figure alignmentFigure(const std::vector<std::string> &names, const std::vector<std::string> &texts,
                       const AlignmentFigureOptions &options) {
    Layout layout;
    layout.size = options.fontSize > 0 ? options.fontSize : 16;
    layout.cell = textWidth("M", layout.size);
    layout.lineHeight = layout.size * 18.0 / 16.0;
    const int width = std::max(1, options.blockWidth);
    const std::size_t count = std::min(names.size(), texts.size());

    double namesWidth = 0;
    for (std::size_t i = 0; i < count; ++i)
        namesWidth = std::max(namesWidth, textWidth(names[i], layout.size));
    layout.seqX = kMargin + namesWidth + 2 * layout.cell;

    const std::vector<std::string> rows(texts.begin(), texts.begin() + static_cast<long>(count));
    const int longest = basepad::longestTextLength(rows);
    const std::string consensus = basepad::consensusLine(rows);
    const std::vector<int> numbers = basepad::rulerNumbers(longest);
    const int blocks = alignmentBlockCount(longest, width);
    const int linesPerBlock = basepad::kAlignHeaderLines + static_cast<int>(count);

    Figure figure;
    figure.width = layout.seqX + layout.cell * std::min(width, std::max(longest, 1)) + kMargin;
    figure.height = 2 * kMargin + layout.lineHeight * (blocks * linesPerBlock + blocks - 1);
    // Pages of an A4 shape for the PDF, broken in the empty line between blocks; a block taller than
    // that gets a page of its own.
    const double blockHeight = layout.lineHeight * (linesPerBlock + 1);
    const double pageHeight = std::max(figure.width * kPageShape, blockHeight);
    double pageTop = 0;

    for (int b = 0; b < blocks; ++b) {
        const int from = b * width;
        const int to = std::min(longest, from + width);
        const double top = kMargin + layout.lineHeight * b * (linesPerBlock + 1);
        const double blockEnd = top + layout.lineHeight * linesPerBlock + kMargin;
        if (b > 0 && blockEnd - pageTop > pageHeight) {
            pageTop = top - layout.lineHeight / 2;
            figure.pageBreaks.push_back(pageTop);
        }
        // Ruler: the window writes number n where column n starts.
        figure.shapes.push_back(
            Rect{layout.seqX, top, layout.cell * std::max(0, to - from), layout.lineHeight, kRulerYellow, std::nullopt});
        // Number n ends over column n, so that one in a block's last column stays on the ruler
        // ("60", never "6" on the ruler and "0" after it); one wider than the block so far starts at its edge.
        for (const int n : numbers)
            if (n - 1 >= from && n - 1 < to) {
                const std::string label = std::to_string(n);
                const double end = layout.columnX(n - from);
                const bool fits = end - textWidth(label, layout.size) >= layout.seqX - 1e-9;
                figure.shapes.push_back(Text{{fits ? end : layout.seqX, layout.baseline(top)},
                                             label,
                                             layout.size,
                                             kBlack,
                                             fits ? TextAnchor::End : TextAnchor::Start,
                                             false,
                                             0});
            }
        addResidues(figure, layout, consensus, from, to, top + layout.lineHeight, options.colourBlocks);
        for (std::size_t i = 0; i < count; ++i) {
            const double y = top + layout.lineHeight * (basepad::kAlignHeaderLines + static_cast<int>(i));
            figure.shapes.push_back(
                Text{{kMargin, layout.baseline(y)}, names[i], layout.size, kBlack, TextAnchor::Start, false, 0});
            addResidues(figure, layout, texts[i], from, to, y, options.colourBlocks);
        }
    }
    return figure;
}

} // namespace basepad::figures
