#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/documents/FeatureSpans.h"

using namespace basepad;

TEST(FeatureSpans, LocationsGiveTheirStretchesInOrder) {
    struct Case {
        const char *location;
        std::vector<std::pair<std::size_t, std::size_t>> spans; // 0-based, end exclusive
    };
    const Case cases[] = {
        {"12..30", {{11, 30}}},
        {"complement(join(33..38,45..50))", {{32, 38}, {44, 50}}},
        {"<1..>20", {{0, 20}}},
        {"7", {{6, 7}}},
        {"10^11", {{9, 11}}},
        {"join(AB000001.2:5..9,40..44)", {{39, 44}}}, // a reference into another entry is not here
        {"order(90..100,1..10)", {{89, 100}, {0, 10}}},
    };
    for (const Case &c : cases) {
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const auto &s : featureSpans(c.location))
            got.emplace_back(s.start, s.end);
        EXPECT_EQ(got, c.spans) << c.location;
    }
}

TEST(FeatureSpans, EditIsFoundInLongTextsAndCaseIsNoEdit) {
    std::string before;
    for (int i = 0; i < 1000; ++i)
        before += "acgtacgtac"[i % 10];
    std::string inserted = before;
    inserted.insert(517, "GG");
    std::string removed = before;
    removed.erase(300, 130);
    std::string upper = before;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string after;
        TextEdit edit;
    };
    // Repeats make the edit's place ambiguous: what counts is its size and that it rebuilds the text.
    const Case cases[] = {{inserted, {517, 0, 2}}, {removed, {300, 130, 0}}, {upper, {1000, 0, 0}}};
    for (const Case &c : cases) {
        const TextEdit e = textEdit(before, c.after);
        EXPECT_EQ(e.removed, c.edit.removed);
        EXPECT_EQ(e.inserted, c.edit.inserted);
        // Rebuilt from the edit, the text reads as after, letter case aside.
        std::string rebuilt =
            before.substr(0, e.start) + c.after.substr(e.start, e.inserted) + before.substr(e.start + e.removed);
        for (char &ch : rebuilt)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        std::string expected = c.after;
        for (char &ch : expected)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(rebuilt, expected);
    }
}

TEST(FeatureSpans, FeaturesMoveAfterAnEditAndGoWhenCut) {
    const std::vector<Feature> features = {{"gene", "5..9", {}},
                                           {"CDS", "complement(join(20..25,30..35))", {}},
                                           {"misc_feature", "join(X00001.1:3..4,40..50)", {}}};
    const auto after = featuresAfterEdit(features, {14, 0, 3}); // three bases after base 14
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].location, "5..9");
    EXPECT_EQ(after[1].location, "complement(join(23..28,33..38))");
    EXPECT_EQ(after[2].location, "join(X00001.1:3..4,43..53)");
    const auto cut = featuresAfterEdit(features, {26, 2, 0}); // inside the CDS's gap
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].location, "join(X00001.1:3..4,38..48)");
}
