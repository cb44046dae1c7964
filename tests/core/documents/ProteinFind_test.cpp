#include "core/documents/ProteinFind.h"

#include <gtest/gtest.h>

TEST(ProteinFind, FindsFromAStartInEitherCaseForm) {
    struct Case {
        const char *text, *pattern;
        std::size_t start;
        std::optional<std::size_t> hit;
    };
    const Case cases[] = {
        {"MKLKL", "KL", 1, 2},          {"MKLKL", "kl", 3, 4}, // lower-case entry matches upper text
        {"MKLKL", "KL", 5, std::nullopt}, {"MKL", "KL", 1, 2},  // match ending at the last residue
        {"AAA", "AA", 2, 2},             // overlapping matches
        {"MKL", "MKLV", 1, std::nullopt}, // longer than the text
        {"MKL", "", 1, std::nullopt},     // empty pattern finds nothing
        {"MKL", "Kl", 1, 2},              // a mixed-case entry matches by its upper-case form
        {"MkL", "KL", 1, std::nullopt},   // mixed-case text matches neither form
        {"mkl", "KL", 1, 2},             // lower-case text, lower-case form of the pattern
        {"MKL", "KL", 0, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.pattern + "/" + std::to_string(c.start));
        EXPECT_EQ(basepad::findProteinMatch(c.text, c.pattern, c.start), c.hit);
    }
}
