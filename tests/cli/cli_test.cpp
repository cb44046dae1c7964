/*
 * Runs basepad-cli in-process through runCli and checks its exit status, standard output and
 * standard error. Malformed command lines exit with 2, print a message and the usage text, and
 * write nothing to standard output. Help and version go to standard output with status 0. The read
 * command prints the sequence or the header, and save writes the native form, which read then
 * accepts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "CliRun.h"

namespace {

using clitest::CliResult;

CliResult cli(std::vector<std::string> args) { return clitest::runCli(args); }

std::string fixture(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/documents/" + name; }

std::string readBytes(const std::filesystem::path &p) { return clitest::fileBytes(p.string()); }

} // namespace

// Each malformed command line is refused with status 2, a message naming the problem, and the
// usage text.
TEST(CliUsage, ExitStatuses) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *errHas;
    } cases[] = {
        {{}, 2, "missing command"},
        {{"frobnicate"}, 2, "unknown command 'frobnicate'"},
        {{"read", "--bogus", "x"}, 2, "unknown option '--bogus'"},
        {{"read"}, 2, "missing argument"},
        {{"read", "a", "b"}, 2, "too many arguments"},
        {{"reverse", "--range"}, 2, "needs a value"},
        {{"read", "--header=1", "x"}, 2, "takes no value"},
    };
    for (const auto &c : cases) {
        CliResult r = cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
        // A refusal writes nothing on standard output, so scripts that read it see no partial
        // result.
        EXPECT_TRUE(r.out.empty());
    }
}

// Help for one command shows only that command's usage line, not the whole list.
TEST(CliUsage, HelpAndVersion) {
    CliResult help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("basepad-cli read [--protein] [--header] FILE"), std::string::npos);
    CliResult cmdHelp = cli({"save", "--help"});
    EXPECT_EQ(cmdHelp.status, 0);
    EXPECT_NE(cmdHelp.out.find("basepad-cli save [--protein] IN OUT"), std::string::npos);
    EXPECT_EQ(cmdHelp.out.find("basepad-cli read"), std::string::npos);
    CliResult version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("basepad-cli ")) << version.out;
}

// Each case reads a fixture and prints the sequence followed by a newline, with case kept as in
// the file. The last case shows that the kind filters letters: read as DNA, "MKVLAAGIWX" keeps
// only its A, A and G, which gives "AAG".
TEST(CliRead, SequenceAndHeader) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"read", fixture("report.gb")}, "gatcctccatatacaacggtatctccacctcaggtttagatctcaacaacggaaccattg\n"},
        {{"read", "--header", fixture("report.gb")},
         "LOCUS       TESTSEQ                   60 bp    DNA     linear   SYN 12-DEC-2026\n"
         "DEFINITION  A small test report.\nFEATURES             Location/Qualifiers\n"
         "     source          1..60\nORIGIN\n\n"},
        {{"read", fixture("mixed.txt")}, "ACGTacg\n"},
        {{"read", "--protein", fixture("protein.pro")}, "MKVLAAGIWX\n"},
        {{"read", fixture("protein.pro")}, "AAG\n"},
    };
    for (const auto &c : cases) {
        CliResult r = cli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
}

// An unreadable input gives status 1 and exactly one line naming the path.
TEST(CliRead, MissingFile) {
    CliResult r = cli({"read", "no/such/file.dna"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open the file: no/such/file.dna\n");
    EXPECT_EQ(r.out, "");
}

// The written file must carry a creation line and a length line ending in CR LF before the
// sequence, and reading it back must give the same 60 bases.
TEST(CliSave, WritesTheNativeFormAndReadsBack) {
    const auto dir = std::filesystem::temp_directory_path() / "basepad-cli-save";
    std::filesystem::create_directories(dir);
    const auto out = (dir / "out.dna").string();
    CliResult r = cli({"save", fixture("report.gb"), out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string bytes = readBytes(out);
    EXPECT_TRUE(bytes.starts_with("Created by Seqlore, Date: ")) << bytes;
    EXPECT_NE(bytes.find(", 60bp DNA Sequence..\r\ngatcctcc"), std::string::npos) << bytes;
    CliResult back = cli({"read", out});
    EXPECT_EQ(back.out, "gatcctccatatacaacggtatctccacctcaggtttagatctcaacaacggaaccattg\n");

    const auto pro = (dir / "out.pro").string();
    ASSERT_EQ(cli({"save", "--protein", fixture("protein.pro"), pro}).status, 0);
    EXPECT_NE(readBytes(pro).find(", 10AA Protein Sequence..\r\nMKVLAAGIWX"), std::string::npos);

    // A target in a directory that does not exist gives status 1 and names the full path.
    CliResult bad = cli({"save", fixture("report.gb"), (dir / "missing-dir" / "x.dna").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Cannot write the file: " + (dir / "missing-dir" / "x.dna").string() + "\n");
    std::filesystem::remove_all(dir);
}
