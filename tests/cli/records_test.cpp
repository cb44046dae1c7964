#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CliRun.h"

using namespace clitest;

namespace {
std::string fx(const std::string &name) {
    return std::string(BASEPAD_FIXTURES) + "/records/" + name;
}
} // namespace

// The goldens are what Biopython's SeqIO reads from the same files (see fixtures/records/README.md).
TEST(CliRecords, RecordsAndFeaturesAsBiopythonReadsThem) {
    struct Case {
        std::vector<std::string> args;
        std::string golden;
    } cases[] = {
        {{"records", fx("plasmids.gb")}, "records_gb.out"},
        {{"records", fx("sample.embl")}, "records_embl.out"},
        {{"records", fx("three.fa")}, "records_fa.out"},
        {{"features", fx("plasmids.gb")}, "features_gb.out"},
        {{"features", "--record", "2", fx("plasmids.gb")}, "features_gb2.out"},
        {{"features", fx("sample.embl")}, "features_embl.out"},
        // Written by basepad-cli and checked by hand (fixtures/records/README.md): locations as written,
        // a note for what cannot be placed or was read malformed, no-sequence records marked.
        {{"features", fx("origin.gb")}, "features_origin.out"},
        {{"features", "--record", "2", fx("origin.gb")}, "features_origin2.out"},
        {{"features", fx("unclosed.gb")}, "features_unclosed.out"},
        {{"records", fx("nosequence.gb")}, "records_nosequence.out"},
        {{"features", fx("nosequence.gb")}, "features_nosequence.out"},
        // Ambiguity letters are kept, so lengths and feature positions match the file.
        {{"records", fx("iupac.gb")}, "records_iupac.out"},
        {{"features", fx("iupac.gb")}, "features_iupac.out"},
        // Protein records are read as proteins without --protein.
        {{"records", fx("protein.gp")}, "records_gp.out"},
        {{"features", fx("protein.gp")}, "features_gp.out"},
        {{"records", fx("protein.embl")}, "records_embl_protein.out"},
        // An NCBI release file: the header block, then its records.
        {{"records", fx("release.seq")}, "records_release.out"},
    };
    for (const auto &c : cases) {
        CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, fileBytes(fx(c.golden))) << c.golden;
    }
    EXPECT_EQ(runCli({"records", fx("bom.fa")}).out, "1\tbom1\t10\tlinear\n"); // a byte-order mark first
    CliResult plain = runCli({"records", std::string(BASEPAD_FIXTURES) + "/documents/mixed.txt"});
    EXPECT_EQ(plain.out, "1\tmixed.txt\t7\tlinear\n");
    EXPECT_EQ(runCli({"features", fx("three.fa")}).out, "");
}

TEST(CliRecords, ReadTakesARecord) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"read", fx("three.fa")},
         "ttcccaacgcagtggtggccggcgtctttgaattctatacccagtcaataatgtccgacatgaaacccgggtttaaatagatagctttaatatctgaaag\n"},
        {{"read", "--header", fx("three.fa")}, ">NC_TEST.1 Escherichia coli gcat test title\n\n"},
        {{"read", "--record", "2", fx("three.fa")},
         "gcggctcctaccttcgttttcgtggtggactccacggcctgtcctgccgaagacagtgggggttatctac\n"},
        {{"read", "--record", "2", fx("plasmids.gb")},
         "gcggctcctaccttcgttttcgtggtggactccacggcctgtcctgccgaagacagtgggggttatctac\n"},
        {{"read", fx("sample.embl")},
         "tcaaaattgccgacaggatacattccctcctgtaactggagcacgtctgatcatgcccaaggcccgtctcacagtatgcgat"
         "atgcctgttgtacgcaaactcgatgcatcttaaacaat\n"},
        {{"reverse", "--record", "3", fx("three.fa")}, "nntgca\n"},
        {{"read", fx("bom.fa")}, "ACGTRYACGT\n"},
        {{"read", fx("protein.embl")}, "MKVLAAGIWEFLPQRSTDHKNYCWMEEKLP\n"},
        {{"reverse", "--complement", fx("bom.fa")}, "ACGTRYACGT\n"}, // RY is its own reverse complement
        {{"translate", "--record", "2", fx("release.seq")},
         "Translation of release.seq \nLNSKKKGP\n"}, // GGY is G whichever base Y is
    };
    for (const auto &c : cases) {
        CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[0];
    }
}

TEST(CliRecords, Refusals) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
    } cases[] = {
        {{"read", fx("nul.dna")}, 1, "Not a sequence file: " + fx("nul.dna") + "\n"},
        {{"records", fx("nul.dna")}, 1, "Not a sequence file: "},
        {{"read", "--record", "4", fx("three.fa")}, 1, "No record 4 in the file: "},
        {{"read", "--record", "0", fx("three.fa")}, 2, "basepad-cli: --record must be 1 or more\n"},
        {{"read", "--record", "x", fx("three.fa")}, 2, "'x' is not a valid integer value\nusage:\n"},
        {{"records", fx("missing.gb")}, 1, "Cannot open the file: "},
        // Everything that needs bases refuses a record without them.
        {{"read", fx("nosequence.gb")}, 1, "Record 1 has no sequence\n"},
        {{"export", "--format", "genbank", "--record", "2", fx("nosequence.gb"), "/nonexistent/x.gb"},
         1,
         "Record 2 has no sequence\n"},
        {{"sites", "--record", "1", fx("nosequence.gb")}, 1, "Record 1 has no sequence\n"},
        {{"map", "--out", "/nonexistent/x.svg", fx("nosequence.gb")}, 1, "Record 1 has no sequence\n"},
        {{"sites", fx("protein.gp")}, 1, "Record 1 is a protein sequence: " + fx("protein.gp") + "\n"},
        {{"translate", fx("protein.embl")}, 1, "Record 1 is a protein sequence: "},
    };
    for (const auto &c : cases) {
        CliResult r = runCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
        EXPECT_TRUE(r.err.starts_with(c.errStart)) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliRecords, LoneCarriageReturnsEndLines) {
    // An old Mac file: the same records as with LF line ends, not one record of 0 bases.
    const auto path = std::filesystem::temp_directory_path() / "basepad-cli-cr.gb";
    std::string text = fileBytes(fx("plasmids.gb"));
    std::replace(text.begin(), text.end(), '\n', '\r');
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(runCli({"records", path.string()}).out, fileBytes(fx("records_gb.out")));
    EXPECT_EQ(runCli({"features", path.string()}).out, fileBytes(fx("features_gb.out")));
    std::filesystem::remove(path);
}
