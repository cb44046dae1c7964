/*
 * Runs the primers and evaluate subcommands through thin wrappers around clitest::runCli and
 * compares the results with fixture files or inline text. The golden cases need exit status 0 and
 * nothing on standard error. The short-selection test checks that a 100-base range asks a question
 * on standard error and then gives the whole-sequence result, unless region=whole is set. The
 * error cases expect status 2 for option values the parser refuses and status 1 for settings
 * rejected later, a missing file or a bad oligo, always with empty standard output. evaluate
 * prints ten tab-separated label and value lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "CliRun.h"

namespace {

using PrimersRun = clitest::CliResult;

// Takes the arguments by value and hands them straight to runCli.
PrimersRun primersCli(std::vector<std::string> args) { return clitest::runCli(args); }

// Path of a fixture in the primers folder under BASEPAD_FIXTURES.
std::string primersFixture(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/primers/" + name; }

std::string readText(const std::string &path) { return clitest::fileBytes(path); }

TEST(CliPrimers, GoldenOutputs) {
    const std::string file = primersFixture("template.dna");
    struct Case {
        std::vector<std::string> args;
        const char *golden;
    } cases[] = {
        {{"primers", "--pairs", "best", file}, "best_pairs.out"},
        // written by the version that kept every pair before printing; pairs now print as found
        {{"primers", "--pairs", "all", file}, "all_pairs.out"},
        // preset, then each --set in order; the range chooses the selected region
        {{"primers", "--preset", "low", "--set", "stability=medium", "--set", "product=300", "--range", "101-900",
          "--pairs", "best", file},
         "low_range_best.out"},
    };
    // Each golden run must exit 0 and write nothing to standard error. Its output must match the
    // fixture byte for byte.
    for (const Case &c : cases) {
        const PrimersRun r = primersCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, readText(primersFixture(c.golden))) << c.golden;
    }
}

TEST(CliPrimers, ShortSelectionAsksAndSearchesEverything) {
    const std::string file = primersFixture("template.dna");
    // The whole-sequence run is the reference for both range runs below.
    const PrimersRun whole = primersCli({"primers", file});
    const PrimersRun shortRange = primersCli({"primers", "--range", "1-100", file});
    EXPECT_EQ(shortRange.status, 0);
    EXPECT_EQ(shortRange.err, "Search entire sequence instead?\n");
    // A 1-100 selection prints the question and still exits 0, with output identical to the run
    // without --range.
    EXPECT_EQ(shortRange.out, whole.out);
    // region=whole overrides the range: no question
    const PrimersRun overridden = primersCli({"primers", "--range", "1-100", "--set", "region=whole", file});
    EXPECT_EQ(overridden.err, "");
    EXPECT_EQ(overridden.out, whole.out);
}

// Status 2 covers a bad integer, an unknown key, a --set without '=', a bad enumerated value, an
// unknown preset and an unknown pair rule. Status 1 covers values that parse but fail the tool's
// own checks, a file that cannot be opened, and evaluate with 4 or 101 bases.
TEST(CliPrimers, Errors) {
    const std::string file = primersFixture("template.dna");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *errHas;
    } cases[] = {
        {{"primers", "--set", "tm=5x", file}, 2, "'5x' is not a valid integer value"},
        {{"primers", "--set", "colour=red", file}, 2, "unknown setting 'colour'"},
        {{"primers", "--set", "tm", file}, 2, "KEY=VALUE"},
        {{"primers", "--set", "stability=low", file}, 2, "invalid value 'low'"},
        {{"primers", "--preset", "extreme", file}, 2, "unknown preset"},
        {{"primers", "--pairs", "some", file}, 2, "unknown pair rule"},
        {{"primers", "--set", "primer=0", file}, 1, "primer concentration"},
        {{"primers", "--set", "salt=-20", file}, 1, "K(Na)Cl"},
        {{"primers", "--set", "specificity=21", file}, 1, "3'-end specificity"},
        {{"primers", "--set", "length=1", "--set", "specificity=1", file}, 1, "primer length"},
        {{"primers", "--set", "length=300", "--set", "dimer=150", file}, 1, "The primer length must be at most 100 nt"},
        {{"primers", "--set", "dimer=150", file}, 1, "The dimer limit (150 bp) must not exceed the primer length"},
        {{"primers", primersFixture("missing.dna")}, 1, "Cannot open the file: "},
        {{"evaluate", "ACGT"}, 1, "This is not a oligo primer!\n"},
        {{"evaluate", std::string(101, 'A')}, 1, "This is not a oligo primer!\n"},
    };
    // Every case must match its status, contain its text in standard error, and leave standard
    // output empty.
    for (const Case &c : cases) {
        const PrimersRun r = primersCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[2];
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The ten labels come out in this fixed order, one per line, each with its value after a tab.
TEST(CliEvaluate, TenLabels) {
    const PrimersRun r = primersCli({"evaluate", "ATGGCTAGCTAGGATCCGTA"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "dG37\t-23.37\ndH\t-140.1\ndS\t-376.8\ntm_pcr\t48\ntm_probe\t48\nend_stability\tHigh\n"
                     "dimer\t8\nhairpin\t2\ngc\t50\nlength\t20\n");
    // ANANA is still evaluated and prints a dH of 0.
    const PrimersRun noPairs = primersCli({"evaluate", "ANANA"});
    EXPECT_NE(noPairs.out.find("dH\t0\n"), std::string::npos);
}

} // namespace
