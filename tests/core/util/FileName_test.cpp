#include <gtest/gtest.h>

#include "core/util/Ascii.h"
#include "core/util/FileName.h"

using namespace basepad;

TEST(FileName, CutsAtTheLastSeparatorOfTheSet) {
    struct Case {
        const char *path;
        const char *name;         // with "/" and "\"
        const char *importedName; // with the drive colon too
    } cases[] = {
        {"dir/sub/a.dna", "a.dna", "a.dna"},
        {"C:\\seq\\b.pro", "C:\\seq\\b.pro", "b.pro"},
        {"C:c.pro", "C:c.pro", "c.pro"},
        {"dir/x:y.fa", "x:y.fa", "y.fa"},
        {"plain.txt", "plain.txt", "plain.txt"},
        {"dir/", "", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(fileNameOf(c.path, kPathSeparatorsAndDrive), c.importedName) << c.path;
    }
}

TEST(Ascii, ChangesOnlyAsciiLetters) {
    EXPECT_EQ(asciiUpper("acgt-Nz\xc3\xa9@[`{"), "ACGT-NZ\xc3\xa9@[`{");
    EXPECT_EQ(asciiLower("ACGT-nZ\xc3\x89@[`{"), "acgt-nz\xc3\x89@[`{");
}
