#include "core/alignment/AlignmentWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/align/Engine.h"
#include "ErrorRecorder.h"

using namespace basepad;

namespace {

AlignmentWorkspace workspaceOf(std::vector<std::string> texts) {
    AlignmentWorkspace w;
    for (std::size_t i = 0; i < texts.size(); ++i)
        w.nameList.push_back("s" + std::to_string(i + 1));
    w.seqTexts = std::move(texts);
    return w;
}

// A drag in one row from column `from` to column `to` (1-based), no horizontal scrolling.
void drag(AlignmentWorkspace &w, int row, int from, int to) {
    ASSERT_TRUE(w.press(kAlignHeaderLines + row));
    w.move(from);
    w.move(to);
    w.release();
}

std::vector<std::string> textsOf(const PrintPage &page) {
    std::vector<std::string> out;
    for (const auto &t : page.texts)
        out.push_back(t.text);
    return out;
}

} // namespace

TEST(AlignmentDisplay, ConsensusAndRuler) {
    struct Case {
        std::vector<std::string> texts;
        std::string consensus;
    };
    const std::vector<Case> cases = {
        {{"AC-", "AG-", "AC-"}, "AC "},       // column 3 holds only gaps
        {{"ACGT", "AC", "ACGTT"}, "AC"},      // as long as the shortest text
        {{"AC", "GT"}, "  "},                 // two of two are needed, one is not more than half
        {{"M"}, "M"},                         // a single sequence is its own consensus
        {{"A", "-", "-"}, " "},               // a majority of gaps gives a blank
        {{"K", "R", "K", "R", "K"}, "K"},     // three of five
        {{" A", " A", "CA"}, " A"},           // filling blanks never win
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(consensusLine(c.texts), c.consensus) << c.texts.size();

    EXPECT_EQ(rulerNumbers(30), (std::vector<int>{10, 20}));
    EXPECT_EQ(rulerNumbers(31), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(rulerNumbers(10).empty());
}

TEST(AlignmentDisplay, ColourTable) {
    struct Case {
        const char *letters;
        unsigned rgb;
    };
    const std::vector<Case> cases = {
        {"PTK", 0xFF0000}, {"SC", 0x0000FF}, {"AD", 0x008000}, {"NR", 0x00FF00}, {"FH", 0x800000},
        {"LY", 0x808000},  {"MQ", 0x800080}, {"I", 0x000080},  {"V", 0x008080},  {"E", 0x00FFFF},
        {"W", 0xFF00FF},   {"G", 0x808080},
    };
    for (const auto &c : cases)
        for (const char *p = c.letters; *p; ++p)
            EXPECT_EQ(residueColour(*p), c.rgb) << *p;
    for (char c : std::string("-  XZBa"))
        EXPECT_FALSE(residueColour(c).has_value()) << c;
}

TEST(AlignmentWorkspace, ImportNamesAndCase) {
    AlignmentWorkspace w;
    w.addImported("/home/u/seqs/a.pro", "mkvl");
    w.addImported("/home/u/C:\\data\\b.dna", "ACGT");
    w.addImported("disk:c.pro", "");
    // Only "/" separates folders: a backslash or a colon stays in the name.
    EXPECT_EQ(w.nameList, (std::vector<std::string>{"a.pro", "C:\\data\\b.dna", "disk:c.pro"}));
    EXPECT_EQ(w.seqTexts, (std::vector<std::string>{"MKVL", "ACGT", ""}));
}

TEST(AlignmentWorkspace, MouseSelection) {
    auto w = workspaceOf({"ACDEFGHIKLMNPQ", "AC"});
    drag(w, 0, 12, 5);
    EXPECT_EQ(w.selRow, 0);
    EXPECT_EQ(w.selFirst, 5);
    EXPECT_EQ(w.selLast, 12);
    EXPECT_TRUE(w.selectionMade);
    EXPECT_FALSE(w.dragging);

    // A column past the end of the pressed row is selected but not returned.
    ASSERT_TRUE(w.press(kAlignHeaderLines + 1));
    EXPECT_EQ(w.move(6), 0); // column 6 is past the end of "AC"
    EXPECT_EQ(w.selRow, 1);
    EXPECT_EQ(w.selFirst, 6);
    EXPECT_EQ(w.selLast, 6);

    // Presses on the header lines or below the last sequence change nothing.
    for (int line : {0, 1, 2, kAlignHeaderLines + 2})
        EXPECT_FALSE(w.press(line));
    EXPECT_EQ(w.selRow, 1);
}

TEST(AlignmentWorkspace, InsertOneSpace) {
    auto w = workspaceOf({"ACDE", "ACDE"});
    EXPECT_FALSE(w.insertOneSpace()); // no drag since creation
    EXPECT_EQ(w.seqTexts[0], "ACDE");

    drag(w, 1, 2, 3);
    EXPECT_TRUE(w.insertOneSpace());
    EXPECT_EQ(w.seqTexts, (std::vector<std::string>{"ACDE", "ACD-E"}));

    // A press without movement leaves an empty selection: the gap goes to the start of the pressed row.
    ASSERT_TRUE(w.press(kAlignHeaderLines + 0));
    w.release();
    EXPECT_TRUE(w.insertOneSpace());
    EXPECT_EQ(w.seqTexts[0], "-ACDE");

    // A selection reaching past the end of the text puts the gap at its end.
    drag(w, 0, 3, 9);
    EXPECT_TRUE(w.insertOneSpace());
    EXPECT_EQ(w.seqTexts[0], "-ACDE-");
}

TEST(AlignmentWorkspace, DeleteSelectedSpaces) {
    struct Case {
        std::string text;
        int from, to;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"A---CD", 2, 4, "ACD"},     // three gaps go
        {"A--C-D", 2, 5, "A--C-D"},  // two gaps, a residue and a gap: nothing
        {"AC--", 3, 9, "AC"},        // clipped to the text
        {"AC", 5, 7, "AC"},          // wholly past the end: nothing to delete
    };
    for (const auto &c : cases) {
        auto w = workspaceOf({c.text, "A---CD"});
        drag(w, 0, c.from, c.to);
        w.deleteSelectedSpaces();
        EXPECT_EQ(w.seqTexts[0], c.after) << c.text << " " << c.from << ".." << c.to;
        EXPECT_EQ(w.seqTexts[1], "A---CD"); // other rows never change
    }
}

TEST(AlignmentWorkspace, SequenceCommands) {
    auto w = workspaceOf({"A-C ", "ACG-", "M-K "});
    w.fileList = {"/x/one"}; // shorter than the rows, as after Open alignment file and one insert

    // Delete: header lines delete nothing; a row without a file entry still goes.
    EXPECT_FALSE(w.deleteSequence(2));
    EXPECT_TRUE(w.deleteSequence(kAlignHeaderLines + 2));
    EXPECT_EQ(w.nameList, (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(w.fileList.size(), 1u);
    EXPECT_TRUE(w.deleteSequence(kAlignHeaderLines + 0));
    EXPECT_TRUE(w.fileList.empty());
    EXPECT_EQ(w.seqTexts, (std::vector<std::string>{"ACG-"}));

    // A selection in a row that has since gone edits nothing.
    w = workspaceOf({"A-C", "A--"});
    drag(w, 1, 2, 3);
    ASSERT_TRUE(w.deleteSequence(kAlignHeaderLines + 1));
    EXPECT_FALSE(w.insertOneSpace());
    EXPECT_FALSE(w.deleteSelectedSpaces());

    // Insert a sequence strips every gap and filling blank, the new row included.
    w = workspaceOf({"A-C  ", "-KLM-"});
    w.insertSequence("/d/new.pro", "m-k x1");
    EXPECT_EQ(w.nameList.back(), "new.pro");
    EXPECT_EQ(w.fileList, (std::vector<std::string>{"/d/new.pro"}));
    EXPECT_EQ(w.seqTexts, (std::vector<std::string>{"AC", "KLM", "MKX"}));
}

TEST(AlignmentWorkspace, OpenAfterSave) {
    const auto dir = std::filesystem::temp_directory_path() / ("ws-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "saved.aln").string();

    AlignmentWorkspace w;
    w.nameList = {"first name", "b", std::string(40, 'n')};
    w.seqTexts = {"MK-VL", "MKAVLWW", "M--V "};
    ASSERT_TRUE(writeAlignedFile(path, w.rows()));

    basepad::testing::ErrorRecorder messages;
    align::Engine engine(messages);
    engine.options.stripAllGaps = true;
    engine.init();
    ASSERT_EQ(engine.loadSequenceFile(path, false).count, 3) << (messages.errors.empty() ? "" : messages.errors.front());
    AlignmentWorkspace reopened;
    reopened.setRows(rowsInIndexOrder(engine));
    // Names keep their first word, cut to 30 characters; blanks are filled anew up to the longest text.
    EXPECT_EQ(reopened.nameList, (std::vector<std::string>{"first", "b", std::string(30, 'n')}));
    EXPECT_EQ(reopened.seqTexts, (std::vector<std::string>{"MK-VL  ", "MKAVLWW", "M--V   "}));
    std::filesystem::remove_all(dir);
}

TEST(AlignmentPrint, PlainStyleBlocksAndCounts) {
    // A first text of 100 columns gives three blocks; the last repeats the names with the final counts.
    const std::vector<std::string> names = {"a", "b"};
    const std::vector<std::string> texts = {std::string(60, 'A') + std::string(40, '-'), std::string(55, 'C')};
    const PrintJob job = alignmentPrintJob(names, texts, false, "1/2/2024");
    ASSERT_EQ(job.pages.size(), 1u);
    const PrintPage &page = job.pages[0];
    EXPECT_TRUE(page.rects.empty());
    const std::vector<std::string> expected = {
        "Printed by Basepad, Date: 1/2/2024",
        "a",
        std::string(50, 'A'),
        "50",
        "b",
        std::string(50, 'C'),
        "50",
        std::string(50, ' '),
        "a",
        std::string(10, 'A') + std::string(40, '-'),
        "60",
        "b",
        "CCCCC",
        "55",
        std::string(5, ' '),
        "a",
        "",
        "60",
        "b",
        "",
        "55",
        "",
    };
    EXPECT_EQ(textsOf(page), expected);
    // Positions: names at 80, segments and consensus at 500, counts at 2150; lines 0, 5, 10.
    EXPECT_EQ(page.texts[0].x, 80);
    EXPECT_EQ(page.texts[0].y, 50);
    const int blockStarts[] = {1, 8, 15};
    for (int b = 0; b < 3; ++b) {
        const int line = 5 * b;
        const auto &t = page.texts[static_cast<std::size_t>(blockStarts[b])];
        EXPECT_EQ(t.x, 80);
        EXPECT_EQ(t.y, line * 60 + 200);
        EXPECT_EQ(page.texts[static_cast<std::size_t>(blockStarts[b] + 1)].x, 500);
        EXPECT_EQ(page.texts[static_cast<std::size_t>(blockStarts[b] + 2)].x, 2150);
        const auto &cons = page.texts[static_cast<std::size_t>(blockStarts[b] + 6)];
        EXPECT_EQ(cons.x, 500);
        EXPECT_EQ(cons.y, (line + 2) * 60 + 260);
    }
}

TEST(AlignmentPrint, PageBreaks) {
    struct Case {
        std::size_t rows, columns;
        std::vector<std::size_t> blocksPerPage;
    };
    const std::vector<Case> cases = {
        {3, 120, {3}},        // lines 0, 6, 12: one page
        {20, 120, {2, 1}},    // lines 0 and 23, then 46 > 40 breaks the page
        {20, 99, {2}},        // no blank page after the last block
        {50, 60, {1, 1}},     // a block taller than a page still gets a page of its own
    };
    for (const auto &c : cases) {
        std::vector<std::string> names(c.rows, "n"), texts(c.rows, std::string(c.columns, 'A'));
        const PrintJob job = alignmentPrintJob(names, texts, false, "d");
        ASSERT_EQ(job.pages.size(), c.blocksPerPage.size()) << c.rows << "x" << c.columns;
        for (std::size_t p = 0; p < job.pages.size(); ++p) {
            const std::size_t header = p == 0 ? 1 : 0;
            EXPECT_EQ(job.pages[p].texts.size(), header + c.blocksPerPage[p] * (3 * c.rows + 1));
            // Every page starts its first block on line 0.
            EXPECT_EQ(job.pages[p].texts[header].y, 200);
        }
    }
    // With no sequence only the header is printed.
    const PrintJob empty = alignmentPrintJob({}, {}, false, "d");
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(textsOf(empty.pages[0]), (std::vector<std::string>{"Printed by Basepad, Date: d"}));
}

TEST(AlignmentPrint, ShadedStyle) {
    // Consensus "AC " over these rows; the filling blank of row c under the blank consensus is shaded.
    const std::vector<std::string> names = {"a", "b", "c"};
    const std::vector<std::string> texts = {"ACG", "AC-", "AT "};
    const PrintJob job = alignmentPrintJob(names, texts, true, "d");
    ASSERT_EQ(job.pages.size(), 1u);
    const PrintPage &page = job.pages[0];
    struct Cell {
        int x, y;
    };
    std::vector<Cell> shaded;
    for (const auto &r : page.rects) {
        EXPECT_EQ(r.rgb, 0xFFFF00u);
        shaded.push_back({r.x, r.y});
    }
    const std::vector<std::pair<int, int>> expected = {{500, 200}, {530, 200}, {500, 260}, {530, 260}, {500, 320},
                                                       {560, 320}};
    ASSERT_EQ(shaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shaded[i].x, expected[i].first) << i;
        EXPECT_EQ(shaded[i].y, expected[i].second) << i;
    }
    // Characters one by one at 470 + 30k, counts leave out gaps and blanks, no consensus line.
    const std::vector<std::string> expectedTexts = {
        "Printed by Basepad, Date: d", "a", "A", "C", "G", "3", "b", "A", "C", "-", "2", "c", "A", "T", " ", "2"};
    EXPECT_EQ(textsOf(page), expectedTexts);
    EXPECT_EQ(page.texts[4].x, 560);
}
