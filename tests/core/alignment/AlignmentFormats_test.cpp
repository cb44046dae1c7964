#include "core/alignment/AlignmentFormats.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ErrorRecorder.h"
#include "core/align/Engine.h"
#include "core/align/WorkFolder.h"

using namespace basepad;

namespace {

// Three rows over three blocks of 60 (and of 50 for MSF): a name with a blank, a last block that is
// short, gaps, and a row the window fills with blanks.
AlignedRows fixture() {
    const std::string a = std::string("MKV-LWEHGA") + std::string(50, 'P') + std::string(60, 'S') + "TTYY";
    std::string b = a;
    b[3] = 'A';
    b[70] = '-';
    b[123] = '-';
    std::string c = a.substr(0, 120) + "    "; // shorter row filled up with blanks
    c[0] = '-';
    return {{"seq one", "b2", "third"}, {a, b, c}};
}

// What the exchange formats must give back: one-word names, blanks as gaps.
AlignedRows expected() {
    AlignedRows rows = fixture();
    rows.names[0] = "seq_one";
    for (auto &t : rows.texts)
        for (char &ch : t)
            if (ch == ' ')
                ch = '-';
    return rows;
}

std::string pythonWithBiopython() {
    for (const char *candidate : {"python3", "/usr/bin/python3"}) {
        const std::string probe = std::string(candidate) + " -c 'import Bio.AlignIO' >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0)
            return candidate;
    }
    return {};
}

std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(AlignmentFormats, NamesAndExtensions) {
    for (const AlignmentFormat f : kAlignmentFormats)
        EXPECT_EQ(alignmentFormatNamed(alignmentFormatName(f)), f);
    EXPECT_FALSE(alignmentFormatNamed("Clustal"));
    EXPECT_FALSE(alignmentFormatNamed(""));
    EXPECT_EQ(alignmentFormatOfPath("a/b.PHY"), AlignmentFormat::phylip);
    EXPECT_EQ(alignmentFormatOfPath("x.aln"), AlignmentFormat::clustal);
    EXPECT_EQ(alignmentFormatOfPath("x.fa"), AlignmentFormat::fasta);
    EXPECT_FALSE(alignmentFormatOfPath("x.sto/saved"));
    EXPECT_FALSE(alignmentFormatOfPath("_temp"));
    // The default format is the window's own file, byte for byte.
    EXPECT_EQ(alignmentText(fixture(), AlignmentFormat::aligned), alignedFileText(fixture()));
}

TEST(AlignmentFormats, MsfChecksum) {
    EXPECT_EQ(msfChecksum("AC."), 1 * 'A' + 2 * 'C' + 3 * '.');
    EXPECT_EQ(msfChecksum("ac."), msfChecksum("AC."));
    // Weights run 1..57 and start again; the sum is kept below 10000.
    EXPECT_EQ(msfChecksum(std::string(58, 'A')), (65 * (57 * 58 / 2 + 1)) % 10000);
    // Each row's checksum on its name line (gaps counted as "."), their sum in the header.
    const std::string msf = alignmentText({{"x", "y"}, {"AC-", "ACG"}}, AlignmentFormat::msf);
    EXPECT_NE(msf.find(" Name: x          Len:     3  Check:  337  Weight: 1.00\n"), std::string::npos) << msf;
    EXPECT_NE(msf.find(" Name: y          Len:     3  Check:  412  Weight: 1.00\n"), std::string::npos) << msf;
    EXPECT_NE(msf.find(" MSF: 3 Type: N Check: 749 ..\n"), std::string::npos) << msf;
}

TEST(AlignmentFormats, BlockLayout) {
    const AlignedRows rows{{"a b", "c"}, {"ACGT", "AC-T"}};
    EXPECT_EQ(alignmentText(rows, AlignmentFormat::clustal), "CLUSTAL\n\na_b    ACGT\nc      AC-T\n       ** *\n");
    EXPECT_EQ(alignmentText(rows, AlignmentFormat::stockholm), "# STOCKHOLM 1.0\n\na_b  ACGT\nc    AC-T\n//\n");
    EXPECT_EQ(alignmentText(rows, AlignmentFormat::phylipRelaxed), "2 4\na_b  ACGT\nc    AC-T\n");
    EXPECT_EQ(alignmentText(rows, AlignmentFormat::fasta), ">a_b\nACGT\n>c\nAC-T\n");
    // Names that only the replacements make equal stay apart; a repeated name stays one name.
    const std::string fasta = alignmentText({{"a b", "a_b", "", "a b"}, {"A", "C", "G", "T"}}, AlignmentFormat::fasta);
    EXPECT_EQ(fasta, ">a_b\nA\n>a_b_2\nC\n>seq3\nG\n>a_b\nT\n");
}

TEST(AlignmentFormats, BiopythonReadsEachFormatAsTheSameAlignment) {
    const std::string python = pythonWithBiopython();
    if (python.empty())
        GTEST_SKIP() << "python3 with Biopython is not installed";
    align::WorkFolder folder;
    const struct {
        AlignmentFormat format;
        const char *bioName;
    } cases[] = {{AlignmentFormat::fasta, "fasta"},
                 {AlignmentFormat::clustal, "clustal"},
                 {AlignmentFormat::msf, "msf"},
                 {AlignmentFormat::phylip, "phylip"},
                 {AlignmentFormat::phylipRelaxed, "phylip-relaxed"},
                 {AlignmentFormat::stockholm, "stockholm"}};
    // One interpreter for all formats: each file is read and its rows written beside it.
    const std::string script = folder.filePath("read.py");
    {
        std::ofstream(script) << "import sys\nfrom Bio import AlignIO\n"
                                 "for path, name in zip(sys.argv[1::2], sys.argv[2::2]):\n"
                                 "    a = AlignIO.read(path, name)\n"
                                 "    with open(path + '.rows', 'w') as out:\n"
                                 "        for r in a:\n"
                                 "            out.write(r.id + ' ' + str(r.seq) + '\\n')\n";
    }
    const AlignedRows want = expected();
    std::string wanted;
    for (std::size_t i = 0; i < want.names.size(); ++i)
        wanted += want.names[i] + " " + want.texts[i] + "\n";
    std::string command = python + " " + script;
    for (const auto &c : cases) {
        const std::string path = folder.filePath("fixture." + std::string(alignmentFormatName(c.format)));
        ASSERT_TRUE(writeAlignment(path, fixture(), c.format));
        command += " " + path + " " + c.bioName;
    }
    EXPECT_EQ(std::system(command.c_str()), 0);
    for (const auto &c : cases) {
        const std::string path = folder.filePath("fixture." + std::string(alignmentFormatName(c.format)));
        EXPECT_EQ(readAll(path + ".rows"), wanted) << alignmentFormatName(c.format) << "\n" << readAll(path);
    }
}

// Every format the window writes reopens as the same rows (names as the format writes them), a row
// without residues included.
TEST(AlignmentFormats, EveryFormatReopensAsTheSameRows) {
    align::WorkFolder folder;
    const AlignedRows emptyRow = {{"full", "empty", "gaps"}, {"AC-GT", "", "-----"}};
    const AlignedRows emptyWant = {{"full", "empty", "gaps"}, {"AC-GT", "-----", "-----"}};
    const AlignedRows allEmpty = {{"one", "two", "three"}, {"", "", ""}};
    const AlignedRows allEmptyWant = {{"one", "two", "three"}, {"", "", ""}};
    // Names that would read as a Stockholm end line or a CLUSTAL comment.
    const AlignedRows marks = {{"//end", "!note", "ok"}, {"AC", "AG", "AT"}};
    const AlignedRows marksWant = {{"_/end", "_note", "ok"}, {"AC", "AG", "AT"}};
    for (const auto &[rowsIn, want] : {std::pair{fixture(), expected()}, std::pair{emptyRow, emptyWant},
                                       std::pair{allEmpty, allEmptyWant}, std::pair{marks, marksWant}}) {
        for (const AlignmentFormat f : kAlignmentFormats) {
            if (f == AlignmentFormat::aligned)
                continue; // the window's own file keeps blanks and its names: AlignedFile_test covers it
            const std::string name(alignmentFormatName(f));
            SCOPED_TRACE(name + ", " + rowsIn.names.front());
            const std::string path = folder.filePath("saved." + name);
            // Rows without a single column: refused where the format cannot hold them, else they reopen.
            const bool noColumns = rowsIn.names.front() == "one";
            const bool refused = noColumns && (f == AlignmentFormat::clustal || f == AlignmentFormat::msf);
            EXPECT_EQ(formatHoldsRows(rowsIn, f), !refused);
            if (refused) {
                EXPECT_FALSE(writeAlignment(path, rowsIn, f));
                continue;
            }
            ASSERT_TRUE(writeAlignment(path, rowsIn, f));
            basepad::testing::ErrorRecorder messages;
            align::Engine engine(messages);
            engine.init();
            EXPECT_EQ(engine.loadSequenceFile(path, false).count, 3) << readAll(path);
            const AlignedRows rows = rowsInIndexOrder(engine);
            EXPECT_EQ(rows.names, want.names);
            EXPECT_EQ(rows.texts, want.texts);
            EXPECT_TRUE(messages.errors.empty()) << (messages.errors.empty() ? "" : messages.errors.front());
        }
    }
}

// Strict PHYLIP cuts names to ten characters and keeps them apart; both PHYLIP forms reopen.
TEST(AlignmentFormats, StrictPhylipNames) {
    const AlignedRows rows = {{"a_long_sequence_name", "a_long_sequence_other", "short"}, {"ACGT", "AC-T", "A--T"}};
    EXPECT_EQ(alignmentText(rows, AlignmentFormat::phylip), "3 4\n"
                                                            "a_long_seq ACGT\n"
                                                            "a_long_se2 AC-T\n"
                                                            "short      A--T\n");
    EXPECT_EQ(alignmentText(rows, AlignmentFormat::phylipRelaxed), "3 4\n"
                                                                   "a_long_sequence_name   ACGT\n"
                                                                   "a_long_sequence_other  AC-T\n"
                                                                   "short                  A--T\n");
    align::WorkFolder folder;
    for (const AlignmentFormat f : {AlignmentFormat::phylip, AlignmentFormat::phylipRelaxed}) {
        const std::string path = folder.filePath("names.phy");
        ASSERT_TRUE(writeAlignment(path, rows, f));
        basepad::testing::ErrorRecorder messages;
        align::Engine engine(messages);
        engine.init();
        ASSERT_EQ(engine.loadSequenceFile(path, false).count, 3);
        EXPECT_EQ(rowsInIndexOrder(engine).texts, rows.texts);
        EXPECT_EQ(rowsInIndexOrder(engine).names[1],
                  f == AlignmentFormat::phylip ? "a_long_se2" : "a_long_sequence_other");
    }
}
