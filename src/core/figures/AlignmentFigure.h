#pragma once
#include "core/figures/Figure.h"

#include <string>
#include <vector>

namespace basepad::figures {

struct AlignmentFigureOptions {
    int blockWidth = 60;     ///< columns per block; below 1 counts as 1
    bool colourBlocks = false; ///< the window's block mode: coloured cells under black letters
    double fontSize = 16;
};

/// Blocks that an alignment whose longest row is `longest` columns long takes at that width
/// (at least one, so that the names show even without residues).
int alignmentBlockCount(int longest, int blockWidth);

/// The alignment as the window shows it, wrapped into blocks: per block a ruler on yellow with the
/// column numbers 10, 20… of the block, the consensus line, an empty line, then one line per row
/// with its name on the left; residues in the window's colours (coloured letters, or coloured cells
/// in block mode), filling blanks left empty. A run of residues of one colour is one text label, so
/// a row reads as text in the file. A ruler number ends over its column. A long alignment gets page
/// breaks between blocks, pages of an A4 shape at the figure's width.
Figure alignmentFigure(const std::vector<std::string> &names, const std::vector<std::string> &texts,
                       const AlignmentFigureOptions &options = {});

} // namespace basepad::figures
