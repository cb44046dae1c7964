/*
 * Checks the alignment and tree figure builders by reading back the shapes they return rather than
 * pixels. Small helpers collect Text shapes, group residue labels by baseline and join them left
 * to right, so a test can compare what a reader would see against the input rows. The alignment
 * tests cover block splitting, ruler rectangles and numbers, consensus colouring and page breaks.
 * The tree tests cover Newick parsing and where leaves land in both styles. The renders helper
 * writes a figure as SVG and, where rsvg-convert is installed, rasterises it to confirm the file
 * can be drawn.
 */
#include "core/figures/AlignmentFigure.h"
#include "core/figures/FigureFile.h"
#include "core/figures/TreeFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace basepad::figures;

namespace {

// Returns pointers into figure.shapes in drawing order, which stay valid only while the figure
// lives and its shapes are unchanged.
std::vector<const Text *> textsOf(const Figure &figure) {
    std::vector<const Text *> texts;
    for (const Shape &shape : figure.shapes)
        if (const auto *t = std::get_if<Text>(&shape))
            texts.push_back(t);
    return texts;
}

bool hasText(const Figure &figure, const std::string &label) {
    const auto texts = textsOf(figure);
    return std::any_of(texts.begin(), texts.end(), [&](const Text *t) { return t->text == label; });
}

// The labels right of x on each baseline, joined left to right: what a reader of the file sees as
// one line of residues.
std::map<double, std::string> linesRightOf(const Figure &figure, double x) {
    // Labels share a line only when their y values are equal doubles; anything left of x is
    // dropped.
    std::map<double, std::vector<const Text *>> byLine;
    for (const Text *t : textsOf(figure))
        if (t->at.x >= x)
            byLine[t->at.y].push_back(t);
    std::map<double, std::string> lines;
    for (auto &[y, texts] : byLine) {
        // Sorting by x makes each string read left to right, whatever order the figure emitted its
        // labels in.
        std::sort(texts.begin(), texts.end(), [](const Text *a, const Text *b) { return a->at.x < b->at.x; });
        for (const Text *t : texts)
            lines[y] += t->text;
    }
    return lines;
}

// Writes the SVG into a temporary folder, rasterises it, and counts the figure as drawn only if
// each step succeeds and the PNG is over 100 bytes; the folder is removed whatever the outcome.
bool renders(const Figure &figure, const std::string &name) {
    const auto folder = std::filesystem::temp_directory_path() / "basepad-alignment-figure-test";
    std::filesystem::create_directories(folder);
    const auto svg = (folder / (name + ".svg")).string();
    const auto png = (folder / (name + ".png")).string();
    // The && chain short-circuits, so a failed SVG write never runs the converter.
    const bool ok = writeFigure(figure, svg) &&
                    std::system(("rsvg-convert -o '" + png + "' '" + svg + "' 2>/dev/null").c_str()) == 0 &&
                    std::filesystem::file_size(png) > 100;
    std::filesystem::remove_all(folder);
    return ok;
}

// The second name holds characters that are special in SVG markup, so rendering these names in
// SvgRenders exercises the writer's escaping.
const std::vector<std::string> kNames = {"hba", "hbb <&>", "mb"};
// Every row is 75 columns; the third is padded with trailing blanks, which are not drawn, so the
// expected rows are trimmed before comparing.
const std::vector<std::string> kRows = {
    std::string("VLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF-DLSHGSAQVKGHGKKVADALTNAVAHV"),
    std::string("VHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESFGDLSTPDAVMGNPKVKAHGKKVLGAFSDG"),
    std::string("GLSDGEWQQVLNVWGKVEADIAGHGQEVLIRLFTGHPETLEKFDKFKHLKTEAEMKASEDLKKHGVTVLT     ")};

} // namespace

TEST(AlignmentFigure, EveryNameAndRowReadsAsTextInBlocks) {
    struct Case {
        int width, blocks;
        bool colourBlocks;
    } cases[] = {{60, 2, false}, {25, 3, true}, {75, 1, false}, {74, 2, true}, {10, 8, false}, {0, 75, false}};
    for (const auto &c : cases) {
        const Figure figure = alignmentFigure(kNames, kRows, {c.width, c.colourBlocks, 16});
        EXPECT_EQ(alignmentBlockCount(75, c.width), c.blocks) << c.width;
        // A ruler is a rectangle filled pure yellow, one per block.
        const auto rulers = std::count_if(figure.shapes.begin(), figure.shapes.end(), [](const Shape &s) {
            const auto *r = std::get_if<Rect>(&s);
            return r && r->fill && r->fill->r == 255 && r->fill->g == 255 && r->fill->b == 0;
        });
        EXPECT_EQ(rulers, c.blocks) << c.width;

        // Each block names every row once; the residue labels on a name's line, block after block,
        // give back the row (filling blanks are not drawn).
        std::map<std::string, std::string> rows;
        std::map<std::string, int> seen;
        const auto texts = textsOf(figure);
        for (const Text *t : texts) {
            if (std::find(kNames.begin(), kNames.end(), t->text) == kNames.end())
                continue;
            ++seen[t->text];
            // Everything right of a name on its baseline is that block's slice of the row;
            // appending the slices in drawing order rebuilds the row, provided the blocks are
            // drawn first to last.
            rows[t->text] += linesRightOf(figure, t->at.x + 1)[t->at.y];
        }
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            EXPECT_EQ(seen[kNames[i]], c.blocks) << kNames[i];
            const std::string row = kRows[i].substr(0, kRows[i].find_last_not_of(' ') + 1);
            EXPECT_EQ(rows[kNames[i]], row) << kNames[i] << " width " << c.width;
        }
    }
}

TEST(AlignmentFigure, WindowColoursRulerAndConsensus) {
    const Figure figure = alignmentFigure({"a", "b", "c"}, {"PSG-", "PSA-", "PCG-"}, {60, false, 16});
    // Runs of one colour are one label each: P red, S blue, G gray, "-" black.
    auto colourOf = [&](const std::string &label, double y) {
        for (const Text *t : textsOf(figure))
            if (t->text == label && t->at.y == y)
                return t->colour;
        // This sentinel matches no label colour, so a missing label fails the checks below.
        return Colour{1, 2, 3, 4};
    };
    // The name labels sit left of x = 11 and drop out; the top line is the consensus.
    const auto lines = linesRightOf(figure, 11);
    ASSERT_EQ(lines.size(), 4u); // consensus and three rows; no ruler number under 10 columns
    const double consensusY = lines.begin()->first;
    EXPECT_EQ(lines.begin()->second, "PSG"); // column 4 has no majority residue
    const Colour red = colourOf("P", consensusY), blue = colourOf("S", consensusY);
    EXPECT_EQ(std::tie(red.r, red.g, red.b), std::make_tuple(255, 0, 0));
    EXPECT_EQ(std::tie(blue.r, blue.g, blue.b), std::make_tuple(0, 0, 255));

    // 25 columns give ruler numbers at 10 and 20 but none at 30.
    const std::string long20(25, 'A');
    const Figure ruled = alignmentFigure({"x"}, {long20}, {60, false, 16});
    EXPECT_TRUE(hasText(ruled, "10"));
    EXPECT_TRUE(hasText(ruled, "20"));
    EXPECT_FALSE(hasText(ruled, "30"));
}

TEST(AlignmentFigure, RulerNumbersStayOnTheRulerAndLongAlignmentsPaginate) {
    // 60 columns a block: "60" ends the first block's ruler, "120" the second's.
    const std::vector<std::string> names(12, "seq");
    // 3000 columns at 60 a block make 50 blocks, hence 50 rulers.
    const std::vector<std::string> rows(12, std::string(3000, 'A'));
    const Figure figure = alignmentFigure(names, rows, {60, false, 16});
    std::vector<const Rect *> rulers;
    for (const Shape &shape : figure.shapes)
        if (const auto *r = std::get_if<Rect>(&shape); r && r->fill && r->fill->b == 0)
            rulers.push_back(r);
    ASSERT_EQ(rulers.size(), 50u);
    int numbers = 0;
    for (const Text *t : textsOf(figure)) {
        if (t->text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++numbers;
        const double width = textWidth(t->text, t->size);
        // End-anchored numbers are right-aligned on at.x; the box must fit inside a ruler, with
        // the baseline strictly between its top and bottom and 1e-6 of slack for rounding.
        const double left = t->anchor == TextAnchor::End ? t->at.x - width : t->at.x;
        const bool onARuler = std::any_of(rulers.begin(), rulers.end(), [&](const Rect *r) {
            return left >= r->x - 1e-6 && left + width <= r->x + r->width + 1e-6 && t->at.y > r->y &&
                   t->at.y < r->y + r->height;
        });
        EXPECT_TRUE(onARuler) << t->text;
    }
    EXPECT_EQ(numbers, 299);
    // The figure is no wider than the ruler plus a margin of 10.
    EXPECT_LE(figure.width, rulers.front()->x + rulers.front()->width + 10 + 1e-6);

    // Pages between blocks, none cutting a line of text, each at most an A4 page's shape.
    ASSERT_GT(figure.pageBreaks.size(), 3u);
    double previous = 0;
    for (const double at : figure.pageBreaks) {
        EXPECT_GT(at, previous);
        // 297/210 is the A4 height-to-width ratio, so a 600-wide figure allows pages up to about
        // 848.6 high.
        EXPECT_LE(at - previous, figure.width * 297 / 210 + 1e-6);
        for (const Text *t : textsOf(figure))
            EXPECT_FALSE(t->at.y > at && t->at.y - t->size < at) << t->text << " cut at " << at;
        previous = at;
    }
    // With default options the 75-column alignment fits one page, so no breaks are emitted.
    EXPECT_TRUE(alignmentFigure(kNames, kRows).pageBreaks.empty());
}

TEST(AlignmentFigure, SvgRenders) {
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed";
    EXPECT_TRUE(renders(alignmentFigure(kNames, kRows), "letters"));
    EXPECT_TRUE(renders(alignmentFigure(kNames, kRows, {30, true, 12}), "blocks"));
    // An empty figure must still yield a file that rasterises.
    EXPECT_TRUE(renders(alignmentFigure({}, {}), "empty"));
}

TEST(TreeFigure, ReadsTheRunsNewickText) {
    // Tokens are split by newlines, so the parser has to skip whitespace between them.
    const char *written = "(\n(\nhba:0.32823,\nhbb:0.27451)\n:0.05142,\nmb:0.36773,\nlgb:0.48942);\n";
    const auto tree = parseNewick(written);
    ASSERT_TRUE(tree);
    EXPECT_EQ(leafNames(*tree), (std::vector<std::string>{"hba", "hbb", "mb", "lgb"}));
    ASSERT_EQ(tree->children.size(), 3u);
    // The root's first child is the inner (hba, hbb) node, whose length comes after its closing
    // parenthesis.
    EXPECT_DOUBLE_EQ(tree->children[0].length, 0.05142);
    EXPECT_DOUBLE_EQ(tree->children[0].children[1].length, 0.27451);

    // Quoted labels keep their spaces, and a doubled quote inside stands for one quote.
    EXPECT_EQ(leafNames(*parseNewick("('a b':1,'it''s',c);")), (std::vector<std::string>{"a b", "it's", "c"}));
    // Rejected inputs: empty text, a bare terminator, an unclosed group, text after ';', a missing
    // ';', a non-numeric length and empty leaves.
    for (const char *bad : {"", ";", "(a,b", "(a,b);x", "(a,b)", "(a:x,b);", "(,);"})
        EXPECT_FALSE(parseNewick(bad)) << bad;
}

TEST(TreeFigure, DrawsEveryLeafLabelInBothStyles) {
    const auto tree = parseNewick("(((a:0.1,b:0.2):0.05,c:0.3):0.1,(d:0.4,e:0.05):0.2,f:0.25);");
    ASSERT_TRUE(tree);
    for (const TreeStyle style : {TreeStyle::phylogram, TreeStyle::cladogram}) {
        const Figure figure = treeFigure(*tree, {style, 18, 200, 14, 0});
        std::vector<const Text *> leaves;
        // Single-character labels are the leaves; the scale bar "0.2" is longer and left out.
        for (const Text *t : textsOf(figure))
            if (t->text.size() == 1)
                leaves.push_back(t);
        ASSERT_EQ(leaves.size(), 6u);
        // One row per leaf, top to bottom in tree order.
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            EXPECT_EQ(leaves[i]->text, std::string(1, static_cast<char>('a' + i)));
            // Row i is centred at 18 * i + 9, and the baseline sits 0.35 of the 14 font size below
            // that; for c (i = 2) this is 36 + 9 + 4.9 = 49.9.
            EXPECT_NEAR(leaves[i]->at.y, 18.0 * static_cast<double>(i) + 9 + 0.35 * 14, 1e-9);
        }
        if (style == TreeStyle::cladogram) {
            // Every leaf ends at the same depth.
            for (const Text *t : leaves) {
                EXPECT_DOUBLE_EQ(t->at.x, leaves[0]->at.x);
            }
        } else {
            // d is the deepest leaf (0.6); e sits at 0.25 of the same scale.
            const double root = 10, unit = (leaves[3]->at.x - 4 - root) / 0.6;
            EXPECT_NEAR(leaves[4]->at.x - 4, root + 0.25 * unit, 1e-9);
            EXPECT_TRUE(hasText(figure, "0.2")); // the scale bar
        }
        // Each leaf label's right edge stays inside the figure width.
        for (const Text *t : leaves)
            EXPECT_LE(t->at.x + textWidth(t->text, 14), figure.width);
    }
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") == 0) {
        EXPECT_TRUE(renders(treeFigure(*tree), "tree"));
    }
}
