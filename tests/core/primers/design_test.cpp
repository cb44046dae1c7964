#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/primers/BindingSites.h"
#include "core/primers/PenaltyDesign.h"
#include "core/primers/ThermoAlignment.h"

using namespace basepad::primers;

namespace {

TEST(DesignThermodynamics, OligoMeltingTemperatures) {
    // Values printed by the reference oligotm for the same oligos and buffers.
    DuplexConditions standard;
    DuplexConditions magnesium{50, 1.5, 0.6, 250};
    struct Case {
        const char *oligo;
        double standardTm, magnesiumTm;
    } cases[] = {
        {"ACGTTGCAGGCTAGCTAGCA", 56.051058, 64.193554},
        {"GCGCATGCGC", 41.627610, 50.225480},           // self-complementary: strands not divided by 4
        {"AAAAAAAAAATTTTTTTTTT", 36.549431, 44.356619}, // self-complementary, A-T ends
        {"ccggtccgaaagactatcac", 52.115679, 60.036438}, // lower case reads as upper case
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(oligoMeltingTemperature(c.oligo, standard), c.standardTm, 1e-5) << c.oligo;
        EXPECT_NEAR(oligoMeltingTemperature(c.oligo, magnesium), c.magnesiumTm, 1e-5) << c.oligo;
    }
    EXPECT_TRUE(std::isnan(oligoMeltingTemperature("ACGTNACGT", standard)));
    EXPECT_TRUE(std::isnan(oligoMeltingTemperature("A", standard)));
    // 3' end stability as the reference prints it (minus dG37 of the last five bases)
    EXPECT_NEAR(threePrimeEndStability("AGAGGGTGGGCATGGGTGGG"), 4.61, 1e-9);
    EXPECT_NEAR(threePrimeEndStability("GCCGTCGCGCGTCCAACTAT"), 2.12, 1e-9);
}

TEST(DesignThermodynamics, Structures) {
    const DuplexConditions c;
    // A perfect duplex is the full nearest-neighbour sum with the duplex initiation and A-T ends.
    const DimerStructures duplex = dimerStructures("ACGTTGCAGGCTAGCTAGCA", "TGCTAGCTAGCCTGCAACGT", c);
    EXPECT_NEAR(duplex.any.dH, -156.8, 1e-9);
    EXPECT_NEAR(duplex.any.dS, -440.246, 1e-3);
    EXPECT_NEAR(duplex.any.tm, 55.98, 0.01);
    // The end structure must pair the first oligo's 3' base: a 3' tail that pairs nowhere leaves only
    // structures that melt far lower than the same duplex anywhere.
    const DimerStructures tailed = dimerStructures("GCGCGCGCAATTTTTTT", "GCGCGCGC", c);
    EXPECT_GT(tailed.any.tm, 20);
    EXPECT_LT(tailed.end.limitTm(), tailed.any.tm - 20);
    // A stem of five G-C pairs over a six-base loop is a stable hairpin; a run of A forms nothing.
    const SecondaryStructure hairpin = hairpinStructure("GGGCCAAAAAAGGCCC", c);
    EXPECT_TRUE(hairpin.found);
    EXPECT_GT(hairpin.tm, 60);
    EXPECT_LT(hairpin.dG, -3);
    EXPECT_EQ(hairpinStructure("AAAAAAAAAAAAAAAAAAAA", c).limitTm(), 0);
    EXPECT_EQ(dimerStructures("AAAAAAAAAAAAAAAAAAAA", "AAAAAAAAAAAAAAAAAAAA", c).any.limitTm(), 0);
}

TEST(DesignBindingSites, WordsWithOneMismatchOutsideTheTail) {
    const std::string primer = "GGGGGGGGGGACGTTCAGCA"; // 3' word ACGTTCAGCA
    struct Case {
        const char *site;
        long long sites; ///< on the template "TTTTT" + site + "TTTTT"
    } cases[] = {
        {"ACGTTCAGCA", 1}, {"TCGTTCAGCA", 1}, // a mismatch at the word's first base
        {"ACGTTCTGCA", 1},                    // a mismatch at the last base allowed
        {"ACGTTCAGGA", 0},                    // a mismatch in the last three
        {"TCGTACAGCA", 0},                    // two mismatches
        {"TGCTGAACGT", 1},                    // the reverse complement: a site on the other strand
    };
    for (const Case &c : cases) {
        const std::string text = std::string("TTTTT") + c.site + "TTTTT";
        EXPECT_EQ(TemplateSites(text).count(primer), c.sites) << c.site;
        WordCounts library;
        library.add(text);
        EXPECT_EQ(library.count(primer), c.sites) << c.site;
    }
    const auto sites = TemplateSites("CCTGCTGAACGT").sites(primer);
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].word, 2);
    EXPECT_FALSE(sites[0].forward);
    EXPECT_EQ(TemplateSites("ACGTTCAGCA").count("CAGCA"), 0); // shorter than the word
}

TEST(DesignBindingSites, ProductsCounted) {
    const std::string left = "ACGTTCAGCATTGACCGTAG", right = "GGCATTCCAGTTACGGATCC";
    const std::string rightSite = "GGATCCGTAACTGGAATGCC"; // where the right primer anneals, top strand
    const std::string spacer(100, 'T');
    struct Case {
        std::string text;
        long long products;
    } cases[] = {
        {left + spacer + rightSite, 1},
        {left + spacer + rightSite + "TTT" + rightSite, 2},
        {left + std::string(400, 'T') + rightSite, 0}, // longer than the longest product
        {rightSite + spacer + left, 0},                // facing away from each other
    };
    for (const Case &c : cases)
        EXPECT_EQ(countProducts(TemplateSites(c.text), left, right, 300), c.products) << c.text.size();
}

TEST(DesignSettingsFile, TagsReadAndRefused) {
    DesignSettings s;
    EXPECT_EQ(readDesignSettings("PRIMER_OPT_SIZE=21\r\nPRIMER_PRODUCT_SIZE_RANGE=100-200 300-400\n\n"
                                 "PRIMER_SALT_DIVALENT=1.5\nPRIMER_NUM_RETURN=2\n=\n",
                                 s),
              "");
    EXPECT_EQ(s.optSize, 21);
    ASSERT_EQ(s.productRanges.size(), 2u);
    EXPECT_EQ(s.productRanges[1], (std::pair<long long, long long>{300, 400}));
    EXPECT_EQ(s.conditions.divalentMM, 1.5);
    EXPECT_EQ(s.numReturn, 2);
    struct Case {
        const char *text, *problem;
    } refused[] = {
        {"PRIMER_TASK=generic\n", "unknown tag: PRIMER_TASK"},
        {"PRIMER_MIN_TM=warm\n", "invalid value for PRIMER_MIN_TM: warm"},
        {"PRIMER_PRODUCT_SIZE_RANGE=100\n", "invalid value for PRIMER_PRODUCT_SIZE_RANGE: 100"},
        {"just text\n", "line 1 is not TAG=VALUE"},
        {"PRIMER_MIN_SIZE=25\n", "primer sizes must satisfy 10 <= min <= opt <= max <= 36"},
        {"PRIMER_DNA_CONC=0\n", "the oligo concentration must be positive"},
    };
    for (const Case &c : refused) {
        DesignSettings t;
        EXPECT_EQ(readDesignSettings(c.text, t), c.problem) << c.text;
    }
}

TEST(DesignCountsText, ReasonsInCheckOrder) {
    DesignCounts counts;
    counts.considered = 10;
    counts.reject("high tm");
    counts.reject("GC content failed");
    counts.reject("high tm");
    counts.ok = 7;
    EXPECT_EQ(counts.text(), "considered 10, GC content failed 1, high tm 2, ok 7");
}

TEST(DesignPairs, PenaltyRankedPairs) {
    // Acceptable primers only near the two planted sites, in a background of T (too low a Tm).
    const std::string left = "ACGTTGCAGGCTAGCTAGCA";
    const std::string rightSite = "GGATCCGTAACTGGAATGCC";
    const std::string text = std::string(10, 'T') + left + std::string(210, 'T') + rightSite + std::string(50, 'T');
    DesignSettings s;
    s.minTm = 50;
    s.maxTm = 70;
    s.maxPolyX = 300;
    const DesignResult r = designPrimerPairs(text, 0, static_cast<long long>(text.size()), s);
    ASSERT_EQ(r.pairs.size(), 5u);
    for (const DesignedPair &p : r.pairs) {
        // The left primer reads the top strand from its start; the right one is the reverse complement of
        // the bases that end at its start; the product runs from 5' end to 5' end.
        EXPECT_EQ(text.substr(static_cast<std::size_t>(p.left.start), p.left.sequence.size()), p.left.sequence);
        std::string site(p.right.sequence.rbegin(), p.right.sequence.rend());
        for (char &ch : site)
            ch = ch == 'A' ? 'T' : ch == 'T' ? 'A' : ch == 'C' ? 'G' : 'C';
        EXPECT_EQ(text.substr(static_cast<std::size_t>(p.right.start) + 1 - site.size(), site.size()), site);
        EXPECT_EQ(p.productSize, p.right.start - p.left.start + 1);
        EXPECT_NEAR(p.penalty, p.left.penalty + p.right.penalty, 1e-12);
        const double size = static_cast<double>(p.left.sequence.size());
        EXPECT_NEAR(p.left.penalty, std::abs(p.left.tm - 60) + std::abs(size - 20), 1e-12);
    }
    for (std::size_t i = 1; i < r.pairs.size(); ++i)
        EXPECT_LE(r.pairs[i - 1].penalty, r.pairs[i].penalty);
    EXPECT_GE(r.pair.ok, 5);
    // A region too short for the smallest product designs nothing.
    EXPECT_TRUE(designPrimerPairs(text, 0, 90, s).pairs.empty());
}

} // namespace
