/*
 * Checks primer thermodynamics and primer search settings against fixed figures. A table of
 * sequences runs each one through duplexThermodynamics, the three melting-temperature functions
 * and threePrimeStability. Single tests then cover truncation of the PCR Tm, the effect of buffer
 * concentrations, number formatting and case-sensitive base pairing. The last tests check that
 * presets set only their own fields, and that searchParameterProblem names the offending field.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/primers/PrimerParameters.h"
#include "core/primers/Thermodynamics.h"

using namespace basepad::primers;

namespace {

struct ThermoCase {
    std::string seq;
    double dG, dH, dS;
    int pcrTm;     // default buffer 20 mM / 50 mM / 250 nM
    int fixedTm;   // "Tm in PCR"
    int probeTm;
    double end;    // 3'-end stability
};

class ThermoTable : public ::testing::TestWithParam<ThermoCase> {};

// The same duplex result feeds fixedPcrMeltingTemperature and probeMeltingTemperature, so a wrong
// dH or dS fails several expectations at once. pcrMeltingTemperature instead starts again from the
// sequence and the default buffer.
TEST_P(ThermoTable, MatchesHandFigures) {
    const ThermoCase &c = GetParam();
    const DuplexThermo t = duplexThermodynamics(c.seq);
    EXPECT_NEAR(t.dG37, c.dG, 1e-9);
    EXPECT_NEAR(t.dH, c.dH, 1e-9);
    EXPECT_NEAR(t.dS, c.dS, 1e-9);
    EXPECT_EQ(pcrMeltingTemperature(c.seq, 20, 50, 250), c.pcrTm);
    EXPECT_EQ(fixedPcrMeltingTemperature(t.dH, t.dS), c.fixedTm);
    EXPECT_EQ(probeMeltingTemperature(t.dH, t.dS), c.probeTm);
    EXPECT_NEAR(threePrimeStability(c.seq), c.end, 1e-9);
}

// The empty and single-base rows have no neighbouring pair. They leave only the constant terms,
// 2.22 for dG and -7.3 for dS with dH 0, and that is why both rows carry identical figures.
// Lower-case input gives the same figures as upper case.
INSTANTIATE_TEST_SUITE_P(
    Primers, ThermoTable,
    ::testing::Values(ThermoCase{"ATGGCTAGCTAGGATCCGTA", -23.37, -140.1, -376.8, 48, 48, 48, -3.67},
                      ThermoCase{"atggctagctaggatccgta", -23.37, -140.1, -376.8, 48, 48, 48, -3.67},
                      // the mixed pair "Ta" counts nothing
                      ThermoCase{"ATGGCTAGCTAGGATCCGTa", -22.77, -133.8, -358.3, 48, 48, 48, -3.07},
                      ThermoCase{"GCGCGCGCGCGCGCGCGCGC", -39.39, -201.9, -520.8, 71, 71, 73, -6.52},
                      ThermoCase{std::string(20, 'A'), -17.16, -159.6, -455.7, 33, 33, 35, -1.86},
                      // N removes both pairs it stands in: AT and TG gone from ATGG...
                      ThermoCase{"ANGGCTAGCTAGGATCCGTA", -21.26, -126.2, -338.7, 46, 46, 45, -3.67},
                      ThermoCase{"", 2.22, 0, -7.3, -293, -293, -280, 2.22},
                      ThermoCase{"G", 2.22, 0, -7.3, -293, -293, -280, 2.22}));

// The exact value 48.87 is reported as 48. truncateToInt goes toward zero, so -1.9 gives -1, not
// -2.
TEST(Thermodynamics, PcrTmIsTruncatedNotRounded) {
    EXPECT_NEAR(pcrMeltingTemperatureExact("ATGGCTAGCTAGGATCCGTA", 20, 50, 250), 48.87, 0.005);
    EXPECT_EQ(truncateToInt(-1.9), -1);
    EXPECT_EQ(truncateToInt(48.99), 48);
}

// Raising the third argument from 50 to 200, or the fourth from 250 to 2000, must give a strictly
// higher integer Tm.
TEST(Thermodynamics, PcrTmFollowsTheBuffer) {
    // more salt raises the temperature, more primer too
    const std::string p = "ATGGCTAGCTAGGATCCGTA";
    EXPECT_GT(pcrMeltingTemperature(p, 20, 200, 250), pcrMeltingTemperature(p, 20, 50, 250));
    EXPECT_GT(pcrMeltingTemperature(p, 20, 50, 2000), pcrMeltingTemperature(p, 20, 50, 250));
}

// These cases pin down the expected output: trailing zeros dropped, negative zero printed as "0",
// and exponent form with a capital E and no padding for 1e-5 and 1e20.
TEST(Thermodynamics, GeneralFormat) {
    const std::pair<double, const char *> cases[] = {
        {-23.37, "-23.37"}, {2.22, "2.22"}, {-0.0, "0"},     {-140.1, "-140.1"},
        {0.0001, "0.0001"}, {1e-5, "1E-5"}, {1e20, "1E20"}, {-376.8, "-376.8"},
    };
    for (auto [v, text] : cases)
        EXPECT_EQ(formatGeneral(v), text) << v;
    EXPECT_EQ(formatGeneral(duplexThermodynamics("ATGGCTAGCTAGGATCCGTA").dG37), "-23.37");
}

// Pairing needs both bases in the same case. N pairs with nothing, and the G-T wobble is rejected.
TEST(Thermodynamics, PairingNeedsMatchingCase) {
    EXPECT_TRUE(basesPair('A', 'T'));
    EXPECT_TRUE(basesPair('g', 'c'));
    EXPECT_FALSE(basesPair('A', 't'));
    EXPECT_FALSE(basesPair('N', 'N'));
    EXPECT_FALSE(basesPair('G', 'T'));
}

TEST(PrimerParameters, PresetsChangeOnlyTheirFields) {
    PrimerParameters high;
    applyPreset(high, PrimerPreset::HighStringency);
    EXPECT_EQ(high.targetTm, 60);
    EXPECT_EQ(high.tmTolerance, 5);
    EXPECT_EQ(high.dimerLimit, 4);
    EXPECT_EQ(high.specificity, 7);
    EXPECT_EQ(high.productLength, 500);
    EXPECT_EQ(high.gcContent, 55);

    // LowerStringency changes the tolerance and specificity only. The target Tm and dimer limit it
    // was copied with remain.
    PrimerParameters low = high; // a kept high preset: the target stays 60
    applyPreset(low, PrimerPreset::LowerStringency);
    EXPECT_EQ(low.targetTm, 60);
    EXPECT_EQ(low.tmTolerance, 10);
    EXPECT_EQ(low.specificity, 4);
    EXPECT_EQ(low.dimerLimit, 4);
}

// Each case starts from default parameters and changes one or two fields. The cases sit on both
// sides of each limit, such as specificity 20 and 21 or primer length 100 and 101.
TEST(PrimerParameters, UndefinedSearchesAreRefusedNamingTheField) {
    struct Case {
        void (*change)(PrimerParameters &);
        const char *names; // empty: accepted
    };
    const Case cases[] = {
        {[](PrimerParameters &) {}, ""},
        {[](PrimerParameters &p) { p.trisMM = 0; p.saltMM = 0; }, "K(Na)Cl"},
        {[](PrimerParameters &p) { p.trisMM = 30; p.saltMM = -20; }, ""}, // 30 x 0.67 = 20.1: still above 0
        {[](PrimerParameters &p) { p.trisMM = 30; p.saltMM = -21; }, "Tris-HCl"},
        {[](PrimerParameters &p) { p.primerNM = 0; }, "primer concentration"},
        {[](PrimerParameters &p) { p.primerNM = -5; }, "primer concentration"},
        {[](PrimerParameters &p) { p.specificity = 21; }, "3'-end specificity"},
        {[](PrimerParameters &p) { p.specificity = 20; }, ""},
        {[](PrimerParameters &p) { p.primerLength = 1; p.specificity = 0; }, "primer length"},
        {[](PrimerParameters &p) { p.primerLength = 100; }, ""},
        {[](PrimerParameters &p) { p.primerLength = 101; }, "at most 100 nt"},
        {[](PrimerParameters &p) { p.dimerLimit = 20; p.hairpinLimit = 20; }, ""},
        {[](PrimerParameters &p) { p.dimerLimit = 21; }, "dimer limit (21 bp)"},
        {[](PrimerParameters &p) { p.hairpinLimit = 21; }, "hairpin limit (21 bp)"},
        {[](PrimerParameters &p) { p.gcContent = 101; }, "GC content"},
        {[](PrimerParameters &p) { p.targetTm = 101; }, "target Tm"},
    };
    for (const Case &c : cases) {
        PrimerParameters p;
        c.change(p);
        const std::string problem = searchParameterProblem(p);
        // An empty names string means the parameters must be accepted with an empty message.
        // Otherwise the message only has to contain the field's name.
        if (*c.names == 0)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.names), std::string::npos) << problem;
    }
}

} // namespace
