#include "FigureImages.h"

#include "core/figures/FigureFile.h"
#include "core/figures/FigureFonts.h"
#include "core/figures/PdfWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace basepad::figures;
using namespace figure_images;

namespace {

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
            / ("basepad-pdf-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string save(const std::string &bytes, const std::string &name = "figure.pdf")
    {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    /// Runs a command on the folder; its standard error must stay empty for a clean PDF.
    int run(const std::string &command, std::string *errors = nullptr)
    {
        const std::string log = (folder_ / "stderr.txt").string();
        const int status = std::system((command + " 2>'" + log + "'").c_str());
        if (errors)
            *errors = readFile(log);
        return status;
    }

    /// The PDF rendered at 96 dots per inch, so that one pixel of the image is one of the figure.
    Image render(const std::string &pdf, std::string *errors)
    {
        const std::string stem = (folder_ / "page").string();
        if (run("pdftoppm -r 96 -singlefile '" + save(pdf) + "' '" + stem + "'", errors) != 0)
            return {};
        return readPpm(stem + ".ppm");
    }

    std::filesystem::path folder_;
};

/// Every xref entry must point at its own "N 0 obj", and startxref at the table.
void expectConsistentCrossReference(const std::string &pdf)
{
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    const auto startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t table = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
    std::size_t first = 0;
    std::size_t count = 0;
    ASSERT_EQ(std::sscanf(pdf.c_str() + table + 5, "%zu %zu", &first, &count), 2);
    const std::size_t entries = pdf.find('\n', table + 5) + 1;
    EXPECT_EQ(pdf.compare(entries, 20, "0000000000 65535 f \n"), 0);
    for (std::size_t object = 1; object < count; ++object) {
        const std::string entry = pdf.substr(entries + 20 * object, 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << "entry " << object;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 7, std::to_string(object) + " 0 obj\n"), 0)
            << "object " << object;
    }
    EXPECT_NE(pdf.find("/Size " + std::to_string(count)), std::string::npos);
}

Figure labelled()
{
    Figure figure;
    figure.width = 200;
    figure.height = 100;
    figure.shapes.push_back(Circle{{100, 50}, 40, std::nullopt, Stroke{kBlack, 2}});
    figure.shapes.push_back(Text{{100, 50}, "EcoR I <1&2> (x\\y)", 12, kBlack, TextAnchor::Middle, true, 0});
    figure.shapes.push_back(Text{{10, 90}, "启动子 Ωmega", 10, kBlack, TextAnchor::Start, false, -90});
    figure.shapes.push_back(Text{{190, 20}, "café 5′", 10, {0, 0, 0, 100}, TextAnchor::End, false, 0});
    return figure;
}

} // namespace

TEST_F(PdfWriterTest, CrossReferenceHoldsForEveryFontChoice)
{
    for (const auto font : {PdfLabelFont::Embedded, PdfLabelFont::Standard})
        expectConsistentCrossReference(toPdf(labelled(), font));
    expectConsistentCrossReference(toPdf(Figure{}));
}

TEST_F(PdfWriterTest, PageIsTheFigureAt72PointsTo96Pixels)
{
    struct Case {
        double width, height;
        const char *mediaBox;
    };
    const Case cases[] = {
        {200, 100, "/MediaBox [0 0 150 75]"},
        {0, -3, "/MediaBox [0 0 0.75 0.75]"},           // at least one pixel
        {40000, 20000, "/MediaBox [0 0 14400 7200]"}, // past 200 inches, drawn smaller
    };
    for (const Case &c : cases) {
        Figure figure;
        figure.width = c.width;
        figure.height = c.height;
        EXPECT_NE(toPdf(figure).find(c.mediaBox), std::string::npos) << c.mediaBox;
    }
}

TEST_F(PdfWriterTest, DrawsShapesWhereTheFigurePutsThem)
{
    if (!haveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    for (const auto font : {PdfLabelFont::Embedded, PdfLabelFont::Standard}) {
        std::string errors;
        expectPlacedShapes(render(toPdf(placedShapes(), font), &errors), 1);
        EXPECT_EQ(errors, "");
    }
    std::string errors;
    expectStrokedShapes(render(toPdf(strokedShapes()), &errors), 1);
    EXPECT_EQ(errors, "");
}

TEST_F(PdfWriterTest, LabelsStaySearchableText)
{
    if (!haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    const bool embedded = !basepad::figures::detail::monospaceFontPath(false).empty();
    struct Case {
        PdfLabelFont font;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {PdfLabelFont::Standard, {"EcoR I <1&2> (x\\y)", "café 5?", "??? ?mega"}},
        {PdfLabelFont::Embedded,
         embedded ? std::vector<std::string>{"EcoR I <1&2> (x\\y)", "café 5′", "启动子 Ωmega"}
                  : std::vector<std::string>{"EcoR I <1&2> (x\\y)", "café 5?"}},
    };
    for (const Case &c : cases) {
        const std::string text = (folder_ / "text.txt").string();
        std::string errors;
        ASSERT_EQ(run("pdftotext -enc UTF-8 '" + save(toPdf(labelled(), c.font)) + "' '" + text + "'", &errors), 0);
        EXPECT_EQ(errors, "");
        const std::string found = readFile(text);
        for (const std::string &label : c.expected)
            EXPECT_NE(found.find(label), std::string::npos) << label << " not in:\n" << found;
    }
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
    EXPECT_LT(pdf.size(), 40000u) << "the whole font is over 300 kB";
    std::string errors;
    const Image image = render(pdf, &errors);
    EXPECT_EQ(errors, "");
    EXPECT_GT(image.darkIn(10, 45, 70, 100), 300) << "the letter";
    EXPECT_GT(image.darkIn(10, 15, 70, 40), 50) << "the accent";
}

TEST_F(PdfWriterTest, HostileFiguresStillGiveCleanPages)
{
    const bool canRender = haveTool("pdftoppm");
    for (const Figure &figure : hostileFigures()) {
        const std::string pdf = toPdf(figure);
        expectConsistentCrossReference(pdf);
        EXPECT_EQ(pdf.find("nan"), std::string::npos);
        EXPECT_EQ(pdf.find("inf"), std::string::npos);
        if (canRender) {
            std::string errors;
            EXPECT_GT(render(pdf, &errors).width, 0);
            EXPECT_EQ(errors, "");
        }
    }
}

TEST_F(PdfWriterTest, WriteFigureChoosesPdfByExtension)
{
    const std::string path = (folder_ / "map.PDF").string();
    ASSERT_TRUE(writeFigure(labelled(), path));
    expectConsistentCrossReference(readFile(path));
}
