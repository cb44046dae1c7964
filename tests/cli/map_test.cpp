/*
 * Tests the map command by running the command line in-process and reading back the drawing it
 * writes. Labels pulled out of the SVG's text elements are compared with labels built from the
 * sites command's tab-separated output, so the map and the site list have to agree. Further tests
 * cover a range drawn as a line, rendering with external tools when they are installed, usage and
 * file errors, and PDF or PNG output chosen by the file extension. The CliMap fixture gives each
 * test a folder that is removed afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "CliRun.h"

using namespace clitest;

namespace {

std::string records(const std::string &name) { return std::string(BASEPAD_FIXTURES) + "/records/" + name; }

// Entities are replaced one kind at a time, with "&amp;" last, so "&amp;lt;" comes out as "&lt;"
// and not "<". Each search resumes just past the replacement text.
std::string unescaped(std::string s) {
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
    return s;
}

/// The contents of the SVG's text elements.
std::multiset<std::string> svgTexts(const std::string &svg) {
    // A multiset keeps repeated labels, so count() can check that each label is drawn exactly
    // once.
    std::multiset<std::string> out;
    // Each element's text runs from the first '>' after "<text" to the next "</text>". The scan
    // stops at the first element that lacks either one.
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        const std::size_t open = svg.find('>', at);
        const std::size_t close = svg.find("</text>", open);
        if (open == std::string::npos || close == std::string::npos)
            break;
        out.insert(unescaped(svg.substr(open + 1, close - open - 1)));
    }
    return out;
}

// Splits the text into lines, and each line into its tab-separated fields.
std::vector<std::vector<std::string>> tabLines(const std::string &text) {
    std::vector<std::vector<std::string>> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream fs(line);
        std::string field;
        while (std::getline(fs, field, '\t'))
            fields.push_back(field);
        // getline drops an empty last field, so it is added back: "a\tb\t" gives three fields, the
        // last one "".
        if (!line.empty() && line.back() == '\t')
            fields.push_back("");
        lines.push_back(fields);
    }
    return lines;
}

/// The "NAME (CUT)" labels that `sites` implies for the options (unique: enzymes with one cut).
/// An enzyme whose cut is unknown is marked at its sites.
std::set<std::string> siteLabels(const std::vector<std::string> &sitesArgs, bool uniqueOnly) {
    // A sites run that fails is reported here, and its output is still parsed.
    const CliResult r = runCli(sitesArgs);
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::set<std::string>> cuts;
    // Only lines with exactly four fields count. The fourth field is the cut, and an empty one
    // falls back to the second field, the site.
    for (const auto &f : tabLines(r.out))
        if (f.size() == 4)
            cuts[f[0]].insert(f[3].empty() ? f[1] : f[3]);
    std::set<std::string> labels;
    // The set merges repeated positions. With uniqueOnly, an enzyme found at 12 and at 40 has two
    // positions and gets no label.
    for (const auto &[name, positions] : cuts)
        if (!uniqueOnly || positions.size() == 1)
            for (const auto &p : positions)
                labels.insert(name + " (" + p + ")");
    return labels;
}

class CliMap : public ::testing::Test {
protected:
    // The folder name carries the process id, so test runs in different processes do not share a
    // folder.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("basepad-map-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const std::string &name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

} // namespace

TEST_F(CliMap, EveryLabelIsATextElementOfTheSvg) {
    // options go to map, and sitesOptions go to sites with the same topology. uniqueOnly is true
    // only in the cases without --enzymes. circle says whether a <circle> is expected.
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> sitesOptions;
        bool uniqueOnly;
        bool circle;
    } cases[] = {
        {{}, {}, true, true}, // the LOCUS line says circular
        {{"--linear"}, {"--linear"}, true, false},
        {{"--enzymes", "all", "--features", "--orfs", "5"}, {}, false, true},
        {{"--enzymes", "EcoR I,Sma I,BamH I", "--features", "--linear"},
         {"--enzymes", "EcoR I,Sma I,BamH I", "--linear"},
         false,
         false},
    };
    for (const auto &c : cases) {
        const std::string out = path("map.svg");
        std::vector<std::string> args = {"map", "--out", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(records("plasmids.gb"));
        const CliResult r = runCli(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        const std::string svg = fileBytes(out);
        const auto texts = svgTexts(svg);
        std::vector<std::string> sitesArgs = {"sites"};
        sitesArgs.insert(sitesArgs.end(), c.sitesOptions.begin(), c.sitesOptions.end());
        sitesArgs.push_back(records("plasmids.gb"));
        const auto labels = siteLabels(sitesArgs, c.uniqueOnly);
        EXPECT_FALSE(labels.empty());
        // Any text that contains " (" and ends with ")" counts as a drawn site. Matching the count
        // to the number of labels means the map draws no extra site labels.
        std::size_t drawnSites = 0;
        for (const auto &t : texts)
            drawnSites += t.find(" (") != std::string::npos && t.back() == ')';
        EXPECT_EQ(drawnSites, labels.size()) << args[3];
        for (const auto &label : labels)
            EXPECT_EQ(texts.count(label), 1u) << label;
        // Features are drawn with --features, one label each: /label, /gene, /product or /locus_tag, else
        // the type, never /note text; the gene abcA and its CDS over the same bases share one.
        const bool withFeatures = std::find(c.options.begin(), c.options.end(), "--features") != c.options.end();
        for (const char *label : {"abcA", "ori", "TST_0001", "misc_feature", "primer_bind"})
            EXPECT_EQ(texts.count(label), withFeatures ? 1u : 0u) << label;
        for (const auto &t : texts)
            EXPECT_EQ(t.find("a note"), std::string::npos) << t;
        // A circle is drawn only for a circular map: by default from the record's LOCUS line, and
        // never with --linear.
        EXPECT_EQ(svg.find("<circle") != std::string::npos, c.circle);
        // Arrows (features and ORFs) are the only polygons.
        EXPECT_EQ(svg.find("<polygon") != std::string::npos, c.options.size() > 2);
    }
}

// Every site drawn on the range 60-180 must have its cut inside that range.
TEST_F(CliMap, RangeDrawsItsPartAsALine) {
    const std::string svg = path("part.svg");
    const CliResult r =
        runCli({"map", "--enzymes", "all", "--features", "--range", "60-180", "--out", svg, records("plasmids.gb")});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto texts = svgTexts(fileBytes(svg));
    EXPECT_EQ(fileBytes(svg).find("<circle"), std::string::npos);
    std::size_t sites = 0;
    for (const auto &t : texts) {
        // The cut is read from after the last " (". Texts containing ".." are skipped, since they
        // hold a span rather than a single cut.
        const auto open = t.rfind(" (");
        if (open == std::string::npos || t.back() != ')' || t.find("..") != std::string::npos)
            continue;
        // stoi reads the leading digits and stops at the closing ")".
        const int cut = std::stoi(t.substr(open + 2));
        EXPECT_GE(cut, 60) << t;
        EXPECT_LE(cut, 180) << t;
        ++sites;
    }
    EXPECT_GT(sites, 0u);
    EXPECT_EQ(texts.count("ori"), 0u) << "the origin lies past the range";
    EXPECT_EQ(texts.count("primer_bind"), 1u);
}

// Skipped when rsvg-convert is missing. A PNG of over 1000 bytes is taken as a real rendering of
// each topology.
TEST_F(CliMap, SvgRendersWithRsvgConvert) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed";
    for (const char *topology : {"--circular", "--linear"}) {
        const std::string svg = path("map.svg"), png = path("map.png.out");
        ASSERT_EQ(runCli({"map", topology, "--features", "--orfs", "5", "--out", svg, records("plasmids.gb")}).status,
                  0);
        const std::string command = "rsvg-convert -f png -o '" + png + "' '" + svg + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << topology;
        EXPECT_GT(std::filesystem::file_size(png), 1000u);
    }
}

TEST_F(CliMap, UsageErrorsAndUnwritableFiles) {
    const std::string file = records("plasmids.gb");
    const std::string svg = path("x.svg");
    // Every case must exit with status 2 and print usage, and must not create svg. The same path
    // is checked after each case, so a case that wrote the file would also fail every later case.
    for (const auto &args : std::vector<std::vector<std::string>>{
             {"map", file},
             {"map", "--out", path("x.txt"), file},
             {"map", "--out", svg, "--enzymes", "EcoR I,Nope", file},
             {"map", "--out", svg, "--orfs", "x", file},
             {"map", "--out", svg, "--orfs", "0", file},
             {"map", "--out", svg, "--circular", "--linear", file},
             {"map", "--out", svg, "--features=yes", file},
             {"map", "--out", svg, "--range", "90-10", file},
             {"map", "--out", svg, "--range", "1-", file},
             {"map", "--out", svg},
         }) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(svg));
    }
    // The first 33 characters are exactly the message, newline included.
    EXPECT_EQ(runCli({"map", "--out", svg, "--orfs", "x", file}).err.substr(0, 33),
              "'x' is not a valid integer value\n");

    // A folder that does not exist is a write failure, status 1, rather than a usage error.
    const std::string nowhere = path("missing/folder/x.svg");
    CliResult r = runCli({"map", "--out", nowhere, file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot write the file: " + nowhere + "\n");
    r = runCli({"map", "--out", svg, path("absent.gb")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Cannot open the file: " + path("absent.gb") + "\n");
    // Asking for record 3 of this file fails with status 1 and leaves no output file.
    r = runCli({"map", "--record", "3", "--out", svg, file});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(svg));
}

TEST_F(CliMap, PdfAndPngFollowTheExtension) {
    // The format follows the extension whatever its case, as "map.PNG" shows. Each file is checked
    // by its opening signature bytes.
    for (const char *name : {"map.pdf", "map.PNG"}) {
        const std::string out = path(name);
        const CliResult r = runCli({"map", "--features", "--out", out, records("plasmids.gb")});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string bytes = fileBytes(out);
        if (std::string(name).ends_with(".pdf"))
            EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
        else
            EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
    // The PDF is rasterised only when pdftoppm is installed. Otherwise only the "%PDF-" header is
    // checked.
    if (std::system("command -v pdftoppm >/dev/null 2>&1") == 0) {
        const std::string command = "pdftoppm -png -r 30 '" + path("map.pdf") + "' '" + path("page") + "' 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}
