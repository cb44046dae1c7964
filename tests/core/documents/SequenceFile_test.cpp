/*
 * Checks the alphabet filters, the marker-based splitting of plain sequence files, file reading
 * and atomic writing, and SequenceDocument titles. String cases call the functions directly. File
 * cases work in a scratch folder under the temporary directory and compare raw bytes through
 * writeBytes and readBytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/documents/SequenceDocument.h"
#include "core/documents/SequenceFile.h"

using namespace basepad;

namespace {

// The folder is named after the test and gtest's random seed, so tests do not share files.
// create_directories leaves an existing folder in place.
std::filesystem::path scratchDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("basepad-docs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

void writeBytes(const std::filesystem::path &p, const std::string &bytes) {
    // Binary mode writes the bytes exactly as given, so CR LF and lone CR reach the reader
    // unchanged on any platform.
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

std::string readBytes(const std::filesystem::path &p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

} // namespace

// DNA keeps A, C, G, T and N in either case and drops U and the other ambiguity letters. Protein
// keeps upper-case letters only, minus B, O, J, U and *.
TEST(Alphabet, FiltersToTheKindsLetters) {
    struct Case {
        SeqKind kind;
        const char *in;
        const char *out;
    } cases[] = {
        {SeqKind::Dna, "ACGT xyz 12 acgu", "ACGTacg"},
        {SeqKind::Dna, "acg tn\n12", "acgtn"},
        {SeqKind::Dna, "NnUuRY-*", "Nn"},
        {SeqKind::Protein, "MKVl", "MKV"},
        {SeqKind::Protein, "mkVL", "VL"},
        {SeqKind::Protein, "FLIMVSPTAYZHQNKDECWRGXBOJU*", "FLIMVSPTAYZHQNKDECWRGX"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(filterToAlphabet(c.kind, c.in), c.out) << c.in;
    // The explicit length of 6 keeps the NUL inside the string. The NUL and the two high bytes are
    // dropped.
    EXPECT_EQ(filterToAlphabet(SeqKind::Dna, std::string("A\0C\xff\x80G", 6)), "ACG");
}

// Typing is narrower than filtering: N passes the DNA filter and X passes the protein one, yet
// neither may be typed.
TEST(Alphabet, TypedCharacters) {
    for (char c : std::string("ACGTacgt"))
        EXPECT_TRUE(acceptsTypedChar(SeqKind::Dna, c)) << c;
    for (char c : std::string("NnUu \n\r0-"))
        EXPECT_FALSE(acceptsTypedChar(SeqKind::Dna, c)) << c;
    EXPECT_TRUE(acceptsTypedChar(SeqKind::Protein, 'K'));
    EXPECT_FALSE(acceptsTypedChar(SeqKind::Protein, 'X'));
    EXPECT_FALSE(acceptsTypedChar(SeqKind::Protein, 'x'));
    EXPECT_FALSE(acceptsTypedChar(SeqKind::Protein, 'k'));
}

// ORIGIN is chosen over an earlier .., and ^^ over a .. that comes before it, so markers are tried
// in a fixed order rather than by position. With no marker, the whole text is filtered as
// sequence; for lower-case origin, only its g and n survive.
TEST(SequenceReader, SplitsAtTheFirstMarkerPresent) {
    struct Case {
        const char *name;
        std::string content;
        std::string header;
        std::string sequence;
    } cases[] = {
        {"genbank wins over dots",
         "LOCUS x\nFEATURES  source 1..12\nORIGIN\n        1 acgtacgtac gt\n//\n",
         "LOCUS x\nFEATURES  source 1..12\nORIGIN\n", "acgtacgtacgt"},
        {"dnastar", "header text^^ACGT\nNN", "header text^^", "ACGTNN"},
        {"native", "Created by Seqlore, Date: 2026/1/2 3:04:05, 8bp DNA Sequence..\nACGTNacg",
         "Created by Seqlore, Date: 2026/1/2 3:04:05, 8bp DNA Sequence..", "ACGTNacg"},
        {"no marker", "ACGT xyz 12 acgu", "", "ACGTacg"},
        {"fasta title is header text", ">seq1 cat\nACGT\n", ">seq1 cat\n", "ACGT"},
        {"caret before dots", "a..b^^ACG", "a..b^^", "ACG"},
        {"origin at the end", "xxORIGIN", "xxORIGIN", ""},
        {"marker is case-sensitive", "origin\nACG", "", "gnACG"},
        {"empty", "", "", ""},
        {"no final line break", "..ACGT", "..", "ACGT"},
    };
    for (const auto &c : cases) {
        auto r = splitSequenceFile(c.content, SeqKind::Dna);
        EXPECT_EQ(r.header, c.header) << c.name;
        EXPECT_EQ(r.sequence, c.sequence) << c.name;
    }
}

TEST(SequenceReader, TextModeLineEnds) {
    auto dir = scratchDir();
    // readTextFile turns each CR LF into LF and keeps a lone CR. The record reader then drops both
    // kinds of line break from the bases.
    writeBytes(dir / "crlf.dna", "head..\r\nAC\r\nGT\rN\r\n");
    std::string content;
    ASSERT_TRUE(readTextFile((dir / "crlf.dna").string(), content));
    EXPECT_EQ(content, "head..\nAC\nGT\rN\n"); // a lone CR stays
    std::vector<SequenceRecord> r;
    ASSERT_EQ(readSequenceRecords((dir / "crlf.dna").string(), SeqKind::Dna, r), ReadStatus::Ok);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sequence, "ACGTN");
    EXPECT_EQ(r[0].header, "head..");
}

TEST(SequenceReader, RefusesWhatCannotBeOpened) {
    auto dir = scratchDir();
    SequenceRecord kept;
    kept.sequence = "KEEP";
    // The checks below show that every failed read leaves this one-record list as it was.
    std::vector<SequenceRecord> r{kept};
    EXPECT_EQ(readSequenceRecords((dir / "missing.dna").string(), SeqKind::Dna, r), ReadStatus::CannotOpen);
    EXPECT_EQ(readSequenceRecords(dir.string(), SeqKind::Dna, r), ReadStatus::CannotOpen); // a folder
    EXPECT_EQ(readSequenceRecords("", SeqKind::Dna, r), ReadStatus::CannotOpen);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].sequence, "KEEP");
}

// The header ends in CR LF, and the sequence follows with no line break after it. Lengths count as
// bp for DNA and AA for protein.
TEST(SequenceWriter, NativeFileBytes) {
    EXPECT_EQ(nativeFileText(SeqKind::Dna, "ACGTNacg", "2026/12/12 9:05:03"),
              "Created by Seqlore, Date: 2026/12/12 9:05:03, 8bp DNA Sequence..\r\nACGTNacg");
    EXPECT_EQ(nativeFileText(SeqKind::Protein, "MKV", "D"), "Created by Seqlore, Date: D, 3AA Protein Sequence..\r\nMKV");
    EXPECT_EQ(nativeFileText(SeqKind::Dna, "", "D"), "Created by Seqlore, Date: D, 0bp DNA Sequence..\r\n");
}

TEST(SequenceWriter, DateLeavesOutMidnight) {
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean 2026 and December. The hour
    // is unpadded, while minutes and seconds take two digits.
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 11;
    t.tm_mday = 12;
    EXPECT_EQ(formatDateTime(t), "2026/12/12");
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(formatDateTime(t), "2026/12/12 9:05:03");
}

TEST(SequenceWriter, WriteThenReadRoundTrips) {
    auto dir = scratchDir();
    struct Case {
        SeqKind kind;
        std::string seq;
        const char *phrase;
    } cases[] = {{SeqKind::Dna, "ACGTNacg", "8bp DNA Sequence.."},
                 {SeqKind::Protein, "MKVXZW", "6AA Protein Sequence.."},
                 {SeqKind::Dna, "", "0bp DNA Sequence.."}};
    for (const auto &c : cases) {
        // One path serves all cases, so each write replaces the file that the case before left.
        const auto path = (dir / "round.seq").string();
        ASSERT_TRUE(writeSequenceFile(path, c.kind, c.seq));
        std::vector<SequenceRecord> r;
        ASSERT_EQ(readSequenceRecords(path, c.kind, r), ReadStatus::Ok);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].sequence, c.seq);
        EXPECT_TRUE(r[0].header.starts_with("Created by Seqlore, Date: ")) << r[0].header;
        EXPECT_TRUE(r[0].header.ends_with(c.phrase)) << r[0].header;
    }
}

TEST(SequenceWriter, FailedWriteLeavesTheOldFile) {
    auto dir = scratchDir();
    const auto target = dir / "old.dna";
    writeBytes(target, "old content");
    // A folder in the way of the temporary file's rename target cannot be replaced.
    EXPECT_FALSE(writeFileAtomically(dir.string(), "x"));
    // A missing parent folder also makes the write fail, and neither failure touches old.dna.
    EXPECT_FALSE(writeFileAtomically((dir / "no-such-dir" / "x.dna").string(), "x"));
    EXPECT_EQ(readBytes(target), "old content");
    ASSERT_TRUE(writeFileAtomically(target.string(), "new"));
    EXPECT_EQ(readBytes(target), "new");
    // Only old.dna may remain, so no temporary file outlives a failed or finished write.
    int leftovers = 0;
    for (auto &e : std::filesystem::directory_iterator(dir))
        leftovers += e.path().filename() != "old.dna";
    EXPECT_EQ(leftovers, 0);
}

TEST(SequenceDocument, Titles) {
    // The title is the kind, an arrow, and the part after the last slash.
    EXPECT_EQ(windowTitleFor(SeqKind::Dna, "Untitled"), "DNA->Untitled");
    EXPECT_EQ(windowTitleFor(SeqKind::Protein, "/home/u/p53.pro"), "Protein->p53.pro");
    // A backslash is part of a file name here, not a folder separator.
    EXPECT_EQ(windowTitleFor(SeqKind::Dna, "/data/a\\b.dna"), "DNA->a\\b.dna");
    // A 400-character name is cut to 259 characters.
    EXPECT_EQ(displayFileName(std::string(400, 'a')).size(), 259u);
}

TEST(SequenceDocument, UntitledUntilItHasAFileName) {
    SequenceDocument doc;
    EXPECT_TRUE(doc.isUntitled());
    EXPECT_EQ(doc.title(), "DNA->Untitled");
    doc.kind = SeqKind::Protein;
    doc.fileName = "/data/Untitled";
    EXPECT_FALSE(doc.isUntitled()); // a file of that name is a file, not an unsaved document
    EXPECT_EQ(doc.title(), "Protein->Untitled");
    doc.buffer.setText("MKV");
    EXPECT_EQ(doc.text(), "MKV");
}
