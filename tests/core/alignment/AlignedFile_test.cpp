#include "core/alignment/AlignedFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ErrorRecorder.h"
#include "core/align/Aligner.h"
#include "core/align/Engine.h"
#include "core/align/WorkFolder.h"

using namespace basepad;

TEST(AlignedFile, Bytes) {
    EXPECT_EQ(alignedFileText({{"a", "b"}, {"AC-G", "ACTG"}}), "\r\n> a\r\nAC-G\r\n> b\r\nACTG");
    EXPECT_EQ(alignedFileText({}), ""); // a window without sequences saves zero bytes
    EXPECT_EQ(alignedFileText({{"x"}, {"AC  "}}), "\r\n> x\r\nAC  ");
}

TEST(AlignedFile, SequenceTextOfImportedFiles) {
    struct Case {
        const char *content, *text;
    };
    const std::vector<Case> cases = {
        {"LOCUS x\nFEATURES 1..12 gene\nORIGIN\n    1 acgt nnuu\n//\n", "ACGTNN"}, // ORIGIN wins over ".."
        {"ORIGINAMKV", "MKV"}, // the character right after "ORIGIN" is skipped too
        {"header^^mkvl", "MKVL"},
        {"Protein sequence..\r\nMKVL WEH\r\n", "MKVLWEH"},
        {">seq1 title\nmkvl\n", "SEQTITLEMKVL"}, // FASTA: the title's letters join in
        {"BJOU xyz 123 *", "XYZ"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sequenceTextFrom(c.content), c.text) << c.content;
    std::string text = "left";
    EXPECT_FALSE(readSequenceText("/nonexistent/dir/file.pro", text));
    EXPECT_EQ(text, "");
}

TEST(AlignedFile, SavedFileReadsBackThroughTheLoader) {
    align::WorkFolder folder;
    const std::string path = folder.filePath("saved");
    // Filling blanks are dropped by the loader and added again up to the longest row.
    ASSERT_TRUE(writeAlignedFile(path, {{"first", "second"}, {"MK-VL", "MKW  "}}));
    basepad::testing::ErrorRecorder messages;
    align::Engine engine(messages);
    engine.init();
    ASSERT_EQ(engine.loadSequenceFile(path, false).count, 2);
    const AlignedRows rows = rowsInIndexOrder(engine);
    EXPECT_EQ(rows.names, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(rows.texts, (std::vector<std::string>{"MK-VL", "MKW  "}));

    // After a run the rows come in output order, gaps as "-".
    engine.options.stripAllGaps = true;
    ASSERT_EQ(align::runAlignment(engine, "_tmp"), align::RunStatus::aligned);
    const AlignedRows aligned = rowsInOutputOrder(engine);
    ASSERT_EQ(aligned.texts.size(), 2u);
    EXPECT_EQ(aligned.texts[0].size(), aligned.texts[1].size());
    EXPECT_TRUE(messages.errors.empty());

    // A file that cannot be written leaves nothing behind and says so.
    EXPECT_FALSE(writeAlignedFile(folder.path() + "/missing/dir/x", rows));
}

TEST(AlignedFile, EveryNameReadsBack) {
    // A line break making a sequence of its own, ";" making the file PIR, names that differ only after
    // a blank: each file reads back with its sequences, apart.
    struct Case {
        std::vector<std::string> names, readBack;
    };
    const std::vector<Case> cases = {
        {{"a\tx", "a\ty"}, {"a_x", "a_y"}},
        {{"a\tx", "a_x", "a x"}, {"a_x", "a_x_2", "a_x_3"}},
        {{"first name", "b"}, {"first", "b"}}, // alone, a name still reads back as its first word
        {{"x\r\n>evil", "b"}, {"x__>evil", "b"}},
        {{"a;b.fa", "c(1).fa"}, {"a_b.fa", "c_1_.fa"}},
        {{std::string(29, 'n') + "\t", std::string(29, 'n') + " "}, {std::string(29, 'n') + "_", std::string(28, 'n') + "_2"}},
    };
    align::WorkFolder folder;
    const std::string path = folder.filePath("saved");
    for (const auto &c : cases) {
        AlignedRows rows{c.names, std::vector<std::string>(c.names.size(), "MKV")};
        ASSERT_TRUE(writeAlignedFile(path, rows));
        basepad::testing::ErrorRecorder messages;
        align::Engine engine(messages);
        engine.init();
        EXPECT_EQ(engine.loadSequenceFile(path, false).count, static_cast<int>(c.names.size())) << c.names[0];
        EXPECT_EQ(rowsInIndexOrder(engine).names, c.readBack);
        EXPECT_TRUE(messages.errors.empty()) << messages.errors.front();
    }
}
