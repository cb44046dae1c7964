/*
 * Runs the command-line tool's orfs and translate subcommands through runCli and checks their exit
 * status, standard output and standard error. Fixture paths come from BASEPAD_FIXTURES through two
 * small helpers, one for the records folder and one for the tools folder. onStrand cuts a
 * both-strand golden down to one strand's lines, so the --strand runs are checked against the same
 * golden as the default run. The refusal cases expect exit status 2 and a known message prefix.
 * The translate cases work on a twelve-base insert, with each frame's letters set out inline.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "CliRun.h"

using namespace clitest;

namespace {

// Path of a fixture in the records folder. The helper below gives the same for the tools folder.
std::string records(const std::string &name) {
    return std::string(BASEPAD_FIXTURES) + "/records/" + name;
}
std::string tools(const std::string &name) {
    return std::string(BASEPAD_FIXTURES) + "/tools/" + name;
}

// The lines of text whose third field is the strand.
std::string onStrand(const std::string &text, char strand) {
    // A line is kept when the strand character stands alone between two tabs anywhere in it, so a
    // '+' or '-' inside another field does not match.
    std::stringstream in(text);
    std::string line, out;
    // getline drops the line end, so each kept line gets "\n" back. A last line that had none in
    // the input gets one too, and empty text gives an empty result.
    while (std::getline(in, line))
        if (line.find(std::string("\t") + strand + "\t") != std::string::npos)
            out += line + "\n";
    return out;
}

} // namespace

// The .getorf goldens are EMBOSS getorf -find 1 on the same files (tools/orfs_expected.py).
TEST(CliOrfs, SixFramesAsGetorfFinds) {
    struct Case {
        std::vector<std::string> args;
        std::string golden;
    } cases[] = {
        {{"orfs", records("random3k.fa")}, "orfs_random3k.getorf"},
        {{"orfs", "--table", "6", "--min-length", "10", records("random3k.fa")}, "orfs_random3k_t6_m10.getorf"},
        {{"orfs", "--circular", "--min-length", "5", records("random3k.fa")}, "orfs_random3k_circular_m5.getorf"},
        {{"orfs", "--min-length", "5", records("plasmids.gb")}, "orfs_plasmid_m5.getorf"}, // circular LOCUS
        // Ambiguity letters kept from the record: TAR stops, RTG starts nothing.
        {{"orfs", "--min-length", "1", records("iupac.gb")}, "orfs_iupac_m1.getorf"},
        // Every start codon of the table, as getorf with the table's own starts.
        {{"orfs", "--starts", "table", records("random3k.fa")}, "orfs_random3k_t1_starts.getorf"},
        {{"orfs", "--starts", "table", "--table", "11", records("random3k.fa")}, "orfs_random3k_t11_starts.getorf"},
        {{"orfs", "--starts", "table", "--table", "11", "--min-length", "1", records("iupac.gb")},
         "orfs_iupac_t11_starts_m1.getorf"},
    };
    // Each case must exit 0 and reproduce its golden byte for byte. On failure the golden's name
    // is printed, or the tool's standard error when the status is wrong.
    for (const auto &c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, fileBytes(records(c.golden))) << c.golden;
    }
    // --starts atg must give the same bytes as giving no --starts at all.
    EXPECT_EQ(runCli({"orfs", "--starts", "atg", records("random3k.fa")}).out,
              fileBytes(records("orfs_random3k.getorf"))); // the default
    // The plus and minus runs must equal the default golden filtered to '+' or '-' lines. So each
    // strand's lines keep the golden's order, and together the two outputs hold every line of it.
    const std::string both = fileBytes(records("orfs_random3k.getorf"));
    EXPECT_EQ(runCli({"orfs", "--strand", "plus", records("random3k.fa")}).out, onStrand(both, '+'));
    EXPECT_EQ(runCli({"orfs", "--strand", "minus", records("random3k.fa")}).out, onStrand(both, '-'));
    // The same plasmid read as linear loses the two ORFs across its origin.
    const CliResult linear = runCli({"orfs", "--linear", "--min-length", "5", records("plasmids.gb")});
    // An ORF listed from 194 to 31 on the plus strand runs past the end back to the start, so a
    // linear reading must not report it.
    EXPECT_EQ(linear.out.find("194\t31\t+"), std::string::npos);
    // An ORF lying wholly inside the sequence must still be found in the linear reading.
    EXPECT_NE(linear.out.find("51\t80\t+\t9\n"), std::string::npos);
}

// Bad option values must exit with status 2, and standard error must start with the given text.
// The table check is shared by translate.
TEST(CliOrfs, Refusals) {
    struct Case {
        std::vector<std::string> args;
        std::string errStart;
    } cases[] = {
        {{"orfs", "--table", "7", records("random3k.fa")}, "basepad-cli: no genetic code table 7\n"},
        {{"orfs", "--strand", "top", records("random3k.fa")}, "basepad-cli: --strand takes both, plus or minus"},
        {{"orfs", "--min-length", "0", records("random3k.fa")}, "basepad-cli: --min-length must be 1 or more"},
        {{"orfs", "--min-length", "x", records("random3k.fa")}, "'x' is not a valid integer value\n"},
        {{"orfs", "--starts", "gtg", records("random3k.fa")}, "basepad-cli: --starts takes atg or table, not 'gtg'"},
        {{"translate", "--table", "99", tools("insert.dna")}, "basepad-cli: no genetic code table 99"},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_TRUE(r.err.starts_with(c.errStart)) << r.err;
    }
}

// The worked frames of CCCATGAAAGGG: +1 reads CCC ATG AAA GGG as PMKG, and +2 reads CCA TGA AAG as
// PZK, with Z marking the stop. -1 reads the reverse complement CCCTTTCATGGG as PFHG.
TEST(CliTranslate, SixFramesAndCodeTables) {
    const std::string file = tools("insert.dna"); // CCCATGAAAGGG
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"translate", "--frames", "6", file},
         "Translation of insert.dna Frame+1\nPMKG\nTranslation of insert.dna Frame+2\nPZK\n"
         "Translation of insert.dna Frame+3\nHER\nTranslation of insert.dna Frame-1\nPFHG\n"
         "Translation of insert.dna Frame-2\nPFM\nTranslation of insert.dna Frame-3\nLSW\n"},
        // Vertebrate mitochondrial code: TGA is W, AGG a stop.
        {{"translate", "--frames", "3", "--table", "2", file},
         "Translation of insert.dna Frame1\nPMKG\nTranslation of insert.dna Frame2\nPWK\n"
         "Translation of insert.dna Frame3\nHEZ\n"},
        {{"translate", "--frames", "6", "--range", "4-9", file},
         "Translation of insert.dna 4->9 Frame+1\nMK\nTranslation of insert.dna 4->9 Frame+2\nZK\n"
         "Translation of insert.dna 4->9 Frame+3\nER\nTranslation of insert.dna 4->9 Frame-1\nFH\n"
         "Translation of insert.dna 4->9 Frame-2\nF\nTranslation of insert.dna 4->9 Frame-3\nS\n"},
    };
    // Every translate case must exit 0 with exactly the inline text. With --range 4-9 only ATGAAA
    // is translated, and headers carry "4->9".
    for (const auto &c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // Table 1 is the window's own code: the same output as without --table.
    for (const char *frames : {"1", "3"})
        EXPECT_EQ(runCli({"translate", "--frames", frames, "--table", "1", "--range", "2-11", file}).out,
                  runCli({"translate", "--frames", frames, "--range", "2-11", file}).out);
}
