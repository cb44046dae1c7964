/*
 * Tests the cloning commands of basepad-cli (sites, pcr, clone, assemble and gel) against fixture
 * files, checking exit status, exact output lines and written files. TempFolder gives each test
 * process its own scratch directory and removes it when the test ends. The PCR test builds its
 * primers from the fixture's own sequence, so the expected product, positions and melting
 * temperature are worked out in the test rather than copied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "CliRun.h"
#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"

using namespace clitest;

namespace {

std::string cx(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/cloning/" + name; }
std::string rx(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/records/" + name; }

// The process id in the folder name keeps test processes that run at the same time out of each
// other's files. The constructor creates the folder, and the destructor deletes it with everything
// inside.
struct TempFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("basepad-cloning-test-" + std::to_string(::getpid()));
    TempFolder() { std::filesystem::create_directories(path); }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string file(const std::string &name) const { return (path / name).string(); }
};

} // namespace

// Names as people type them, on the basic table (the default) and the commercial one.
TEST(CliEnzymeNames, TypedNamesAndSets) {
    // Enzyme names typed without spaces or in another case must match the basic table's spelled
    // names, such as "Sau 3A", and give byte-identical output.
    const auto typed = runCli({"sites", "--enzymes", "EcoRI,bamhi,Sau3AI", rx("plasmids.gb")});
    const auto table = runCli({"sites", "--enzymes", "EcoR I,BamH I,Sau 3A", rx("plasmids.gb")});
    ASSERT_EQ(typed.status, 0) << typed.err;
    EXPECT_EQ(typed.out, table.out);
    EXPECT_NE(typed.out.find("Sau 3A\t"), std::string::npos);
    // On the commercial table the same enzyme is printed under that table's own spelling,
    // "Sau3AI".
    const auto commercial = runCli({"sites", "--set", "commercial", "--enzymes", "EcoR I,sau3ai", rx("plasmids.gb")});
    ASSERT_EQ(commercial.status, 0) << commercial.err;
    EXPECT_NE(commercial.out.find("Sau3AI\t"), std::string::npos);
    struct Refused {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"sites", "--enzymes", "EcoRI,Nope"}, "unknown enzyme 'Nope'"},
        {{"sites", "--set", "commercial", "--enzymes", "EcoRII,Nope"}, "unknown enzyme 'Nope'"},
        {{"sites", "--set", "nothing"}, "unknown enzyme set 'nothing'"},
        {{"map", "--set", "basic", "--enzymes", "Nope", "--out", "x.svg"}, "unknown enzyme 'Nope'"},
    };
    // The plasmid file is added to each refused command line, so the only fault left is the enzyme
    // name or the set name, and each one must give status 2.
    for (auto &c : refused) {
        c.args.push_back(rx("plasmids.gb"));
        const auto r = runCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// With --set, sites that overlap GATC or CCWGG carry a fifth field; BamHI's always does.
TEST(CliSites, SetOutputMarksDamAndDcmOverlaps) {
    const auto r = runCli({"sites", "--set", "basic", "--enzymes", "BamHI,EcoRI", cx("vector.gb")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "BamH I\t431\t+\t432\tdam\nEcoR I\t401\t+\t402\n\nBamH I\t2400\nEcoR I\t2400\n");
    // The unique6 set prints names in its own spelling, EcoRI without a space.
    const auto unique = runCli({"sites", "--set", "unique6", cx("vector.gb")});
    ASSERT_EQ(unique.status, 0);
    EXPECT_NE(unique.out.find("EcoRI\t401\t+\t402\n"), std::string::npos);
}

TEST(CliPcr, ProductLineRefusalsAndGenBankOut) {
    TempFolder tmp;
    basepad::SequenceRecord insert;
    ASSERT_EQ(basepad::readSequenceRecord(cx("insert.gb"), basepad::SeqKind::Dna, 0, insert), basepad::ReadStatus::Ok);
    std::string seq = insert.sequence;
    // The sequence is upper-cased so that the letter tests and the expected product below compare
    // against a single case.
    for (char &c : seq)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A tail that does not go on matching the template before the primer's 20 bases.
    const std::string fwd = std::string(4, seq[39] == 'A' ? 'C' : 'A') + seq.substr(40, 20);
    std::string rev;
    // The iterator runs from seq[699] down to seq[680] and complements each base, with anything
    // other than A, C or G becoming A. This gives the 20-base reverse complement of positions
    // 681..700.
    for (auto it = seq.rbegin() + static_cast<long>(seq.size() - 700);
         it != seq.rbegin() + static_cast<long>(seq.size() - 680); ++it)
        rev.push_back(*it == 'A' ? 'T' : *it == 'C' ? 'G' : *it == 'G' ? 'C' : 'A');
    // A four-base reverse primer does not anneal, so the run exits with 1 and prints a single
    // message.
    auto r = runCli({"pcr", "--forward", fwd, "--reverse", "ACGT", cx("insert.gb")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "No product: the reverse primer does not anneal\n");
    // The bad letter Z sits at index 13, and the message reports it counting from 1, as position
    // 14.
    r = runCli({"pcr", "--forward", "ACGTACGTACGTAZGTACGT", "--reverse", rev, cx("insert.gb")});
    EXPECT_EQ(r.err, "Invalid primer letter Z at 14\n");
    // The forward primer with a 4-base tail, the reverse one at 681..700.
    r = runCli({"pcr", "--forward", fwd, "--reverse", rev, "--out", tmp.file("p.gb"), cx("insert.gb")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The product is the 4-base tail plus seq[40..699], which is 4 + 660 = 664 bases.
    const std::string product = fwd.substr(0, 4) + seq.substr(40, 660);
    char tm[32];
    // Tm = 81.5 + 16.6·log10(0.05) + 0.41·(percent GC of the product) − 600/length, with length
    // 664, printed to one decimal place. For example, 332 G or C bases give 0.41·50 = 20.5 for the
    // GC term.
    std::snprintf(tm, sizeof tm, "%.1f",
                  81.5 + 16.6 * std::log10(0.05) +
                      0.41 * 100.0 *
                          static_cast<double>(std::count_if(product.begin(), product.end(),
                                                            [](char c) { return c == 'G' || c == 'C'; })) /
                          664.0 -
                      600.0 / 664.0);
    // The line holds the product number, the start 41 and end 700 on the template, the length 664,
    // Tm and the product sequence.
    EXPECT_EQ(r.out, "1\t41\t700\t664\t" + std::string(tm) + "\t" + product + "\n");
    basepad::SequenceRecord written;
    ASSERT_EQ(basepad::readSequenceRecord(tmp.file("p.gb"), basepad::SeqKind::Dna, 0, written),
              basepad::ReadStatus::Ok);
    EXPECT_EQ(written.sequence.size(), 664u);
    // Each written feature is collected as its type followed by its location.
    std::vector<std::string> kept;
    for (const auto &f : written.features)
        kept.push_back(f.type + " " + f.location);
    // gene1 (51..650) and tag (301..320) lie in 41..700: moved by the 4-base tail less 40.
    EXPECT_EQ(kept, (std::vector<std::string>{"CDS complement(15..614)", "misc_feature 265..284", "primer_bind 1..24",
                                              "primer_bind complement(645..664)"}));
    // The written record names its template and the copied range in a COMMENT line.
    EXPECT_NE(fileBytes(tmp.file("p.gb")).find("COMMENT     PCR product of INS 41..700"), std::string::npos);
}

// Cutting the vector with EcoRI and BamHI and the insert with EcoRI and BglII gives one circular
// forward product of 3076 bases. The last field reports which junction keeps a site and which
// loses it.
TEST(CliClone, ProductLinesAndRefusals) {
    auto r = runCli({"clone", "--vector", cx("vector.gb"), "--vector-enzymes", "EcoRI,BamHI", "--insert",
                     cx("insert_bglii.gb"), "--insert-enzymes", "ecori,BglII"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto tab = r.out.find('\t');
    EXPECT_EQ(r.out.substr(0, tab), "1");
    EXPECT_NE(r.out.find("\t3076\tcircular\tforward\t"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\tEcoRI regenerated,BamHI/BglII lost\n"), std::string::npos) << r.out;
    // EcoRI and PstI leave ends that do not match, so the run exits with 1 and the message names
    // both ends.
    r = runCli({"clone", "--vector", cx("vector.gb"), "--vector-enzymes", "EcoRI", "--insert", cx("insert_psti.gb"),
                "--insert-enzymes", "EcoRI,PstI"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Incompatible ends: EcoRI (AATT, 5') and PstI (TGCA, 3')\n");
    // An unknown enzyme name is a usage error, so it gives status 2 rather than 1.
    r = runCli({"clone", "--vector", cx("vector.gb"), "--vector-enzymes", "Nope", "--insert", cx("insert.gb"),
                "--insert-enzymes", "EcoRI"});
    EXPECT_EQ(r.status, 2);
}

TEST(CliAssemble, GoldenGateAndOverlap) {
    // The parts are given out of order, and the order field lists the files by their position on
    // the command line.
    auto r = runCli({"assemble", "--method", "golden-gate", "--enzyme", "BsaI", cx("gg_backbone.fa"),
                     cx("gg_part2_rev.fa"), cx("gg_part1.fa")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1\t1312\tcircular\t1,3,2r\t"), std::string::npos) << r.out;
    // A part that holds an internal BsaI site is refused with status 1, and the message gives the
    // site's position.
    r = runCli({"assemble", "--method", "golden-gate", "--enzyme", "BsaI", cx("gg_backbone.fa"),
                cx("gg_part2_internal.fa"), cx("gg_part1.fa")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Part 2 has an internal BsaI site at 342\n");
    // The overlap method with a minimum overlap of 25 joins the three pieces into one linear
    // product of 1500 bases.
    r = runCli({"assemble", "--method", "overlap", "--min-overlap", "25", cx("ovl1.fa"), cx("ovl2.fa"), cx("ovl3.fa")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1\t1500\tlinear\t1,2r,3\t"), std::string::npos) << r.out;
    // An unknown assembly method gives status 2.
    EXPECT_EQ(runCli({"assemble", "--method", "gibson", cx("ovl1.fa")}).status, 2);
}

TEST(CliGel, LanesOfDigestsAndProductSets) {
    TempFolder tmp;
    // The ends do not match, so there is no product: the run exits with 1 and creates no output
    // file.
    auto r = runCli({"clone", "--vector", cx("vector.gb"), "--vector-enzymes", "EcoRI", "--insert", cx("insert.gb"),
                     "--insert-enzymes", "EcoRI,BamHI", "--out", tmp.file("none.gb")});
    EXPECT_EQ(r.status, 1); // BamHI on EcoRI: no product, nothing written
    EXPECT_FALSE(std::filesystem::exists(tmp.file("none.gb")));
    r = runCli({"gel", "--enzymes", "EcoRI,BamHI", "--out", tmp.file("gel.svg"), cx("vector.gb"), cx("insert.gb")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each lane is printed as the file name and then the fragment lengths, largest first. The
    // vector's 2370 + 30 and the insert's 706 + 25 + 21 come from the two enzymes.
    EXPECT_EQ(r.out, "vector.gb\t2370,30\ninsert.gb\t706,25,21\n");
    const std::string svg = fileBytes(tmp.file("gel.svg"));
    // The gel figure labels each lane with its file name and draws the ladder, including a "10 kb"
    // mark.
    EXPECT_NE(svg.find(">vector.gb<"), std::string::npos);
    EXPECT_NE(svg.find(">10 kb<"), std::string::npos);
    // An unknown ladder name gives status 2.
    EXPECT_EQ(runCli({"gel", "--ladder", "50bp", cx("vector.gb")}).status, 2);
}
