#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "cli/Cli.h"
#include "CliRun.h"
#include "core/align/WorkFolder.h"
#include "core/alignment/AlignmentFormats.h"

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

TEST(CliAlign, StatusLinesComeBeforeTheAlignmentOnOneStream) {
    // As with `2>&1`: every line of the run, the last included, is written before the aligned file.
    std::ostringstream both;
    ASSERT_EQ(basepad::cli::run({"align", fx("globins.fa")}, both, both), 0);
    EXPECT_EQ(both.str(), slurp(fx("globins.err")) + slurp(fx("globins.aln")));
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

    // The accurate mode writes its own tree: every name once, in the same layout.
    EXPECT_EQ(align({"--mode", "accurate", "--out", out, "--tree", tree, fx("globins.fa")}).status, 0);
    const std::string accurateTree = slurp(tree);
    EXPECT_EQ(accurateTree.rfind("(\n", 0), 0u) << accurateTree;
    EXPECT_TRUE(accurateTree.ends_with(");\n")) << accurateTree;
    for (const char *name : {"\nhba:", "\nhbb:", "\nmb:", "\nlgb:"}) {
        EXPECT_NE(accurateTree.find(name), std::string::npos) << name << " in " << accurateTree;
        EXPECT_EQ(accurateTree.find(name), accurateTree.rfind(name)) << name << " in " << accurateTree;
    }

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

    // An unreadable file among the imports: every such file is named and nothing is printed.
    const AlignRun partial = align({"--files", "/nonexistent/w.dna", fx("d1.dna"), "/nonexistent/x.dna"});
    EXPECT_EQ(partial.status, 1);
    EXPECT_EQ(partial.err, "Cannot open the file: /nonexistent/w.dna\nCannot open the file: /nonexistent/x.dna\n");
    EXPECT_EQ(partial.out, "");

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

// The rows of an aligned-sequence file: "> name" and text line pairs after the leading CR LF.
basepad::AlignedRows rowsOfAlignedFile(const std::string &bytes) {
    basepad::AlignedRows rows;
    std::size_t at = 0;
    while ((at = bytes.find("\r\n> ", at)) != std::string::npos) {
        const std::size_t nameEnd = bytes.find("\r\n", at + 4);
        const std::size_t textEnd = bytes.find("\r\n", nameEnd + 2);
        rows.names.push_back(bytes.substr(at + 4, nameEnd - at - 4));
        rows.texts.push_back(bytes.substr(nameEnd + 2, textEnd == std::string::npos ? std::string::npos
                                                                                      : textEnd - nameEnd - 2));
        at = nameEnd;
    }
    return rows;
}

} // namespace

TEST(CliAlign, AccurateMode) {
    const AlignRun standard = align({"--mode", "standard", fx("globins.fa")});
    EXPECT_EQ(standard.status, 0);
    EXPECT_EQ(standard.out, slurp(fx("globins.aln")));

    // The accurate mode writes the same records, residues in order, in the same format, with its own
    // status lines.
    auto residuesByName = [](const basepad::AlignedRows &rows) {
        std::map<std::string, std::string> out;
        for (std::size_t k = 0; k < rows.names.size(); ++k) {
            std::string text = rows.texts[k];
            std::erase_if(text, [](char c) { return c == '-' || c == ' '; });
            out[rows.names[k]] = text;
        }
        return out;
    };
    const AlignRun accurate = align({"--mode", "accurate", fx("globins.fa")});
    EXPECT_EQ(accurate.status, 0);
    EXPECT_EQ(residuesByName(rowsOfAlignedFile(accurate.out)), residuesByName(rowsOfAlignedFile(standard.out)));
    EXPECT_NE(accurate.err.find("Accurate: guide tree\n"), std::string::npos);
    EXPECT_EQ(accurate.err.find("Start of Pairwise alignments"), std::string::npos);

    EXPECT_EQ(align({"--mode", "careful", fx("globins.fa")}).status, 2);
}

TEST(CliAlign, FormatsWriteTheSameRows) {
    const basepad::AlignedRows golden = rowsOfAlignedFile(slurp(fx("globins.aln")));
    ASSERT_EQ(golden.names.size(), 4u);
    for (const basepad::AlignmentFormat f : basepad::kAlignmentFormats) {
        const std::string name(basepad::alignmentFormatName(f));
        const AlignRun r = align({"--format", name, fx("globins.fa")});
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.out, basepad::alignmentText(golden, f)) << name;
        EXPECT_EQ(r.err, slurp(fx("globins.err"))) << name; // the status lines do not change
    }
    EXPECT_EQ(align({"--format", "aligned", fx("globins.fa")}).out, slurp(fx("globins.aln")));
    EXPECT_EQ(align({"--format", "clustal", fx("globins.fa")}).out.rfind("CLUSTAL\n\n", 0), 0u);

    basepad::align::WorkFolder folder;
    const std::string out = folder.filePath("globins.sto");
    EXPECT_EQ(align({"--format", "stockholm", "--out", out, fx("globins.fa")}).status, 0);
    EXPECT_EQ(slurp(out), basepad::alignmentText(golden, basepad::AlignmentFormat::stockholm));

    for (const char *bad : {"Clustal", "nexus", ""}) {
        const AlignRun r = align({"--format", bad, fx("globins.fa")});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

TEST(CliAlign, FigureFile) {
    basepad::align::WorkFolder folder;
    const std::string svg = folder.filePath("globins.svg");
    const AlignRun r = align({"--figure", svg, fx("globins.fa")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, slurp(fx("globins.aln"))); // the figure comes on top of the usual output
    const std::string drawn = slurp(svg);
    EXPECT_EQ(drawn.rfind("<?xml", 0), 0u);
    for (const auto &name : rowsOfAlignedFile(r.out).names)
        EXPECT_NE(drawn.find(">" + name + "</text>"), std::string::npos) << name;
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
        const std::string png = folder.filePath("globins.png");
        EXPECT_EQ(std::system(("rsvg-convert -o '" + png + "' '" + svg + "' 2>/dev/null").c_str()), 0);
    }

    // A PDF is written when the PDF writer is there; without it the file cannot be written.
    const std::string pdf = folder.filePath("globins.pdf");
    const AlignRun asPdf = align({"--figure", pdf, fx("globins.fa")});
    if (asPdf.status == 0) {
        EXPECT_EQ(slurp(pdf).rfind("%PDF", 0), 0u);
    } else {
        EXPECT_EQ(asPdf.status, 1);
        EXPECT_NE(asPdf.err.find("Cannot write the file: " + pdf + "\n"), std::string::npos);
    }

    const AlignRun unwritable = align({"--figure", "/nonexistent/dir/f.svg", fx("globins.fa")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("Cannot write the file: /nonexistent/dir/f.svg\n"), std::string::npos);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_EQ(align({"--figure", folder.filePath("f.txt"), fx("globins.fa")}).status, 2);
}

TEST(CliAlign, Modes) {
    // standard is the default, to the byte.
    const AlignRun standard = align({"--mode", "standard", fx("globins.fa")});
    EXPECT_EQ(standard.status, 0);
    EXPECT_EQ(standard.out, slurp(fx("globins.aln")));
    EXPECT_EQ(standard.err, slurp(fx("globins.err")));

    // fast: its own status lines, and every input row comes back whole and in order.
    const AlignRun fast = align({"--mode", "fast", fx("globins.fa")});
    EXPECT_EQ(fast.status, 0);
    EXPECT_NE(fast.err.find("Start of k-tuple distances (word length 2)\n"), std::string::npos);
    EXPECT_EQ(fast.err.find("Start of Pairwise alignments"), std::string::npos);
    EXPECT_NE(fast.err.find("\nAlignment Score "), std::string::npos);
    // Each "> name" line is followed by its row; without gaps a row is the input sequence.
    auto bareRows = [](const std::string &aln) {
        std::map<std::string, std::string> rows;
        std::size_t rowLength = std::string::npos;
        std::istringstream in(aln);
        std::string name;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("> ", 0) == 0) {
                name = line.substr(2);
            } else if (!line.empty()) {
                EXPECT_EQ(rowLength == std::string::npos ? line.size() : rowLength, line.size()) << name;
                rowLength = line.size();
                std::erase(line, '-');
                rows[name] = line;
            }
        }
        return rows;
    };
    const auto fastRows = bareRows(fast.out);
    EXPECT_EQ(fastRows.size(), 4u);
    EXPECT_EQ(fastRows, bareRows(standard.out));

    struct Bad {
        std::string mode, message;
    } bad[] = {
        {"quick", "basepad-cli: unknown mode 'quick' (standard, fast or accurate)\n"},
        {"", "basepad-cli: unknown mode '' (standard, fast or accurate)\n"},
    };
    for (const auto &b : bad) {
        const AlignRun r = align({"--mode", b.mode, fx("globins.fa")});
        EXPECT_EQ(r.status, 2) << b.mode;
        EXPECT_EQ(r.out, "") << b.mode;
        EXPECT_EQ(r.err.rfind(b.message, 0), 0u) << b.mode << ": " << r.err;
    }
}

TEST(CliAlign, SameOutputForEveryThreadCount) {
    // Every mode, with one thread, two, more threads than pairs, and the default (every core).
    for (const char *mode : {"standard", "fast", "accurate"}) {
        const AlignRun reference = align({"--mode", mode, "--threads", "1", fx("globins.fa")});
        ASSERT_EQ(reference.status, 0) << mode;
        for (const char *threads : {"2", "3", "64"}) {
            const AlignRun r = align({"--mode", mode, "--threads", threads, fx("globins.fa")});
            EXPECT_EQ(r.status, 0) << mode << " " << threads;
            EXPECT_EQ(r.out, reference.out) << mode << " " << threads;
            EXPECT_EQ(r.err, reference.err) << mode << " " << threads;
        }
        const AlignRun machine = align({"--mode", mode, fx("globins.fa")});
        EXPECT_EQ(machine.out, reference.out) << mode;
        EXPECT_EQ(machine.err, reference.err) << mode;
    }
    for (const char *bad : {"0", "-1", "two", "2x", "", "100000"})
        EXPECT_EQ(align({"--threads", bad, fx("globins.fa")}).status, 2) << bad;
}
