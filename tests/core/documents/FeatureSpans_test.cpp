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

TEST(FeatureSpans, ReverseEditAndDroppedIndicesGiveTheTableBack) {
    // What undo relies on: the kept features carried over the reverse edit, with the dropped ones
    // put back at their indices, are the table before the edit, locations and all.
    const std::vector<Feature> features = {{"source", "1..40", {{"organism", "\"x\"", true}}},
                                           {"gene", "5..9", {{"gene", "\"a\"", true}}},
                                           {"CDS", "complement(join(20..25,30..35))", {}},
                                           {"misc_feature", "X00001.1:3..4", {}},
                                           {"repeat_region", "<38..>40", {}}};
    const std::string text = "acgtacgtacGGCCTTAAGGacgtacgtacgtacgtacgt";
    const struct {
        std::size_t pos, count;
        const char *insert;
        std::vector<std::size_t> dropped;
    } cases[] = {
        {12, 0, "ttt", {0, 3}},        // between features: only the whole-record ones go
        {26, 2, "", {0, 2, 3}},        // inside the CDS's gap
        {3, 10, "a", {0, 1, 3}},       // across a feature's start
        {37, 3, "GGGG", {0, 3, 4}},    // the tail, partial ends and all
        {0, 40, "acgt", {0, 1, 2, 3, 4}},
        {10, 2, "gg", {}},             // a change of case only: no edit, nothing dropped
    };
    for (const auto &c : cases) {
        std::string after = text;
        after.replace(c.pos, c.count, c.insert);
        std::vector<std::size_t> dropped;
        std::vector<Feature> back = featuresAfterEdit(features, textEdit(text, after), &dropped);
        EXPECT_EQ(dropped, c.dropped) << c.pos;
        back = featuresAfterEdit(back, textEdit(after, text));
        for (std::size_t i : dropped)
            back.insert(back.begin() + static_cast<std::ptrdiff_t>(i), features[i]);
        ASSERT_EQ(back.size(), features.size()) << c.pos;
        for (std::size_t i = 0; i < features.size(); ++i) {
            EXPECT_EQ(back[i].type, features[i].type) << c.pos;
            EXPECT_EQ(back[i].location, features[i].location) << c.pos;
            ASSERT_EQ(back[i].qualifiers.size(), features[i].qualifiers.size()) << c.pos;
            for (std::size_t q = 0; q < features[i].qualifiers.size(); ++q)
                EXPECT_EQ(back[i].qualifiers[q].value, features[i].qualifiers[q].value) << c.pos;
        }
    }
}
