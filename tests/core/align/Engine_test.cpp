/*
 * Tests the alignment engine through the Bench helper, which pairs an engine with a Recorder whose
 * log can be filtered by message kind with of(). The tests cover the lookup tables set up at init,
 * loading from text, files and pipes, and the rule that a failed load leaves every field
 * unchanged. They also cover the per-engine work folder, the driver's status messages and tree
 * file, gap stripping, output file name checks and the small string helpers. Each case builds a
 * fresh Bench, so no engine state carries from one case to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "EngineTestSupport.h"
#include "core/align/Aligner.h"
#include "core/align/TextLines.h"

using namespace basepad::align;
using basepad::align::testing::Bench;
using basepad::align::testing::Recorder;

namespace {

// Everything a load may change, to show that a failed load changes nothing.
struct Snapshot {
    // These fields are copied from the engine's sequences, result and penalties groups. The
    // defaulted == compares them member by member, so a failed load that touched any one of them
    // fails the comparison.
    int seqCount, maxNameLength, maxAlnLength;
    bool isDna;
    std::vector<std::vector<signed char>> seqResidues;
    std::vector<int> seqLengths, outputOrder, seqWeights;
    std::vector<std::string> seqNames, seqTitles;
    std::vector<std::vector<double>> distMatrix;
    float curGapOpen, curGapExt;
    explicit Snapshot(const Engine &e)
        : seqCount(e.sequences.count), maxNameLength(e.sequences.maxNameLength), maxAlnLength(e.sequences.maxAlnLength),
          isDna(e.sequences.isDna), seqResidues(e.sequences.residues), seqLengths(e.sequences.lengths),
          outputOrder(e.result.outputOrder), seqWeights(e.result.weights), seqNames(e.sequences.names),
          seqTitles(e.sequences.titles), distMatrix(e.result.distances), curGapOpen(e.penalties.gapOpen),
          curGapExt(e.penalties.gapExt) {}
    bool operator==(const Snapshot &) const = default;
};

} // namespace

// residueFilter keeps a letter as its upper case and maps a rejected character to 0; here j, O,
// '.', '*' and digits are rejected, while '-' is kept.
TEST(EngineInit, ResidueFilterAndMatrixIndexes) {
    Bench b;
    const auto &e = b.engine;
    EXPECT_EQ(e.tables.maxResidueCode, 23);
    EXPECT_EQ(e.tables.gapCode1, 30);
    EXPECT_EQ(e.tables.gapCode2, 31);
    for (auto [ch, stored] :
         {std::pair{'a', 'A'}, {'Z', 'Z'}, {'u', 'U'}, {'-', '-'}, {'j', 0}, {'O', 0}, {'.', 0}, {'*', 0}, {'1', 0}})
        EXPECT_EQ(e.tables.residueFilter[static_cast<unsigned char>(ch)], stored) << ch;
    // "ABCDEFGHIKLMNPQRSTVWXYZ": V is the 19th letter of the order but code 19 of the residue alphabet.
    EXPECT_EQ(e.tables.protMatrixIndex[0], 0);
    EXPECT_EQ(e.tables.protMatrixIndex[18], 19);
    EXPECT_EQ(e.tables.protMatrixIndex[22], 23);
    // Index 23 lies past the 23-letter protein order, so it maps to -1.
    EXPECT_EQ(e.tables.protMatrixIndex[23], -1);
    // "ABCDGHKMNRSTUVWXY"
    EXPECT_EQ(e.tables.dnaMatrixIndex[4], 6);
    EXPECT_EQ(e.tables.dnaMatrixIndex[12], 18);
    EXPECT_EQ(e.tables.dnaMatrixIndex[16], 22);
    EXPECT_EQ(e.tables.dnaMatrixIndex[17], -1);
    // Building the tables writes nothing to the message log.
    EXPECT_TRUE(b.messages.log.empty());
}

TEST(Loader, ReplaceAndAppend) {
    Bench b;
    ASSERT_EQ(b.load(">a\nACGT\n>b\nACGTAC\n"), 2);
    EXPECT_EQ(b.messages.of("status"),
              (std::vector<std::string>{"Sequence format is Pearson", "Sequences assumed to be DNA"}));
    // The type comes from the content: ACGT text is taken as DNA, which also selects the DNA gap
    // penalties checked below.
    EXPECT_TRUE(b.engine.sequences.isDna);
    // maxAlnLength is twice the longest sequence (6 gives 12), and maxNameLength never drops below
    // 10.
    EXPECT_EQ(b.engine.sequences.maxAlnLength, 12);
    EXPECT_EQ(b.engine.sequences.maxNameLength, 10);
    EXPECT_FLOAT_EQ(b.engine.penalties.gapOpen, 15.0f);
    EXPECT_FLOAT_EQ(b.engine.penalties.gapExt, 6.66f);

    // Appending keeps the held type even though the new sequences are protein.
    ASSERT_EQ(b.load(">" + std::string(12, 'p') + "\nMKVLW\n>q\nMKV\n", true), 2);
    EXPECT_EQ(b.engine.sequences.count, 4);
    EXPECT_TRUE(b.engine.sequences.isDna);
    // Names are 1-based, so slot 0 is skipped when comparing.
    EXPECT_EQ((std::vector<std::string>(b.engine.sequences.names.begin() + 1, b.engine.sequences.names.end())),
              (std::vector<std::string>{"a", "b", std::string(12, 'p'), "q"}));
    // outputOrder, weights and distances are sized count + 1, here 5, to match the 1-based
    // numbering.
    EXPECT_EQ(b.engine.result.outputOrder, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(b.engine.result.weights, (std::vector<int>{100, 100, 100, 100, 100}));
    EXPECT_EQ(b.engine.result.distances.size(), 5u);
    for (const auto &row : b.engine.result.distances)
        EXPECT_EQ(row.size(), 5u);
    // The new longest sequence is 5, and 2 x 5 = 10 is below the held 12, so the maximum is kept.
    EXPECT_EQ(b.engine.sequences.maxAlnLength, 12);
    EXPECT_EQ(b.engine.sequences.maxNameLength, 12);
    EXPECT_EQ(b.text(3), "MKVLW");

    // Replacing drops all four; the type follows the new first sequence.
    ASSERT_EQ(b.load(">x\nMKVLW\n>y\nACGT\n"), 2);
    EXPECT_EQ(b.engine.sequences.count, 2);
    EXPECT_FALSE(b.engine.sequences.isDna);
    // That is slot 0 plus the two new names; nothing from the four replaced sequences remains.
    EXPECT_EQ(b.engine.sequences.names.size(), 3u);
    EXPECT_EQ(b.engine.sequences.names[1], "x");
    EXPECT_EQ(b.engine.sequences.maxNameLength, 10);
    EXPECT_EQ(b.engine.sequences.maxAlnLength, 10);
    // Protein takes an opening penalty of 10, against 15 for DNA.
    EXPECT_FLOAT_EQ(b.engine.penalties.gapOpen, 10.0f);
    EXPECT_EQ(b.messages.of("status").back(), "Sequences assumed to be PROTEIN");
}

TEST(Loader, FailedLoadsLeaveTheEngineAsItWas) {
    struct Case {
        const char *label;
        std::string content;
        bool append;
        int result;
        std::string error;
    } cases[] = {
        {"names equal after makeNameSafe", "%a b\nMKV\n%a_b\nMKV\n", false, -1,
         "Multiple sequences found with same name, a_b (first 30 chars are significant)"},
        {"first pair in order names the earlier sequence", ">x\nA\n>y\nA\n>y\nA\n>x\nA\n", false, -1,
         "Multiple sequences found with same name, x (first 30 chars are significant)"},
        {"equal in the first 30 characters", ">" + std::string(30, 'n') + "1\nA\n>" + std::string(30, 'n') + "2\nA\n",
         false, -1,
         "Multiple sequences found with same name, " + std::string(30, 'n') + " (first 30 chars are significant)"},
        {"an appended name equal to a held one", ">held\nACGT\n", true, -1,
         "Multiple sequences found with same name, held (first 30 chars are significant)"},
        {"protein header without sequences", "!!AA_MULTIPLE_ALIGNMENT\n\nno separator\n", false, 0,
         "No sequences in file!  Bad format?"},
        {"PIR without '*'", ">P1;a\nt\nMKV\n", false, 0, "No sequences in file!  Bad format?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        Bench b;
        ASSERT_EQ(b.load(">held\nACGT\n>other\nAC-T\n"), 2);
        // The snapshot records a value that no load writes, so a load that rebuilt the matrix
        // would not compare equal.
        b.engine.result.distances[1][2] = 0.5;
        Snapshot before(b.engine);
        // The log is cleared so that back() returns the error from this load and not one from the
        // setup.
        b.messages.log.clear();
        // A duplicate name yields -1; input with no sequences yields 0.
        EXPECT_EQ(b.load(c.content, c.append), c.result);
        EXPECT_TRUE(Snapshot(b.engine) == before);
        EXPECT_EQ(b.messages.of("error").back(), c.error);
    }
}

TEST(Loader, FileProblems) {
    Bench b;
    // An empty path fails without logging anything.
    EXPECT_EQ(b.engine.loadSequenceFile("", false).status, LoadStatus::failed);
    EXPECT_TRUE(b.messages.log.empty());

    for (std::string path : {std::string("/nonexistent/basepad/x.fa"), b.files.filePath("dir")}) {
        // The directory is created before each pass. An existing directory is left as it is, so
        // both a missing path and a directory are tried.
        std::filesystem::create_directory(b.files.filePath("dir"));
        b.messages.log.clear();
        EXPECT_EQ(b.engine.loadSequenceFile(path, false).status, LoadStatus::failed);
        EXPECT_EQ(b.messages.of("error"), std::vector<std::string>{"Could not open sequence file " + path});
    }
}

TEST(Loader, Pipes) {
    // A named pipe that nobody writes to reads as empty rather than blocking the load.
    Bench b;
    const auto fifo = b.files.filePath("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The load reports noSequences instead of waiting for a writer.
    EXPECT_EQ(b.engine.loadSequenceFile(fifo, false).status, LoadStatus::noSequences);
    EXPECT_EQ(b.messages.of("error"), std::vector<std::string>{"No sequences in file!  Bad format?"});

    // A pipe with content, as a shell hands it over (/dev/stdin, process substitution), is read whole.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string content = ">a\nACGT\n>b\nACGA\n";
    ASSERT_EQ(write(fds[1], content.data(), content.size()), static_cast<ssize_t>(content.size()));
    // The write end must be closed so that the reader reaches end of file after the content.
    close(fds[1]);
    // The read end is opened through its /proc/self/fd path, the way a shell passes a pipe by
    // name.
    EXPECT_EQ(b.engine.loadSequenceFile("/proc/self/fd/" + std::to_string(fds[0]), false).count, 2);
    close(fds[0]);
    EXPECT_EQ(b.text(2), "ACGA");
}

TEST(Loader, TwoEnginesAreIndependent) {
    Bench one, two;
    ASSERT_EQ(one.load(">a\nACGT\n"), 1);
    ASSERT_EQ(two.load(">b\nMKV\n>c\nMKW\n"), 2);
    EXPECT_EQ(one.engine.sequences.count, 1);
    EXPECT_EQ(one.engine.sequences.names[1], "a");
    EXPECT_TRUE(one.engine.sequences.isDna);
    EXPECT_FALSE(two.engine.sequences.isDna);
    EXPECT_TRUE(one.messages.of("error").empty());
    auto p1 = one.engine.workFilePath("_tmp"), p2 = two.engine.workFilePath("_tmp");
    // Each engine has its own work folder, so temporary files with the same name do not collide.
    EXPECT_NE(std::filesystem::path(p1).parent_path(), std::filesystem::path(p2).parent_path());
}

TEST(Driver, FrameOpensTheTreeFileOnlyForTwoOrMore) {
    Bench b;
    ASSERT_EQ(b.load(">a\nACGT\n>b\nACGA\n"), 2);
    b.messages.log.clear();
    runAlignment(b.engine, "_tmp");
    auto statuses = b.messages.of("status");
    ASSERT_GE(statuses.size(), 2u);
    // With two or more sequences the pairwise stage is announced first and the alignment second.
    EXPECT_EQ(statuses[0], "Start of Pairwise alignments");
    EXPECT_EQ(statuses[1], "Aligning...");
    auto tree = b.engine.workFilePath("_tmp");
    EXPECT_TRUE(std::filesystem::exists(tree));
    // The tree file goes to the engine's work folder, not the current directory.
    EXPECT_NE(std::filesystem::path(tree).parent_path(), std::filesystem::current_path());
    EXPECT_FLOAT_EQ(b.engine.penalties.pwGapExt, 6.66f);

    Bench single;
    ASSERT_EQ(single.load(">a\nMKV\n"), 1);
    runAlignment(single.engine, "_tmp");
    EXPECT_FALSE(std::filesystem::exists(single.engine.workFilePath("_tmp")));
    // With a single sequence no tree file is written and pwGapExt stays at 0.1.
    EXPECT_EQ(single.engine.penalties.pwGapExt, 0.1f);
}

TEST(Driver, StripGaps) {
    struct Case {
        bool stripNew, stripAll;
        std::string expected; // from "A", tables.gapCode1, "C", tables.gapCode2, "G"
    } cases[] = {{false, false, "A-C-G"}, {true, false, "AC-G"}, {false, true, "ACG"}, {true, true, "ACG"}};
    for (const auto &c : cases) {
        Bench b;
        ASSERT_EQ(b.load(">a\nA-C-G\n"), 1);
        // Position 2 is set to gapCode1 while position 4 keeps the gap read from the file, so
        // stripNewGaps removes only the first and stripAllGaps removes both.
        b.engine.sequences.residues[1][2] = static_cast<signed char>(b.engine.tables.gapCode1); // as a run inserts it
        b.engine.options.stripNewGaps = c.stripNew;
        b.engine.options.stripAllGaps = c.stripAll;
        b.engine.stripGaps();
        EXPECT_EQ(b.text(1), c.expected);
        // Rows are 1-based, so the end marker sits right after the last kept residue, at size + 1.
        EXPECT_EQ(b.engine.sequences.residues[1][c.expected.size() + 1], kEndMarker);
    }
}

TEST(Driver, TreeFileNamesCannotLeaveTheWorkFolder) {
    Bench b;
    ASSERT_EQ(b.load(">a\nMKV\n>b\nMKW\n"), 2);
    for (const std::string &name :
         std::vector<std::string>{"../x", "/tmp/x", "a/b", "..", "a\\b", std::string("a\0b", 3)}) {
        b.messages.log.clear();
        // Names with a path separator, "..", an absolute path or an embedded NUL stop the run
        // before any alignment.
        EXPECT_EQ(runAlignment(b.engine, name), RunStatus::stopped);
        // The echoed name is cut at the NUL, so "a\0b" is reported as "a".
        EXPECT_EQ(b.messages.log,
                  std::vector<std::string>{"error: Bad output file [" + name.substr(0, name.find('\0')) + "]"});
    }
    b.messages.log.clear();
    EXPECT_EQ(b.engine.openOutputFile(""), nullptr);
    EXPECT_EQ(b.messages.log, std::vector<std::string>{"error: Bad output file []"});
    ASSERT_NE(b.engine.openOutputFile("tree"), nullptr);
    // A plain name resolves inside the work folder, which lies directly under the system temp
    // directory.
    EXPECT_EQ(std::filesystem::path(b.engine.workFilePath("tree")).parent_path().parent_path(),
              std::filesystem::temp_directory_path());
}

TEST(Driver, WorkFolderGoesWithTheEngine) {
    std::string folder;
    {
        Recorder r;
        Engine e(r);
        folder = std::filesystem::path(e.workFilePath("_tmp")).parent_path();
        ASSERT_TRUE(std::filesystem::is_directory(folder));
        // The folder is readable, writable and searchable only by its owner.
        EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
    // Destroying the engine removes the folder together with its contents.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(StringRoutines, NamesAndLines) {
    std::string name = "a b;c,d(e)f:g\th";
    makeNameSafe(name);
    // Space, ';', ',', '(', ')' and ':' each become '_'; a tab is kept.
    EXPECT_EQ(name, "a_b_c_d_e_f_g\th");
    std::string padded = "name \t\r\n";
    trimTrailingSpace(padded);
    // Trailing spaces, tabs, CR and LF are all removed.
    EXPECT_EQ(padded, "name");

    struct Case {
        const char *line;
        bool nonSequence;
    } lines[] = {{"", true}, {"  12 .:*\t", true}, {"   ***  ..", true}, {"1a", false}, {"-", false}};
    for (const auto &c : lines)
        EXPECT_EQ(isNonSequenceLine(c.line), c.nonSequence) << c.line;

    // Leading blanks are skipped and the first word must match in full, so "names" does not equal
    // "name".
    EXPECT_TRUE(firstWordEquals("  name  x", "name"));
    EXPECT_FALSE(firstWordEquals("names x", "name"));
    EXPECT_FALSE(firstWordEquals("", "name"));
}
