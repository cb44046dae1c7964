#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/print/PrintLayout.h"
#include "core/alignment/AlignedFile.h"

namespace basepad {

/// Lines of the alignment list above the first sequence: ruler, consensus, one empty line.
inline constexpr int kAlignHeaderLines = 3;

/// Colour (0xRRGGBB) of a residue letter in the alignment window; none for any other character.
std::optional<unsigned> residueColour(char c);

/// Length of the longest text (0 for none).
int longestTextLength(const std::vector<std::string> &texts);

/// Per column of the shortest text: the residue held by more than half of the texts, else a blank.
std::string consensusLine(const std::vector<std::string> &texts);

/// Numbers of the ruler line over texts whose longest is `longest` long: 10, 20, ... below it.
std::vector<int> rulerNumbers(int longest);

/// The alignment window's own copy of its sequences and the edit commands on it. Pure data: the
/// window draws it and feeds the engine; nothing here touches an engine.
class AlignmentWorkspace {
public:
    std::vector<std::string> fileList; ///< full paths of files chosen for import, in order
    std::vector<std::string> seqTexts; ///< letters, "-" gaps, " " filling blanks
    std::vector<std::string> nameList; ///< parallel to seqTexts
    bool blockMode = false;

    // The mouse selection: one run of columns selFirst..selLast (1-based) in the row selRow.
    bool dragging = false;
    int selRow = 0;
    int selFirst = 0;
    int selLast = 0;
    bool selectionMade = false;

    AlignedRows rows() const { return {nameList, seqTexts}; }
    void setRows(AlignedRows rows);
    int count() const { return static_cast<int>(seqTexts.size()); }
    std::string consensus() const { return consensusLine(seqTexts); }

    /// Appends one imported file: its path, its text upper-cased, its name without directory.
    void addImported(const std::string &path, const std::string &text);

    /// Press on list line `line` (top line + y / line height). True when it started a selection.
    bool press(int line);
    /// Pointer moved over 1-based column `column` (anything left of the first column counts as the
    /// first). Returns the column when it lies within the selected row's text, else 0.
    int move(int column);
    void release() { dragging = false; }

    /// Inserts one "-" just after the selection. False (nothing changed) without a selection.
    bool insertOneSpace();
    /// Deletes the selected columns of the selected row when all of them are gaps.
    bool deleteSelectedSpaces();
    /// Deletes the sequence shown on list line `line`; header lines delete nothing.
    bool deleteSequence(int line);
    /// Appends a sequence read from a file (path, text) and strips all gaps.
    void insertSequence(const std::string &path, const std::string &text);
    /// Keeps only the letters A..Z of every text.
    void undoAlignment();
};

/// The rows after a run: the engine's sequences in output order. An output order that does not name
/// every sequence (a run that stopped early) gives the sequences in index order instead.
AlignedRows rowsAfterRun(const align::Engine &engine);

/// Both print styles of the alignment: blocks of 50 columns with names and running residue counts;
/// `shaded` marks residues equal to the consensus in yellow instead of printing the consensus line.
/// Positions are printer device units at 300 dpi; `date` is today's date as shown in the header.
PrintJob alignmentPrintJob(const std::vector<std::string> &names, const std::vector<std::string> &texts, bool shaded,
                           const std::string &date);

} // namespace basepad
