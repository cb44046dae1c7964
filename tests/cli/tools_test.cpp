/*
 * Runs the reverse, translate, find, orf and vector subcommands through a thin wrapper around
 * runCli, with fixtures taken from the tools folder. The golden cases need status 0, the exact
 * inline output and empty standard error. The failure cases need status 1 for a file that cannot
 * be opened, status 2 for bad option values, and empty output. A last test writes a file whose
 * name holds a backslash and checks the name shown in the translation header.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "CliRun.h"

namespace {

using ToolRun = clitest::CliResult;

// Takes the arguments by value and passes them to runCli.
ToolRun tool(std::vector<std::string> args) { return clitest::runCli(args); }

// Path of a fixture in the tools folder under BASEPAD_FIXTURES.
std::string fx(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/tools/" + name; }

} // namespace

// insert.dna is CCCATGAAAGGG. --range 4-6 picks ATG, whose reverse complement is CAT. 11-99 is
// clamped to 11-12, giving GG. find reports overlapping hits, so CC matches at 1-2 and 2-3.
// Lower-case aaa finds AAA at 7-9. An empty pattern finds nothing.
TEST(CliTools, GoldenOutputs) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"reverse", fx("insert.dna")}, "GGGAAAGTACCC\n"},
        {{"reverse", "--complement", fx("insert.dna")}, "CCCTTTCATGGG\n"},
        {{"reverse", "--complement", "--range", "4-6", fx("insert.dna")}, "CAT\n"},
        {{"reverse", "--range", "11-99", fx("insert.dna")}, "GG\n"}, // clamped to the text
        {{"translate", fx("insert.dna")}, "Translation of insert.dna \nPMKG\n"},
        {{"translate", "--frames", "3", "--range", "4-9", fx("insert.dna")},
         "Translation of insert.dna 4->9 Frame1\nMK\n"
         "Translation of insert.dna 4->9 Frame2\nZK\n"
         "Translation of insert.dna 4->9 Frame3\nER\n"},
        {{"translate", "--frames=1", "--range", "4-9", fx("insert.dna")}, "Translation of insert.dna 4->9 \nMK\n"},
        {{"find", "aaa", fx("insert.dna")}, "7\t9\nNo more match found!\n"},
        {{"find", "CC", fx("insert.dna")}, "1\t2\n2\t3\nNo more match found!\n"},
        {{"find", "TTT", fx("insert.dna")}, "No match found!\n"},
        {{"find", "", fx("insert.dna")}, "No match found!\n"},
        {{"find", "--protein", "kl", fx("peptide.pro")}, "2\t3\n4\t5\nNo more match found!\n"},
        {{"orf", fx("orfs.txt")}, "10\t15\n16\t24\n19\t24\nNo more ORF found!\n"},
        {{"orf", fx("noorf.txt")}, "No ORF found!\n"},
        // The find dialog's entry decides the mode: this one is ORF mode, as in the window.
        {{"find", "To find ORF???", fx("orfs.txt")}, "10\t15\n16\t24\n19\t24\nNo more ORF found!\n"},
        {{"find", "To find ORF???", fx("noorf.txt")}, "No ORF found!\n"},
        {{"vector", "--left", "GAATTC", "--right", "aagctt", fx("clone.txt")}, "atgccc\n"},
        {{"vector", "--left", "gaattc", fx("clone.txt")}, "atgcccAAGCTTgg\n"},
        {{"vector", fx("clone.txt")}, "ttGAATTCatgcccAAGCTTgg\n"},
    };
    // The first argument is printed on a status failure, and the first two on an output mismatch.
    for (const auto &c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.err, "");
    }
}

// Each missing-file case names a different subcommand. --frames accepts only 1, 3 or 6, and ranges
// must be ascending integers.
TEST(CliTools, Failures) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errHas;
    } cases[] = {
        {{"reverse", fx("missing.dna")}, 1, "Cannot open the file: " + fx("missing.dna")},
        {{"orf", fx("missing.dna")}, 1, "Cannot open the file: "},
        {{"find", "A", fx("missing.dna")}, 1, "Cannot open the file: "},
        {{"vector", "--left", "A", fx("missing.dna")}, 1, "Cannot open the file: "},
        {{"translate", "--frames", "2", fx("insert.dna")}, 2, "--frames must be 1, 3 or 6"},
        {{"translate", "--frames", "x", fx("insert.dna")}, 2, "'x' is not a valid integer value"},
        {{"translate", "--range", "9-4", fx("insert.dna")}, 2, "malformed range"},
        {{"reverse", "--range", "a-4", fx("insert.dna")}, 2, "'a' is not a valid integer value"},
    };
    // Every case must match its status, contain its text in standard error, and print nothing to
    // standard output.
    for (const auto &c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The header shows a\b.dna whole, so the backslash is not treated as a directory separator.
TEST(CliTools, BackslashBelongsToTheFileName) {
    const auto dir = std::filesystem::temp_directory_path() / "basepad-cli-backslash";
    std::filesystem::create_directories(dir);
    const auto path = dir / "a\\b.dna";
    std::ofstream(path) << "ATGAAA";
    const ToolRun r = tool({"translate", path.string()});
    EXPECT_EQ(r.out, "Translation of a\\b.dna \nMK\n");
    // The temporary directory is removed with the file inside it.
    std::filesystem::remove_all(dir);
}
