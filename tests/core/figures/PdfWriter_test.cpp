/*
 * Checks the PDF writer by saving toPdf output into a folder per test and reading it back with
 * poppler's pdfinfo, pdftoppm and pdftotext. The tools run through std::system with standard error
 * sent to a file. Each test skips when its tool or the label font is absent. Rendered pages are
 * held to the shared shape expectations of figure_images at 96 dots per inch. Other tests cover
 * page size, searchable and subsetted text, page breaks, hostile figures and choosing PDF by file
 * extension.
 */
#include "FigureImages.h"

#include "core/figures/CairoWriters.h"
#include "core/figures/FigureFile.h"
#include "core/figures/FigureFonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

using namespace basepad::figures;
using namespace figure_images;

namespace {

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is named after the running test, so tests never share files; TearDown removes
        // it along with everything in it.
        folder_ = std::filesystem::temp_directory_path()
            / ("basepad-pdf-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string save(const std::string &bytes, const std::string &name = "figure.pdf")
    {
        const std::string path = (folder_ / name).string();
        // Writes the bytes unchanged in binary mode; a second save under the same name overwrites
        // the first.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    /// Runs a command on the folder; its standard error must stay empty for a clean PDF.
    int run(const std::string &command, std::string *errors = nullptr)
    {
        const std::string log = (folder_ / "stderr.txt").string();
        // Standard error goes to stderr.txt through the shell. The returned value is the raw
        // std::system status, so callers treat any nonzero value as failure.
        const int status = std::system((command + " 2>'" + log + "'").c_str());
        if (errors)
            *errors = readFile(log);
        return status;
    }

    /// The PDF rendered at 96 dots per inch, so that one pixel of the image is one of the figure.
    Image render(const std::string &pdf, std::string *errors)
    {
        const std::string stem = (folder_ / "page").string();
        // -singlefile makes pdftoppm write stem.ppm with no page number in the name; if it fails,
        // an empty Image is returned.
        if (run("pdftoppm -r 96 -singlefile '" + save(pdf) + "' '" + stem + "'", errors) != 0)
            return {};
        return readPpm(stem + ".ppm");
    }

    /// What pdfinfo says of the PDF.
    std::string info(const std::string &pdf) {
        const std::string out = (folder_ / "info.txt").string();
        // Saved as info.pdf so it never overwrites the file that render uses; returns empty text
        // if pdfinfo fails.
        if (run("pdfinfo '" + save(pdf, "info.pdf") + "' >'" + out + "'") != 0)
            return {};
        return readFile(out);
    }

    std::filesystem::path folder_;
};

Figure labelled()
{
    Figure figure;
    figure.width = 200;
    figure.height = 100;
    figure.shapes.push_back(Circle{{100, 50}, 40, std::nullopt, Stroke{kBlack, 2}});
    // The labels mix characters that need escaping (<, &, backslash, parentheses) with ideographs
    // and Greek on a rotated label and with accented and prime characters, to check that each
    // survives as extractable text.
    figure.shapes.push_back(Text{{100, 50}, "EcoR I <1&2> (x\\y)", 12, kBlack, TextAnchor::Middle, true, 0});
    figure.shapes.push_back(Text{{10, 90}, "启动子 Ωmega", 10, kBlack, TextAnchor::Start, false, -90});
    figure.shapes.push_back(Text{{190, 20}, "café 5′", 10, {0, 0, 0, 100}, TextAnchor::End, false, 0});
    return figure;
}

} // namespace

TEST_F(PdfWriterTest, PageIsTheFigureAt72PointsTo96Pixels)
{
    if (!haveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is not installed";
    struct Case {
        double width, height;
        const char *pageSize;
    };
    // At 72 points per 96 pixels each pixel is 0.75 pt, so 200 × 100 gives 150 × 75. The oversize
    // case is scaled by 0.36, which turns its 40000 width into 14400 pt (200 inches) and its
    // height into 7200.
    const Case cases[] = {
        {200, 100, "150 x 75 pts"},
        {0, -3, "0.75 x 0.75 pts"},         // at least one pixel
        {40000, 20000, "14400 x 7200 pts"}, // past 200 inches, drawn smaller
    };
    for (const Case &c : cases) {
        Figure figure;
        figure.width = c.width;
        figure.height = c.height;
        EXPECT_NE(info(toPdf(figure)).find(c.pageSize), std::string::npos) << c.pageSize;
    }
}

TEST_F(PdfWriterTest, DrawsShapesWhereTheFigurePutsThem)
{
    if (!haveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    std::string errors;
    expectPlacedShapes(render(toPdf(placedShapes()), &errors), 1);
    EXPECT_EQ(errors, "");
    expectStrokedShapes(render(toPdf(strokedShapes()), &errors), 1);
    EXPECT_EQ(errors, "");
}

TEST_F(PdfWriterTest, LabelsStaySearchableText)
{
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    if (basepad::figures::detail::monospaceFontPath(false).empty())
        GTEST_SKIP() << "the label font is not installed";
    const std::string text = (folder_ / "text.txt").string();
    std::string errors;
    // pdftotext must succeed with empty standard error, and each expected label must come back
    // verbatim.
    ASSERT_EQ(run("pdftotext -enc UTF-8 '" + save(toPdf(labelled())) + "' '" + text + "'", &errors), 0);
    EXPECT_EQ(errors, "");
    const std::string found = readFile(text);
    std::vector<std::string> expected{"EcoR I <1&2> (x\\y)", "café 5′"};
    // The ideograph label is expected only when a font for it is found.
    if (!basepad::figures::detail::ideographFontPath().empty())
        expected.push_back("启动子 Ωmega");
    for (const std::string &label : expected)
        EXPECT_NE(found.find(label), std::string::npos) << label << " not in:\n" << found;
}

TEST_F(PdfWriterTest, EmbeddedFontKeepsOnlyWhatTheLabelsDraw)
{
    if (!haveTool("pdftoppm") || basepad::figures::detail::monospaceFontPath(false).empty())
        GTEST_SKIP() << "pdftoppm or the label font is not installed";
    // Accented letters are built from other glyphs: the base letter and the accent must come along.
    Figure figure;
    figure.width = 200;
    figure.height = 120;
    figure.shapes.push_back(Text{{10, 100}, "é", 100, kBlack, TextAnchor::Start, false, 0});
    const std::string pdf = toPdf(figure);
    // Staying under 40000 bytes means only the glyphs used can be embedded: here the é and the
    // pieces it is built from.
    EXPECT_LT(pdf.size(), 40000u) << "the whole font is over 300 kB";
    std::string errors;
    const Image image = render(pdf, &errors);
    EXPECT_EQ(errors, "");
    EXPECT_GT(image.darkIn(10, 45, 70, 100), 300) << "the letter";
    EXPECT_GT(image.darkIn(10, 15, 70, 40), 50) << "the accent";
}

TEST_F(PdfWriterTest, PageBreaksCutTheFigureIntoPages) {
    if (!haveTool("pdfinfo") || !haveTool("pdftotext") || basepad::figures::detail::monospaceFontPath(false).empty())
        GTEST_SKIP() << "poppler's tools or the label font are not installed";
    Figure figure;
    figure.width = 300;
    figure.height = 900;
    for (int block = 0; block < 3; ++block)
        figure.shapes.push_back(Text{
            {20, 300.0 * block + 100}, "block" + std::to_string(block + 1), 20, kBlack, TextAnchor::Start, false, 0});
    // A break past the end, one out of order and a NaN are ignored.
    figure.pageBreaks = {300, 250, 600, std::numeric_limits<double>::quiet_NaN(), 2000};
    // Once the ignored breaks are dropped, 300 and 600 cut the 900-unit height into three pages of
    // 300 × 300 units, each 225 × 225 pt.
    const std::string pdf = save(toPdf(figure));
    const std::string about = info(readFile(pdf));
    const auto pages = about.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << about;
    // stoi skips the spaces after "Pages:".
    EXPECT_EQ(std::stoi(about.substr(pages + 6)), 3) << about;
    EXPECT_NE(about.find("225 x 225 pts"), std::string::npos) << about;
    // Block n sits at y = 300(n − 1) + 100, giving 100, 400 and 700, so its text must appear on
    // page n alone.
    for (int page = 1; page <= 3; ++page) {
        const std::string text = (folder_ / "page.txt").string();
        ASSERT_EQ(run("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' '" +
                      text + "'"),
                  0);
        const std::string found = readFile(text);
        for (int block = 1; block <= 3; ++block)
            EXPECT_EQ(found.find("block" + std::to_string(block)) != std::string::npos, block == page)
                << "page " << page << ":\n"
                << found;
    }
}

TEST_F(PdfWriterTest, HostileFiguresStillGiveCleanPages)
{
    const bool canRender = haveTool("pdftoppm");
    for (const Figure &figure : hostileFigures()) {
        const std::string pdf = toPdf(figure);
        // Each output must begin with the PDF header, even when pdftoppm is missing and nothing
        // can be rendered.
        ASSERT_EQ(pdf.rfind("%PDF-1.", 0), 0u);
        if (canRender) {
            std::string errors;
            EXPECT_GT(render(pdf, &errors).width, 0);
            EXPECT_EQ(errors, "");
        }
    }
}

TEST_F(PdfWriterTest, WriteFigureChoosesPdfByExtension)
{
    // The upper-case .PDF extension must still select the PDF writer.
    const std::string path = (folder_ / "map.PDF").string();
    ASSERT_TRUE(writeFigure(labelled(), path));
    EXPECT_EQ(readFile(path).rfind("%PDF-1.", 0), 0u);
}
