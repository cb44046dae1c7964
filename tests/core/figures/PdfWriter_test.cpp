#include "FigureImages.h"

#include "core/figures/FigureFile.h"
#include "core/figures/FigureFonts.h"
#include "core/figures/PdfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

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

TEST_F(PdfWriterTest, CrossReferenceAndPageSizeHoldForEveryFontChoice)
{
    for (const auto font : {PdfLabelFont::Embedded, PdfLabelFont::Standard}) {
        const std::string pdf = toPdf(labelled(), font);
        expectConsistentCrossReference(pdf);
        // 200 x 100 pixels at 96 per inch is 150 x 75 points.
        EXPECT_NE(pdf.find("/MediaBox [0 0 150 75]"), std::string::npos);
    }
    expectConsistentCrossReference(toPdf(Figure{}));
}

TEST_F(PdfWriterTest, DrawsShapesWhereTheFigurePutsThem)
{
    if (!haveTool("pdftoppm"))
        GTEST_SKIP() << "pdftoppm is not installed";
    Figure figure;
    figure.width = 200;
    figure.height = 200;
    figure.shapes.push_back(Rect{10, 10, 60, 40, Colour{255, 0, 0, 255}, std::nullopt});
    figure.shapes.push_back(Rect{100, 10, 60, 40, Colour{0, 0, 255, 128}, std::nullopt});
    figure.shapes.push_back(Circle{{150, 150}, 30, Colour{0, 160, 0, 255}, std::nullopt});
    figure.shapes.push_back(Line{{10, 100}, {190, 100}, Stroke{kBlack, 4}});
    figure.shapes.push_back(Path{{{10, 120}, {60, 120}, {35, 160}}, true, Colour{255, 200, 0, 255}, std::nullopt});
    // 4 characters of 20 pixels are 48 wide: centred on x = 100, from 76 to 124.
    figure.shapes.push_back(Text{{100, 190}, "WWWW", 20, kBlack, TextAnchor::Middle, false, 0});
    // Turned a quarter anticlockwise, reading upwards from (30, 190) to (30, 142), glyph tops to the left.
    figure.shapes.push_back(Text{{30, 190}, "MMMM", 20, kBlack, TextAnchor::Start, true, -90});

    for (const auto font : {PdfLabelFont::Embedded, PdfLabelFont::Standard}) {
        std::string errors;
        const Image image = render(toPdf(figure, font), &errors);
        ASSERT_EQ(image.width, 200);
        ASSERT_EQ(image.height, 200);
        EXPECT_EQ(errors, "");
        EXPECT_TRUE(near(image.at(2, 2), kWhite));
        EXPECT_TRUE(near(image.at(40, 30), {255, 0, 0, 255}));
        EXPECT_TRUE(near(image.at(130, 30), {127, 127, 255, 255}, 8)) << "half-transparent blue over white";
        EXPECT_TRUE(near(image.at(150, 150), {0, 160, 0, 255}));
        EXPECT_TRUE(near(image.at(150, 116), kWhite)) << "outside the circle's radius";
        EXPECT_TRUE(near(image.at(60, 100), kBlack));
        EXPECT_TRUE(near(image.at(60, 104), kWhite));
        EXPECT_TRUE(near(image.at(35, 130), {255, 200, 0, 255}));
        EXPECT_TRUE(near(image.at(55, 150), kWhite)) << "outside the triangle";

        EXPECT_GT(image.darkIn(76, 172, 124, 191), 60);
        EXPECT_EQ(image.darkIn(40, 165, 72, 200) + image.darkIn(128, 182, 170, 200), 0);
        EXPECT_GT(image.darkIn(12, 142, 31, 191), 60);
        EXPECT_EQ(image.darkIn(32, 140, 60, 200) + image.darkIn(0, 104, 40, 138), 0);
    }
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

TEST_F(PdfWriterTest, HostileFiguresStillGiveCleanPages)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto figureWith = [](double width, double height, std::vector<Shape> shapes) {
        Figure figure;
        figure.width = width;
        figure.height = height;
        figure.shapes = std::move(shapes);
        return figure;
    };
    const Figure figures[] = {
        figureWith(0, 0, {}),
        figureWith(-5, nan, {Rect{0, 0, 10, 10, kBlack, std::nullopt}}),
        figureWith(inf, 1e300, {Line{{0, 0}, {10, 10}, Stroke{}}}),
        figureWith(100, 100,
                   {Line{{nan, 0}, {10, 10}, Stroke{}}, Line{{0, 0}, {inf, 10}, Stroke{}},
                    Line{{-1e300, -1e300}, {1e300, 1e300}, Stroke{kBlack, 3}},
                    Line{{0, 50}, {100, 50}, Stroke{kBlack, 1e200}}, Line{{0, 60}, {100, 60}, Stroke{kBlack, nan}},
                    Path{{}, true, kBlack, Stroke{}}, Path{{{5, 5}}, false, std::nullopt, Stroke{}},
                    Path{{{-1e12, 5}, {50, -1e12}, {1e12, 1e12}}, true, Colour{0, 0, 255, 60}, Stroke{kBlack, 2}},
                    Path{{{0, 0}, {nan, 5}, {5, 5}}, true, kBlack, std::nullopt},
                    Rect{-1e300, -1e300, 2e300, 2e300, Colour{200, 200, 200, 40}, Stroke{}},
                    Rect{10, 10, -5, -5, kBlack, std::nullopt}, Rect{10, 10, 0, 5, kBlack, Stroke{}},
                    Circle{{50, 50}, 1e12, std::nullopt, Stroke{kBlack, 2}}, Circle{{50, 50}, -3, kBlack, Stroke{}},
                    Circle{{1e300, 50}, 10, kBlack, std::nullopt}, Circle{{50, 50}, inf, kBlack, std::nullopt},
                    Text{{50, 50}, "", 12, kBlack, TextAnchor::Start, false, 0},
                    Text{{50, 50}, "size", 0, kBlack, TextAnchor::Start, false, 0},
                    Text{{50, 50}, "huge", 1e300, kBlack, TextAnchor::End, false, 1e300},
                    Text{{50, 50}, "turn", 12, kBlack, TextAnchor::Middle, false, nan},
                    Text{{1e300, 50}, "far", 12, kBlack, TextAnchor::Start, false, 0},
                    Text{{50, 50}, std::string("bad \xff\xc3 utf8 \xe5\x90", 16), 12, kBlack, TextAnchor::Start, true,
                         45}}),
    };
    const bool canRender = haveTool("pdftoppm");
    for (const Figure &figure : figures) {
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
