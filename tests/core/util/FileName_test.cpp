/*
 * Checks the path helpers and the ASCII case changers against fixed examples: fileNameOf keeps
 * what follows the last slash, folderOf what precedes it, and the case changers alter only the
 * ASCII letters.
 */
#include <gtest/gtest.h>

#include "core/util/Ascii.h"
#include "core/util/FileName.h"

using namespace basepad;

// A backslash and a colon are ordinary characters of a file name here: only "/" separates folders.
TEST(FileName, CutsAtTheLastSlash) {
    struct Case {
        const char *path;
        const char *name;
    } cases[] = {
        {"dir/sub/a.dna", "a.dna"},
        {"C:\\seq\\b.pro", "C:\\seq\\b.pro"},
        {"C:c.pro", "C:c.pro"},
        {"dir/x:y.fa", "x:y.fa"},
        {"plain.txt", "plain.txt"},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
}

TEST(FileName, FolderOf) {
    EXPECT_EQ(folderOf("dir/sub/a.dna"), "dir/sub");
    // A file at the root keeps "/" as its folder, and a bare name gets "." rather than an empty
    // folder.
    EXPECT_EQ(folderOf("/a.dna"), "/");
    EXPECT_EQ(folderOf("a.dna"), ".");
}

TEST(Ascii, ChangesOnlyAsciiLetters) {
    // The UTF-8 bytes and the characters just outside the letter ranges (@, [, ` and {) pass
    // through unchanged.
    EXPECT_EQ(asciiUpper("acgt-Nz\xc3\xa9@[`{"), "ACGT-NZ\xc3\xa9@[`{");
    EXPECT_EQ(asciiLower("ACGT-nZ\xc3\x89@[`{"), "acgt-nz\xc3\x89@[`{");
}
