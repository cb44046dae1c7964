#include <gtest/gtest.h>

#include <string>

#include "core/primers/PrimerEvaluation.h"

using namespace basepad::primers;

namespace {

using Labels = std::array<std::pair<std::string, std::string>, 10>;

Labels labelsOf(const std::string &p) {
    auto e = evaluatePrimer(p);
    EXPECT_TRUE(e.has_value()) << p;
    return e ? e->labels() : Labels{};
}

TEST(PrimerEvaluation, HandCheckedPrimers) {
    struct Case {
        std::string p;
        Labels want;
    };
    const Labels atgg = {{{"dG37", "-23.37"}, {"dH", "-140.1"}, {"dS", "-376.8"}, {"tm_pcr", "48"},
                          {"tm_probe", "48"}, {"end_stability", "High"}, {"dimer", "8"}, {"hairpin", "2"},
                          {"gc", "50"}, {"length", "20"}}};
    const Case cases[] = {
        {"ATGGCTAGCTAGGATCCGTA", atgg},
        {"atggctagctaggatccgta", atgg},
        // GAATTC: the sixth position of the full overlap is not examined
        {"GAATTC",
         {{{"dG37", "-3.47"}, {"dH", "-38.7"}, {"dS", "-113.9"}, {"tm_pcr", "-29"}, {"tm_probe", "-42"},
           {"end_stability", "Medium"}, {"dimer", "5"}, {"hairpin", "1"}, {"gc", "33"}, {"length", "6"}}}},
        {std::string(10, 'A'),
         {{{"dG37", "-6.96"}, {"dH", "-75.6"}, {"dS", "-219.7"}, {"tm_pcr", "6"}, {"tm_probe", "1"},
           {"end_stability", "Medium"}, {"dimer", "0"}, {"hairpin", "0"}, {"gc", "0"}, {"length", "10"}}}},
        // no pair counts: the enthalpy is -0 and shows as 0
        {"ANANA",
         {{{"dG37", "2.22"}, {"dH", "0"}, {"dS", "-7.3"}, {"tm_pcr", "-293"}, {"tm_probe", "-280"},
           {"end_stability", "Medium"}, {"dimer", "0"}, {"hairpin", "0"}, {"gc", "0"}, {"length", "5"}}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelsOf(c.p), c.want) << c.p;
}

TEST(PrimerEvaluation, MixedCasePairsCountNothing) {
    // GAATTc: the last pair is mixed; c never pairs with G
    auto e = evaluatePrimer("GAATTc");
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->dG37, 2.22 - (1.46 + 1.02 + 0.73 + 1.02), 1e-9);
    EXPECT_EQ(e->dimer, 4);
    EXPECT_EQ(e->gc, 33);
}

TEST(PrimerEvaluation, LengthLimits) {
    EXPECT_FALSE(evaluatePrimer("ACGT"));
    EXPECT_FALSE(evaluatePrimer(std::string(101, 'A')));
    EXPECT_TRUE(evaluatePrimer("ACGTA"));
    EXPECT_TRUE(evaluatePrimer(std::string(100, 'A')));
    EXPECT_FALSE(evaluatePrimer(""));
}

TEST(PrimerEvaluation, HairpinFolds) {
    // 5' end GGAC folds back over a two-base loop onto GTCC: run 3 over a stem of 4
    EXPECT_EQ(hairpinSize("GGACTTGTCCA"), 3);
    EXPECT_EQ(hairpinSize("GAATTC"), 1);
    EXPECT_EQ(hairpinSize(std::string(10, 'A')), 0);
}

} // namespace
