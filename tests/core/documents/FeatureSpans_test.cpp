#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/documents/FeatureSpans.h"

using namespace basepad;

TEST(FeatureSpans, LocationsGiveTheirStretchesInOrder) {
    struct Case {
        const char *location;
        bool circular;
        std::vector<std::pair<std::size_t, std::size_t>> spans; // 0-based, end exclusive
        const char *note;
    };
    // On a 100-base sequence.
    const Case cases[] = {
        {"12..30", false, {{11, 30}}, ""},
        {"complement(join(33..38,45..50))", false, {{32, 38}, {44, 50}}, ""},
        {"<1..>20", false, {{0, 20}}, ""},
        {"7", false, {{6, 7}}, ""},
        {"10^11", false, {{9, 11}}, ""},
        {"join(AB000001.2:5..9,40..44)", false, {{39, 44}}, ""}, // a reference into another entry is not here
        {"order(90..100,1..10)", false, {{89, 100}, {0, 10}}, ""},
        // Across the origin: START..END with START > END is join(START..100,1..END) on a circle only.
        {"92..5", true, {{91, 100}, {0, 5}}, ""},
        {"complement(<92..>5)", true, {{91, 100}, {0, 5}}, ""},
        {"92..5", false, {}, kOriginOnLinear},
        {"complement(92..5)", false, {}, kOriginOnLinear},
        // Numbers that cannot be positions refuse the feature, never wrapped or read without their sign.
        {"50..101", true, {}, kLocationOutOfRange},
        {"join(1..5,0..9)", false, {}, kLocationOutOfRange},
        {"-5..10", false, {}, kLocationOutOfRange},
        {"5..-10", true, {}, kLocationOutOfRange},
        {"18446744073709551617..18446744073709551620", false, {}, kLocationOutOfRange},
        {"99999999999999999999999999999", true, {}, kLocationOutOfRange},
    };
    for (const Case &c : cases) {
        const FeaturePlace place = placeFeature(c.location, 100, c.circular);
        std::vector<std::pair<std::size_t, std::size_t>> got;
        for (const auto &s : place.spans)
            got.emplace_back(s.start, s.end);
        EXPECT_EQ(got, c.spans) << c.location;
        EXPECT_EQ(place.note, c.note) << c.location;
    }
}

TEST(FeatureSpans, ExtentNoteAndExportedForm) {
    // A feature across the origin selects its part before the origin; a refused one nothing.
    EXPECT_EQ(featureExtent("92..5", 100, true).start, 91u);
    EXPECT_EQ(featureExtent("92..5", 100, true).end, 100u);
    EXPECT_EQ(featureExtent("join(92..100,1..5)", 100, true).start, 91u);
    EXPECT_EQ(featureExtent("complement(join(3..8,20..25))", 100, true).end, 25u);
    EXPECT_EQ(featureExtent("92..5", 100, false).end, 0u);

    struct Case {
        const char *location;
        bool circular;
        const char *exported;
    } cases[] = {
        {"92..5", true, "join(92..100,1..5)"},
        {"complement(<92..>5)", true, "complement(join(<92..100,1..>5))"},
        {"join(80..85,92..5)", true, "join(80..85,92..100,1..5)"},
        {"12..30", true, "12..30"},
        {"92..5", false, "92..5"}, // refused: kept as read
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportedLocation(c.location, 100, c.circular), c.exported) << c.location;

    Feature open{"CDS", "1..5", {{"note", "\"never closed", true}}};
    EXPECT_EQ(featureNote(open, 100, false), "unclosed quote in /note");
    open.location = "92..5";
    EXPECT_EQ(featureNote(open, 100, false), kOriginOnLinear);
    EXPECT_EQ(featureNote({"gene", "1..5", {{"note", "\"a \"\"b\"\" c\"", true}}}, 100, false), "");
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

TEST(FeatureSpans, EditsLengthenShortenMoveAndRemoveFeatures) {
    struct Case {
        const char *location;
        std::size_t start, removed, inserted; // the edit, on a 40-base text
        bool circular;
        const char *after; // "" when the feature is removed
    };
    const Case cases[] = {
        {"20..25", 21, 0, 3, false, "20..28"}, // typed inside: longer
        {"20..25", 19, 0, 3, false, "23..28"}, // typed just before its first base: moved
        {"20..25", 25, 0, 3, false, "20..25"}, // typed just after its last base: outside
        {"20..25", 21, 2, 0, false, "20..23"}, // deleted inside: shorter
        {"20..25", 17, 5, 0, false, "18..20"}, // deleted over its start: that end trimmed
        {"20..25", 23, 5, 0, false, "20..23"}, // deleted over its end
        {"20..25", 17, 5, 2, false, "20..22"}, // replaced over its start: trimmed, then moved
        {"20..25", 19, 6, 0, false, ""},       // every base deleted: removed
        {"20..25", 10, 30, 4, false, ""},      // every base replaced: removed
        {"20..25", 2, 3, 0, false, "17..22"},  // wholly after: moved
        {"complement(join(5..9,20..25))", 19, 6, 0, false, "complement(5..9)"}, // a part wholly deleted
        {"join(5..9,12..14,20..25)", 11, 3, 0, false, "join(5..9,17..22)"},
        {"join(AB000001.2:5..9,20..25)", 19, 6, 0, false, ""},
        {"<20..>25", 21, 1, 0, false, "<20..>24"},
        {"1..40", 0, 0, 2, false, "1..42"}, // the whole record stays the whole record
        {"1..40", 40, 0, 2, false, "1..42"},
        {"1..40", 0, 40, 5, false, "1..5"},
        {"1..40", 0, 40, 0, false, ""},
        {"36..3", 38, 0, 2, true, "36..3"}, // across the origin: lengthened at its end...
        {"36..3", 40, 0, 2, true, "36..3"}, // ...between the last base and the first...
        {"36..3", 0, 0, 2, true, "38..5"},  // ...at the origin, read as its start
        {"36..3", 1, 0, 2, true, "38..5"},
        {"36..3", 10, 2, 0, true, "34..3"}, // moved by an edit before its first part
        {"36..3", 38, 2, 0, true, "36..3"}, // its last bases deleted
        {"36..3", 35, 5, 0, true, "1..3"},  // its first part wholly deleted
        {"36..3", 0, 3, 0, true, "33..37"}, // its second part wholly deleted
        {"complement(36..3)", 0, 3, 0, true, "complement(33..37)"},
        {"36..3", 5, 3, 0, false, "36..3"}, // refused on a linear text: kept as read
        {"50..60", 5, 3, 0, false, "50..60"},
    };
    for (const Case &c : cases) {
        const std::vector<Feature> one = {{"CDS", c.location, {}}};
        FeatureEditChanges changes;
        const auto after = featuresAfterEdit(one, {c.start, c.removed, c.inserted}, 40, c.circular, &changes);
        const std::string got = after.empty() ? "" : after[0].location;
        EXPECT_EQ(got, c.after) << c.location << " edit " << c.start << "," << c.removed << "," << c.inserted;
        EXPECT_EQ(changes.removed.size(), after.empty() ? 1u : 0u) << c.location;
    }
}

TEST(FeatureSpans, UndoGivesTheTableBackExactly) {
    const std::vector<Feature> features = {{"source", "1..40", {{"organism", "\"x\"", true}}},
                                           {"gene", "5..9", {{"gene", "\"a\"", true}}},
                                           {"CDS", "complement(join(20..25,30..35))", {}},
                                           {"misc_feature", "X00001.1:3..4", {}},
                                           {"repeat_region", "<38..>40", {}},
                                           {"rep_origin", "37..2", {}}};
    const std::string text = "acgtacgtacGGCCTTAAGGacgtacgtacgtacgtacgt";
    const struct {
        std::size_t pos, count;
        const char *insert;
        std::size_t removedLinear, removedCircular;
    } cases[] = {
        {12, 0, "ttt", 0, 0},  // between features: nothing removed
        {22, 0, "ttt", 0, 0},  // inside the CDS: lengthened
        {26, 2, "", 0, 0},     // inside the CDS's gap
        {3, 10, "a", 1, 1},    // across a feature's start: the gene goes
        {36, 4, "GGGG", 1, 1}, // the tail: the partial repeat goes, the origin feature keeps 1..2
        {0, 40, "ggg", 3, 4},  // all of it: the whole-record feature and the reference stay
        {0, 40, "", 4, 5},     // all of it, nothing left (the linear text keeps the refused 37..2)
        {10, 2, "gg", 0, 0},   // a change of case only: no edit
    };
    for (bool circular : {false, true})
        for (const auto &c : cases) {
            std::string after = text;
            after.replace(c.pos, c.count, c.insert);
            FeatureEditChanges changes;
            std::vector<Feature> back =
                featuresAfterEdit(features, textEdit(text, after), text.size(), circular, &changes);
            // On a linear text the origin-spanning feature is refused and so kept as read.
            EXPECT_EQ(changes.removed.size(), circular ? c.removedCircular : c.removedLinear) << c.pos;
            back = featuresAfterEdit(back, textEdit(after, text), after.size(), circular);
            undoFeatureEdit(back, changes);
            ASSERT_EQ(back.size(), features.size()) << c.pos;
            for (std::size_t i = 0; i < features.size(); ++i) {
                EXPECT_EQ(back[i].type, features[i].type) << c.pos;
                EXPECT_EQ(back[i].location, features[i].location) << c.pos << " circular " << circular;
                ASSERT_EQ(back[i].qualifiers.size(), features[i].qualifiers.size()) << c.pos;
                for (std::size_t q = 0; q < features[i].qualifiers.size(); ++q)
                    EXPECT_EQ(back[i].qualifiers[q].value, features[i].qualifiers[q].value) << c.pos;
            }
        }
}
