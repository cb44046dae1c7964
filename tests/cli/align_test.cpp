#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/Cli.h"
#include "CliRun.h"
#include "core/align/WorkFolder.h"

namespace {

using AlignRun = clitest::CliResult;

AlignRun align(std::vector<std::string> args) {
    args.insert(args.begin(), "align");
    return clitest::runCli(args);
}

std::string fx(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/align-runs/" + name; }

std::string slurp(const std::string &path) { return clitest::fileBytes(path); }

} // namespace

TEST(CliAlign, GoldenOutputsAndStatusLines) {
    struct Case {
        std::vector<std::string> args;
        std::string golden; // .aln (standard output) and .err (standard error) beside the inputs
    } cases[] = {
        {{fx("globins.fa")}, "globins"},
        {{"--files", fx("d1.dna"), fx("d2.dna"), fx("d3.dna")}, "dna"},
    };
    for (const auto &c : cases) {
        const AlignRun r = align(c.args);
        EXPECT_EQ(r.status, 0) << c.golden;
        EXPECT_EQ(r.out, slurp(fx(c.golden + ".aln"))) << c.golden;
        EXPECT_EQ(r.err, slurp(fx(c.golden + ".err"))) << c.golden;
    }
}

TEST(CliAlign, OutAndTreeFiles) {
    basepad::align::WorkFolder folder;
    const std::string out = folder.filePath("result.aln"), tree = folder.filePath("guide.tree");
    const AlignRun r = align({"--out", out, "--tree", tree, fx("globins.fa")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(slurp(out), slurp(fx("globins.aln")));
    EXPECT_EQ(slurp(tree), slurp(fx("globins.tree")));

    // One sequence has no guide tree: the tree file is emptied, not left holding the last tree.
    const std::string single = folder.filePath("single.fa");
    {
        std::ofstream(single) << ">only\nMKVL\n";
    }
    EXPECT_EQ(align({"--out", folder.filePath("single.aln"), "--tree", tree, single}).status, 0);
    EXPECT_EQ(slurp(tree), "");

    // The saved file is itself an input: aligning it again gives the same rows.
    const AlignRun again = align({out});
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, slurp(fx("globins.aln")));
}

TEST(CliAlign, Failures) {
    const AlignRun missing = align({"/nonexistent/in.fa"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err.find("File not loaded: /nonexistent/in.fa\n"), std::string::npos);

    // An unreadable file among the imports contributes an empty sequence; the import goes on, and the
    // run fails.
    const AlignRun partial = align({"--files", fx("d1.dna"), "/nonexistent/x.dna"});
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.err.rfind("Cannot open the file: /nonexistent/x.dna\n", 0), 0u);
    EXPECT_NE(partial.out.find("> x.dna\r\n"), std::string::npos);

    // The same file twice: the loader refuses the duplicate name, with its message first.
    const AlignRun twice = align({"--files", fx("d1.dna"), fx("d1.dna")});
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.out, "");
    EXPECT_NE(twice.err.find("Multiple sequences found with same name, d1.dna"), std::string::npos);
    EXPECT_NE(twice.err.find("File not loaded\n"), std::string::npos);

    // A tree file that cannot be written: the run goes on, then the failure, and nothing on standard output.
    const AlignRun noTree = align({"--tree", "/nonexistent/dir/guide.tree", fx("globins.fa")});
    const std::string cannotWrite = "Cannot write the file: /nonexistent/dir/guide.tree\n";
    EXPECT_EQ(noTree.status, 1);
    EXPECT_EQ(noTree.out, "");
    ASSERT_GE(noTree.err.size(), cannotWrite.size());
    EXPECT_EQ(noTree.err.substr(noTree.err.size() - cannotWrite.size()), cannotWrite);
    EXPECT_NE(noTree.err.find("Alignment Score "), std::string::npos);

    EXPECT_EQ(align({fx("globins.fa"), fx("globins.fa")}).status, 2);
    EXPECT_EQ(align({"--out", "/nonexistent/dir/x.aln", fx("globins.fa")}).status, 1);
}

namespace {

// Name and residues (gaps dropped) of each record of an aligned-sequence file, in name order.
std::map<std::string, std::string> recordResidues(const std::string &text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line, name;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("> "))
            name = line.substr(2);
        else if (!name.empty())
            for (char c : line)
                if (c != '-' && c != ' ')
                    out[name].push_back(c);
    }
    return out;
}

} // namespace

TEST(CliAlign, Modes) {
    const AlignRun standard = align({"--mode", "standard", fx("globins.fa")});
    EXPECT_EQ(standard.status, 0);
    EXPECT_EQ(standard.out, slurp(fx("globins.aln")));

    // The accurate mode writes the same records in the same format, with its own status lines.
    const AlignRun accurate = align({"--mode", "accurate", fx("globins.fa")});
    EXPECT_EQ(accurate.status, 0);
    EXPECT_EQ(accurate.out.rfind("\r\n> ", 0), 0u);
    EXPECT_EQ(recordResidues(accurate.out), recordResidues(standard.out));
    EXPECT_NE(accurate.err.find("Accurate: guide tree\n"), std::string::npos);
    EXPECT_EQ(accurate.err.find("Start of Pairwise alignments"), std::string::npos);

    EXPECT_EQ(align({"--mode", "careful", fx("globins.fa")}).status, 2);
}
