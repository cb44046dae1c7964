/*
 * Runs the restrict subcommand through a wrapper that puts "restrict" before the given options,
 * with fixtures taken from the restriction folder. The golden test appends sites.dna to each
 * option set and needs status 0, an exact match with the golden and nothing on standard error.
 * Further tests check that positions count from the start of a --range selection and that an empty
 * --map list leaves the bare output. The refusal cases need status 2 for malformed options, 1 for
 * a missing file, and empty output.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/Cli.h"
#include "CliRun.h"

namespace {

using RestrictRun = clitest::CliResult;

// The options arrive by value, so putting the subcommand in front does not change the caller's
// vector.
RestrictRun restrict(std::vector<std::string> options) {
    options.insert(options.begin(), "restrict");
    return clitest::runCli(options);
}

std::string path(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/restriction/" + name; }

// Reads a golden file from the restriction folder as raw bytes.
std::string golden(const std::string &name) { return clitest::fileBytes(path(name)); }

} // namespace

// The goldens were checked by hand: site positions, tick and name placement in list order,
// and translation letters under the middle base of each whole codon.
TEST(CliRestrict, MatchesGoldenOutputs) {
    struct Case {
        std::vector<std::string> options;
        const char *golden;
    } cases[] = {
        {{}, "bare.txt"},
        {{"--sort", "cuts", "--map", "all"}, "sorted_all.txt"},
        {{"--range", "11-130", "--map", "single", "--translate", "98-130"}, "range_single_translated.txt"},
        {{"--sort", "name", "--map", "Sau 3A,EcoR I", "--translate", "-3-40"}, "selected.txt"},
    };
    // The fixture path always goes last, after the case's options.
    for (auto &c : cases) {
        auto args = c.options;
        args.push_back(path("sites.dna"));
        const RestrictRun r = restrict(args);
        EXPECT_EQ(r.status, 0) << c.golden << r.err;
        EXPECT_EQ(r.out, golden(c.golden)) << c.golden;
        EXPECT_EQ(r.err, "");
    }
}

// The selection 11-30 is the 20 bases CCCCGAATTCAAAAAAAAAA. EcoR I's GAATTC starts at base 5 of
// that selection, so it is listed once at 5, and the sequence line ends with 20. Aat II has no
// site, so it shows 0 and an empty position list.
TEST(CliRestrict, RangeReportsPositionsInTheSelectedText) {
    const RestrictRun r = restrict({"--range", "11-30", path("sites.dna")});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("EcoR I\tGAATTC\t1\t5,\n"), std::string::npos);
    EXPECT_NE(r.out.find("Aat II\tGACGTC\t0\t\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nCCCCGAATTCAAAAAAAAAA  20\n"), std::string::npos);
}

// "," splits into no enzyme names, so the output must equal bare.txt.
TEST(CliRestrict, SelectingNoKnownRowLeavesTheBareMap) {
    // An empty name list selects nothing: the map stays as the search laid it out.
    EXPECT_EQ(restrict({"--map", ",", path("sites.dna")}).out, golden("bare.txt"));
}

// "9-3" is rejected because it runs backwards, and "12" because it has no dash. Each case is run
// without any other options.
TEST(CliRestrict, RefusesBadInput) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *errHas;
    } cases[] = {
        {{"--sort", "size", path("sites.dna")}, 2, "--sort takes cuts or name"},
        {{"--map", "EcoR I,Eco RI", path("sites.dna")}, 2, "unknown enzyme 'Eco RI'"},
        {{"--translate", "1-x", path("sites.dna")}, 2, "'x' is not a valid integer value"},
        {{"--translate", "12", path("sites.dna")}, 2, "malformed translation range"},
        {{"--range", "9-3", path("sites.dna")}, 2, "malformed range"},
        {{path("missing.dna")}, 1, "Cannot open the file: "},
    };
    for (auto &c : cases) {
        const RestrictRun r = restrict(c.args);
        EXPECT_EQ(r.status, c.status) << c.errHas;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}
