#include <gtest/gtest.h>

#include <filesystem>

#include "CliRun.h"

using namespace clitest;

namespace {

std::string fx(const std::string &name) {
    return std::string(BASEPAD_FIXTURES) + "/records/" + name;
}

// The LOCUS line ends with the day of the export; goldens keep the day they were written.
std::string withoutLocusDate(std::string text) {
    const auto eol = text.find('\n');
    if (text.starts_with("LOCUS") && eol != std::string::npos && eol >= 11)
        text.erase(eol - 11, 11);
    return text;
}

} // namespace

// Each golden reads back in Biopython and EMBOSS seqret as the record it came from
// (tools/export_check.py; see fixtures/records/README.md).
TEST(CliExport, GenBankAndFastaGoldens) {
    const auto dir = std::filesystem::temp_directory_path() / "basepad-cli-export";
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "out").string();
    struct Case {
        std::vector<std::string> args;
        std::string golden;
    } cases[] = {
        {{"--format", "genbank", fx("plasmids.gb")}, "export_plasmid.gb"},
        {{"--format", "genbank", "--linear", fx("sample.embl")}, "export_embl_linear.gb"},
        {{"--format", "genbank", "--circular", "--record", "2", fx("three.fa")}, "export_fasta2_circular.gb"},
        {{"--format=fasta", fx("plasmids.gb")}, "export_plasmid.fa"},
        {{"--format", "genbank", "--protein", std::string(BASEPAD_FIXTURES) + "/documents/protein.pro"},
         "export_protein.gb"},
        // Real-shaped records (read back by tools/export_check.py as well).
        {{"--format", "genbank", fx("origin.gb")}, "export_origin.gb"},
        {{"--format", "genbank", fx("unclosed.gb")}, "export_unclosed.gb"},
        {{"--format", "genbank", fx("metadata.gb")}, "export_metadata.gb"},
        {{"--format", "genbank", fx("metadata.embl")}, "export_metadata_embl.gb"},
        {{"--format", "genbank", "--record", "3", fx("nosequence.gb")}, "export_nosequence3.gb"},
        {{"--format", "fasta", fx("metadata.gb")}, "export_metadata.fa"},
        {{"--format", "genbank", fx("protein.gp")}, "export_gp.gb"},  // GenPept stays a protein without --protein
        {{"--format", "genbank", fx("iupac.gb")}, "export_iupac.gb"}, // every ambiguity letter kept
    };
    for (const auto &c : cases) {
        std::vector<std::string> args{"export"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(out);
        const CliResult r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(withoutLocusDate(fileBytes(out)), withoutLocusDate(fileBytes(fx(c.golden)))) << c.golden;
    }
    // Features that cannot be placed are left out, and named on standard error.
    const CliResult linear = runCli({"export", "--format", "genbank", "--record", "2", fx("origin.gb"), out});
    EXPECT_EQ(linear.status, 0);
    EXPECT_EQ(linear.err, "Feature left out: misc_feature reversed 70..10 (origin-spanning location on a linear "
                          "sequence)\nFeature left out: gene minus 5..-9 (location out of range)\n");
    EXPECT_EQ(withoutLocusDate(fileBytes(out)), withoutLocusDate(fileBytes(fx("export_origin2.gb"))));

    // A protein's stop is written "*".
    const std::string stop = (dir / "stop.pro").string();
    std::ofstream(stop) << "MKZ";
    ASSERT_EQ(runCli({"export", "--format", "fasta", "--protein", stop, out}).status, 0);
    EXPECT_EQ(fileBytes(out), ">stop.pro\nMK*\n");

    const CliResult noFormat = runCli({"export", fx("plasmids.gb"), out});
    EXPECT_EQ(noFormat.status, 2);
    EXPECT_TRUE(noFormat.err.starts_with("basepad-cli: missing --format\n")) << noFormat.err;
    EXPECT_EQ(runCli({"export", "--format", "embl", fx("plasmids.gb"), out}).status, 2);
    const std::string unwritable = (dir / "missing" / "x.gb").string();
    const CliResult bad = runCli({"export", "--format", "genbank", fx("plasmids.gb"), unwritable});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "Cannot write the file: " + unwritable + "\n");
    std::filesystem::remove_all(dir);
}
