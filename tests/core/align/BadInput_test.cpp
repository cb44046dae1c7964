/*
 * Feeds the loader malformed, binary, ragged, oversized and fuzzed input and checks that it never
 * faults or leaves its sequence arrays out of step. Most cases go through loadSafely, which loads
 * into a Bench and then checks the counts, end markers and name and title caps. Some cases also
 * pin the exact count or refusal, how bytes outside ASCII are handled, and that a load refused for
 * lack of memory keeps the sequences held before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

#include "EngineTestSupport.h"

using namespace basepad::align;
using basepad::align::testing::Bench;

namespace {

// Loads the content and checks what must hold whatever the file was: a result in range, a count that
// matches the arrays, and every residue array ending in the end marker.
int loadSafely(Bench &b, std::string_view content) {
    int n = b.load(content);
    EXPECT_GE(n, -1);
    const auto &e = b.engine;
    // Slot 0 is unused, so a non-empty set has count + 1 lengths; with no sequences the check
    // compares the size with itself and passes.
    EXPECT_EQ(e.sequences.lengths.size(), e.sequences.count ? e.sequences.count + 1u : e.sequences.lengths.size());
    for (int i = 1; i <= e.sequences.count; ++i) {
        // Each residue array holds slot 0, the residues at 1 to length, and the end marker last: a
        // length of 4 gives 6 entries.
        EXPECT_EQ(e.sequences.residues[i].size(), e.sequences.lengths[i] + 2u);
        EXPECT_EQ(e.sequences.residues[i].back(), kEndMarker);
        EXPECT_LE(e.sequences.names[i].size(), 30u);
        EXPECT_LE(e.sequences.titles[i].size(), 60u);
    }
    return n;
}

} // namespace

TEST(BadInput, HeadersOnlyBinaryAndNul) {
    // A fixed seed keeps the 64 KiB of random bytes the same on every run.
    std::mt19937 rng(7);
    std::string binary(1 << 16, '\0');
    for (char &c : binary)
        c = static_cast<char>(rng());
    const std::string headers[] = {">", ">P1;", "ID", "%", "#", "\"", "CLUSTAL", "PILEUP", "!!RICH_SEQUENCE", "MSF .."};
    for (const auto &h : headers) {
        SCOPED_TRACE(h);
        Bench b;
        loadSafely(b, h);
        loadSafely(b, h + "\n");
        loadSafely(b, h + "\n" + binary);
        // The explicit length of 14 keeps the embedded NUL bytes, which a plain C string would cut
        // short.
        loadSafely(b, h + std::string("x\0y\n\0\xff\x80 ACGT\0\n", 14) + h + "\n");
    }
    Bench b;
    // Random bytes with no header load as zero sequences, not as a failure.
    EXPECT_EQ(loadSafely(b, binary), 0);
}

TEST(BadInput, CharactersOutsideAsciiAreDropped) {
    Bench b;
    ASSERT_EQ(loadSafely(b, ">n\xc3\xa9\nAC\xc3\xa9\xff\x80GT\n"), 1);
    EXPECT_EQ(b.text(1), "ACGT");
    EXPECT_EQ(b.engine.sequences.names[1], "n\xc3\xa9");
}

TEST(BadInput, RaggedBlocks) {
    struct Case {
        const char *label;
        const char *content;
        int count;
    } cases[] = {
        // The short block shifts the rows: the third line of a "block" names B again, and the file is refused.
        {"Clustal, second block short", "CLUSTAL\n\nA ACGT\nB ACGT\nC ACGT\n\nA AC\n\nB GG\nC TT\n\n", -1},
        {"Clustal, blocks without names", "CLUSTAL\n\nA ACGT\nB\n\n  \n\nACGT\n", 2},
        {"MSF, block longer than the first", "PILEUP\n\n//\n\na AC\nb AC\n\na GT\nb GT\nc GT\nd GT\n\n", 2},
        {"MSF, last block cut", "PILEUP\n\n//\n\na AC\nb AC\nc AC\n\na GT", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Bench b;
        EXPECT_EQ(loadSafely(b, c.content), c.count);
    }
}

TEST(BadInput, LongLinesAreReadWhole) {
    Bench b;
    std::string name(10000, 'n');
    std::string row(5000, 'A');
    row[600] = '-';
    // A long header, and an aligned row longer than any line buffer, with filling blanks.
    ASSERT_EQ(loadSafely(b, "\r\n> " + name + " rest\r\n" + row + "   \r\n> b\r\n" + row), 1 + 1);
    EXPECT_EQ(b.engine.sequences.names[1], std::string(30, 'n'));
    EXPECT_EQ(b.engine.sequences.lengths[1], 5000);
    // row[600] is 0-based while residues start at 1, so the gap lands at index 601 and is stored
    // as the second gap code.
    EXPECT_EQ(b.engine.sequences.residues[1][601], b.engine.tables.gapCode2);
    EXPECT_EQ(b.engine.sequences.maxAlnLength, 10000);

    Bench clustal;
    ASSERT_EQ(loadSafely(clustal, "CLUSTAL\n\nA " + row + "\nB " + row + "\n\n"), 2);
    EXPECT_EQ(clustal.engine.sequences.lengths[2], 5000);
}

TEST(BadInput, FiftyMegabyteSequence) {
    Bench b;
    std::string content = ">big\n";
    content.append(50u << 20, 'A');
    content[1000] = 'C';
    ASSERT_EQ(loadSafely(b, content), 1);
    EXPECT_EQ(b.engine.sequences.lengths[1], 50 << 20);
    // The five header bytes put content[1000] at residue 996, which holds code 2 for the C.
    EXPECT_EQ(b.engine.sequences.residues[1][1000 - 4], 2);
    EXPECT_TRUE(b.engine.sequences.isDna);
}

TEST(FuzzCorpus, ReplaysWithoutFault) {
    const std::filesystem::path corpus = std::string(BASEPAD_FIXTURES) + "/align/fuzz-corpus";
    ASSERT_TRUE(std::filesystem::is_directory(corpus));
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        Bench b;
        loadSafely(b, content);
        // A second load on top, appending, as the window's insert path may.
        b.engine.loadSequenceFile(b.write(content), true);
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(BadInput, TooManySequencesForTheDistanceMatrix) {
    // Enough sequences that the (n+1) x (n+1) distance matrix would exceed the machine's memory.
    const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
    // n is chosen so that (n+1)^2 doubles exceed physical memory: with 16 GiB, 2^31 doubles fit,
    // the square root is about 46341, and n is about 47341.
    const auto n = static_cast<std::size_t>(std::sqrt(memory / sizeof(double))) + 1000;
    std::string content;
    for (std::size_t i = 0; i < n; ++i)
        content += ">s" + std::to_string(i) + "\nA\n";
    Bench b;
    ASSERT_EQ(b.load(">held\nMKV\n"), 1);
    // Clearing the log leaves only the refused load's messages for the exact comparison below.
    b.messages.log.clear();
    EXPECT_EQ(b.load(content), -1);
    EXPECT_EQ(b.messages.log,
              (std::vector<std::string>{"status: Sequence format is Pearson", "fatal: Out of memory\n"}));
    // The refused load leaves the held protein sequence in place: still one sequence, named held,
    // not DNA.
    EXPECT_EQ(b.engine.sequences.count, 1);
    EXPECT_EQ(b.engine.sequences.names[1], "held");
    EXPECT_FALSE(b.engine.sequences.isDna);
}
