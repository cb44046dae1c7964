/*
 * Tests the design and primers commands of basepad-cli against primer fixtures. The design output
 * must match golden files, and a mispriming check, on the template or against a library file, must
 * remove or flag primers. Malformed settings, missing files and bad size ranges must give the
 * expected status and a message at the start of standard error. With --flags, the primer list
 * keeps its plain rows and order and adds one trailing field.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "CliRun.h"

namespace {

std::string fixture(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/primers/" + name; }

// Standard output is compared with a golden file for every case, but standard error only for the
// default run.
TEST(CliDesign, GoldenOutputs) {
    const std::string file = fixture("design_template.fa");
    struct Case {
        std::vector<std::string> args;
        const char *golden;
    } cases[] = {
        {{"design", file}, "design_default"},
        // two product ranges, another optimum size and three pairs from a settings file, inside a range
        {{"design", "--settings", fixture("design_settings.txt"), "--range", "101-900", file}, "design_settings"},
    };
    for (const Case &c : cases) {
        const clitest::CliResult r = clitest::runCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, clitest::fileBytes(fixture(std::string(c.golden) + ".out"))) << c.golden;
        if (std::string(c.golden) == "design_default") {
            EXPECT_EQ(r.err, clitest::fileBytes(fixture("design_default.err")));
        }
    }
}

TEST(CliDesign, BindingSiteChecks) {
    const std::string file = fixture("design_template.fa");
    const clitest::CliResult checked = clitest::runCli({"design", file});
    // --any-sites turns off the check for a second binding site on the template, so nothing is
    // reported as mispriming.
    const clitest::CliResult unchecked = clitest::runCli({"design", "--any-sites", file});
    // Primers with a second site on the template fall out only where the check is on.
    EXPECT_NE(checked.err.find(", mispriming "), std::string::npos);
    EXPECT_EQ(unchecked.err.find("mispriming"), std::string::npos);
    // The library holds the 3' word of the checked run's best left primer.
    const clitest::CliResult library = clitest::runCli({"design", "--mispriming", fixture("design_library.fa"), file});
    EXPECT_EQ(library.status, 0);
    EXPECT_EQ(library.out.find("AGAGGGTGGGCATGGGTGGG"), std::string::npos);
    EXPECT_NE(checked.out.find("AGAGGGTGGGCATGGGTGGG"), std::string::npos);
    EXPECT_NE(library.err.find("library mispriming"), std::string::npos);
}

// Faults in a settings file or the input file give status 1, while a malformed --product range
// gives the usage status 2. In both cases nothing is written on standard output.
TEST(CliDesign, RefusedInput) {
    const std::string file = fixture("design_template.fa");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *errStart;
    } cases[] = {
        {{"design", "--settings", fixture("design_unknown_tag.txt"), file}, 1, "unknown tag: PRIMER_FOO: "},
        {{"design", "--settings", fixture("missing.txt"), file}, 1, "Cannot open the file: "},
        {{"design", "--settings", fixture("template.dna"), file}, 1, "line 1 is not TAG=VALUE: "},
        {{"design", "--product", "300-100", file}, 2, "basepad-cli: malformed product size range"},
        {{"design", "--product", "x-100", file}, 2, "'x' is not a valid integer value"},
        {{"design", fixture("missing.fa")}, 1, "Cannot open the file: "},
    };
    for (const Case &c : cases) {
        const clitest::CliResult r = clitest::runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errStart;
        // rfind with start position 0 checks that standard error begins with the expected text.
        EXPECT_EQ(r.err.rfind(c.errStart, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace

namespace {

TEST(CliPrimersFlags, FlagColumnKeepsTheListOrder) {
    const std::string file = fixture("template.dna");
    const clitest::CliResult plain = clitest::runCli({"primers", file});
    const clitest::CliResult flagged = clitest::runCli({"primers", "--flags", file});
    const clitest::CliResult library = clitest::runCli({"primers", "--mispriming", fixture("design_library.fa"), file});
    ASSERT_EQ(flagged.status, 0) << flagged.err;
    // Each row gains an eighth field; without it the lines are the plain list's, in its order.
    std::istringstream plainLines(plain.out), flaggedLines(flagged.out), libraryLines(library.out);
    std::string p, f, l;
    std::map<std::string, std::string> flagOf, libraryFlagOf;
    // The loop stops when the shortest of the three outputs runs out, and lines are compared in
    // step.
    while (std::getline(plainLines, p) && std::getline(flaggedLines, f) && std::getline(libraryLines, l)) {
        // The "forward" and "reverse" section headings pass through the flagged output unchanged.
        if (p == "forward" || p == "reverse") {
            EXPECT_EQ(f, p);
            continue;
        }
        // The flag is whatever follows the last tab, and it may be empty. Everything before that
        // tab must equal the plain line.
        const auto tab = f.rfind('\t');
        EXPECT_EQ(f.substr(0, tab), p);
        // The primer sequence is the second tab-separated field of the plain line, and it is used
        // as the key for both flag maps.
        const auto primerStart = p.find('\t') + 1;
        const std::string primer = p.substr(primerStart, p.find('\t', primerStart) - primerStart);
        flagOf[primer] = f.substr(tab + 1);
        libraryFlagOf[primer] = l.substr(l.rfind('\t') + 1);
    }
    EXPECT_EQ(flagOf["CTAGCCAAGTTCAACGGCAGCT"], "");
    EXPECT_EQ(flagOf["ATACAGGTAGCCATCTGCG"], "mispriming"); // its last 10 bases end another site
    EXPECT_EQ(libraryFlagOf["CTAGCCAAGTTCAACGGCAGCT"], "library");
    // With a library loaded, a primer that also has a second site on the template still reports
    // mispriming rather than library.
    EXPECT_EQ(libraryFlagOf["ATACAGGTAGCCATCTGCG"], "mispriming");
}

} // namespace
