#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "core/cloning/Assembly.h"
#include "core/cloning/Digest.h"
#include "core/cloning/Gel.h"
#include "core/cloning/Pcr.h"
#include "core/cloning/Products.h"
#include "core/cloning/RestrictionCloning.h"
#include "core/documents/SequenceRecords.h"
#include "core/restriction/Iupac.h"
#include "core/util/Sha1.h"

using namespace basepad;

namespace {

std::string randomBases(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s.push_back("ACGT"[rng() % 4]);
    return s;
}

CloningPart fixturePart(const std::string &name) {
    std::ifstream f(std::string(BASEPAD_FIXTURES) + "/cloning/" + name, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(f), {}};
    const auto records = readRecords(content, detectRecordFormat(content), SeqKind::Dna);
    EXPECT_FALSE(records.empty()) << name;
    CloningPart part;
    part.name = records.at(0).name;
    for (char c : records[0].sequence)
        part.sequence.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    part.circular = records[0].topology == Topology::Circular;
    part.features = records[0].features;
    return part;
}

const RestrictionEnzyme *enzyme(const char *name) { return findEnzyme(*enzymeSet("commercial"), name); }

// Every carried feature holds the same bases in the product as in its part.
void expectFeaturesKept(const CloningProduct &product, const std::vector<CloningPart> &parts, std::size_t expected) {
    const auto record = productRecord(product, parts, "p");
    std::size_t checked = 0;
    for (const auto &f : record.features) {
        if (f.type == "primer_bind")
            continue;
        bool found = false;
        for (const auto &part : parts)
            for (const auto &original : part.features)
                if (featureLabel(original) == featureLabel(f) && original.type == f.type) {
                    EXPECT_EQ(featureSequence(record.sequence, f.location),
                              featureSequence(part.sequence, original.location))
                        << f.location << " from " << original.location;
                    found = true;
                }
        EXPECT_TRUE(found) << f.location;
        ++checked;
    }
    EXPECT_EQ(checked, expected);
}

} // namespace

TEST(Checksum, Sha1AndCanonicalForms) {
    EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1Hex(std::string(1000, 'a')), "291e9a6c66994949b57ba5e650361e98fc36b1ba");
    const std::string seq = randomBases(300, 1);
    const std::string sum = canonicalChecksum(seq, true);
    // Any rotation of either strand of a circle, and either strand of a line, is the same construct.
    EXPECT_EQ(canonicalChecksum(seq.substr(77) + seq.substr(0, 77), true), sum);
    EXPECT_EQ(canonicalChecksum(iupacReverseComplement(seq.substr(200) + seq.substr(0, 200)), true), sum);
    EXPECT_EQ(canonicalChecksum(iupacReverseComplement(seq), false), canonicalChecksum(seq, false));
    EXPECT_NE(canonicalChecksum(seq, false), sum);
    EXPECT_EQ(smallestRotation("CABAB"), 1u);
    EXPECT_EQ(smallestRotation("BCABAB"), 2u);
    EXPECT_EQ(smallestRotation("AAAA"), 0u);
}

TEST(Digest, EndsCarryOverhangSequenceAndKind) {
    const std::string text = "AAAAGAATTCAAAAAACTGCAGAAAAGATATCAAAA";
    const auto pieces = digestFragments(text, false, {enzyme("EcoRI"), enzyme("PstI"), enzyme("EcoRV")});
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_FALSE(pieces[0].left);
    EXPECT_EQ(pieces[1].left->overhang, "AATT");
    EXPECT_EQ(pieces[1].left->kind, OverhangKind::FivePrime);
    EXPECT_EQ(pieces[1].right->overhang, "TGCA");
    EXPECT_EQ(pieces[1].right->kind, OverhangKind::ThreePrime);
    EXPECT_EQ(pieces[2].right->kind, OverhangKind::Blunt);
    EXPECT_EQ(endText(*pieces[1].left), "EcoRI (AATT, 5')");
    EXPECT_EQ(endText(*pieces[1].right), "PstI (TGCA, 3')");
    EXPECT_EQ(endText(*pieces[2].right), "EcoRV (blunt)");
    // BamHI and BglII leave the same GATC end.
    const auto bam = digestFragments("AAGGATCCAA", false, {enzyme("BamHI")});
    const auto bgl = digestFragments("AAAGATCTAA", false, {enzyme("BglII")});
    EXPECT_TRUE(compatibleEnds(*bam[0].right, *bgl[1].left));
    EXPECT_FALSE(compatibleEnds(*pieces[1].left, *pieces[1].right));
}

TEST(Pcr, AnnealingStretchTailsAmbiguityAndRotations) {
    const std::string tmpl = randomBases(2000, 7);
    const std::string fwdMatch = tmpl.substr(300, 22);
    // The reverse primer matches over 23 bases, so that only the forward one fails at 23.
    const std::string revMatch = iupacReverseComplement(tmpl.substr(1200, 23));
    const std::string tail = "TTTTGGATCC", tail2 = "CCCCGAATTC";
    // A mismatching base just before the 22-base 3' match.
    const char before = tmpl[299] == 'A' ? 'C' : 'A';
    const std::string forward = tail + before + fwdMatch;
    const std::string reverse = tail2 + revMatch;
    PcrOptions options;
    options.minAnneal = 22;
    auto r = pcrProducts(tmpl, forward, reverse, options);
    ASSERT_EQ(r.products.size(), 1u);
    EXPECT_EQ(pcrRefusal(r), "");
    const auto &p = r.products[0];
    EXPECT_EQ(p.from, 301u);
    EXPECT_EQ(p.to, 1223u); // the reverse primer's 23rd base from its 3' end matches too
    // A tailed pair's product starts and ends with the tails.
    EXPECT_EQ(p.sequence.substr(0, tail.size() + 1), tail + before);
    EXPECT_EQ(p.sequence.substr(p.sequence.size() - tail2.size()), iupacReverseComplement(tail2));
    EXPECT_EQ(p.sequence.size(), forward.size() + (1200 - 322) + reverse.size());
    options.minAnneal = 23;
    EXPECT_EQ(pcrRefusal(pcrProducts(tmpl, forward, reverse, options)),
              "No product: the forward primer does not anneal");

    // R and Y in a primer match what they stand for.
    std::string degenerate = fwdMatch;
    degenerate[5] = (degenerate[5] == 'A' || degenerate[5] == 'G') ? 'R' : 'Y';
    degenerate[15] = (degenerate[15] == 'A' || degenerate[15] == 'G') ? 'R' : 'Y';
    options.minAnneal = 20;
    EXPECT_EQ(pcrProducts(tmpl, degenerate, reverse, options).products.size(), 1u);

    // The same pair on four rotations of a circular template gives the same product, also
    // where it runs across the origin.
    options.circular = true;
    std::string first;
    for (std::size_t shift : {0u, 700u, 1210u, 1999u}) {
        const std::string rotated = tmpl.substr(shift) + tmpl.substr(0, shift);
        const auto rr = pcrProducts(rotated, forward, reverse, options);
        ASSERT_EQ(rr.products.size(), 1u) << shift;
        if (first.empty())
            first = rr.products[0].sequence;
        EXPECT_EQ(rr.products[0].sequence, first) << shift;
    }
}

TEST(Pcr, Refusals) {
    const std::string unit = randomBases(400, 3);
    const std::string tmpl = unit + randomBases(300, 4) + unit.substr(0, 40) + randomBases(300, 5);
    const std::string fwd = unit.substr(10, 20), rev = iupacReverseComplement(unit.substr(200, 20));
    PcrOptions options;
    struct Case {
        std::string forward, reverse, refusal;
    } cases[] = {
        {fwd, rev, "Not specific: the forward primer anneals at 2 places"},
        {"ACGTACGTAC" + std::string(12, 'A'), rev, "No product: the forward primer does not anneal"},
        {unit.substr(100, 20), "GGGGGGGGGGGGGGGGGGGG", "No product: the reverse primer does not anneal"},
        {"ACGTAXGTACGTACGTACGT", rev, "Invalid primer letter X at 6"},
        {iupacReverseComplement(unit.substr(100, 20)), unit.substr(200, 20),
         "No product: the primers do not face each other"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pcrRefusal(pcrProducts(tmpl, c.forward, c.reverse, options)), c.refusal) << c.refusal;
    EXPECT_DOUBLE_EQ(productTm(std::string(50, 'G') + std::string(50, 'A')),
                     81.5 + 16.6 * std::log10(0.05) + 0.41 * 50 - 6);
}

TEST(RestrictionCloning, JoinsCompatibleEndsInEveryOrientationTheyAllow) {
    const std::vector<CloningPart> parts{fixturePart("vector.gb"), fixturePart("insert.gb")};
    // Directional: EcoRI + BamHI, one orientation; the sites come back at both junctions.
    auto r =
        restrictionClone(parts[0], {enzyme("EcoRI"), enzyme("BamHI")}, parts[1], {enzyme("EcoRI"), enzyme("BamHI")});
    ASSERT_EQ(r.refusal, "");
    ASSERT_EQ(r.products.size(), 1u);
    const auto &p = r.products[0];
    EXPECT_TRUE(p.circular);
    EXPECT_EQ(p.orientation, "forward");
    EXPECT_EQ(p.sequence.size(), 2370u + 706);
    EXPECT_EQ(p.junctions, (std::vector<std::string>{"EcoRI regenerated", "BamHI regenerated"}));
    expectFeaturesKept(p, parts, 5); // marker, ori, across; gene1, tag
    EXPECT_NE(p.sequence.find(parts[1].sequence.substr(26, 700)), std::string::npos);

    // One enzyme: both orientations.
    r = restrictionClone(parts[0], {enzyme("EcoRI")}, fixturePart("insert_psti.gb"), {enzyme("EcoRI")});
    EXPECT_EQ(r.refusal, "The insert needs two cuts: EcoRI cut it once");
    // BglII ends on BamHI ends: joined, the hybrid site lost.
    const std::vector<CloningPart> bgl{parts[0], fixturePart("insert_bglii.gb")};
    r = restrictionClone(bgl[0], {enzyme("EcoRI"), enzyme("BamHI")}, bgl[1], {enzyme("EcoRI"), enzyme("BglII")});
    ASSERT_EQ(r.products.size(), 1u) << r.refusal;
    EXPECT_EQ(r.products[0].junctions[1], "BamHI/BglII lost");
    expectFeaturesKept(r.products[0], bgl, 5);

    struct Refusal {
        std::vector<const RestrictionEnzyme *> vector, insert;
        std::string insertFile, refusal;
    } refusals[] = {
        {{enzyme("EcoRI")},
         {enzyme("EcoRI"), enzyme("PstI")},
         "insert_psti.gb",
         "Incompatible ends: EcoRI (AATT, 5') and PstI (TGCA, 3')"},
        {{enzyme("EcoRV")}, {enzyme("EcoRI"), enzyme("BamHI")}, "insert.gb", "EcoRV does not cut the vector"},
        {{enzyme("EcoRI")}, {enzyme("EcoRI"), enzyme("NotI")}, "insert.gb", "NotI does not cut the insert"},
    };
    for (const auto &c : refusals)
        EXPECT_EQ(restrictionClone(parts[0], c.vector, fixturePart(c.insertFile), c.insert).refusal, c.refusal);
    // A cut inside the kept part of the insert.
    CloningPart cutInside = parts[1];
    cutInside.sequence.replace(300, 6, "GAATTC");
    EXPECT_EQ(
        restrictionClone(parts[0], {enzyme("EcoRI"), enzyme("BamHI")}, cutInside, {enzyme("EcoRI"), enzyme("BamHI")})
            .refusal,
        "EcoRI cuts inside the part being kept at 302");
}

TEST(RestrictionCloning, SingleEnzymeGivesBothOrientationsWithFeaturesTurned) {
    CloningPart insert = fixturePart("insert.gb");
    insert.sequence.replace(insert.sequence.find("GGATCC"), 6, "GAATTC");
    const std::vector<CloningPart> parts{fixturePart("vector.gb"), insert};
    const auto r = restrictionClone(parts[0], {enzyme("EcoRI")}, parts[1], {enzyme("EcoRI")});
    ASSERT_EQ(r.products.size(), 2u) << r.refusal;
    EXPECT_EQ(r.products[1].orientation, "reverse");
    EXPECT_NE(canonicalChecksum(r.products[0].sequence, true), canonicalChecksum(r.products[1].sequence, true));
    for (const auto &p : r.products)
        expectFeaturesKept(p, parts, 5);
}

TEST(Assembly, OverlapOrdersTurnsAndCloses) {
    const std::vector<CloningPart> linear{fixturePart("ovl1.fa"), fixturePart("ovl2.fa"), fixturePart("ovl3.fa")};
    auto r = overlapAssembly(linear, 20);
    ASSERT_EQ(r.products.size(), 1u) << r.refusal;
    EXPECT_FALSE(r.products[0].circular);
    EXPECT_EQ(r.products[0].sequence.size(), 1500u);
    EXPECT_EQ(r.products[0].orientation, "1,2r,3");
    EXPECT_EQ(overlapAssembly(linear, 31).refusal, "No assembly: the fragments do not overlap by 31 bases");
    const std::vector<CloningPart> ring{fixturePart("ovl3_circular.fa"), fixturePart("ovl1.fa"),
                                        fixturePart("ovl2.fa")};
    r = overlapAssembly(ring, 20);
    ASSERT_EQ(r.products.size(), 1u);
    EXPECT_TRUE(r.products[0].circular);
    EXPECT_EQ(r.products[0].sequence.size(), 1500u);
    EXPECT_EQ(canonicalChecksum(r.products[0].sequence, true),
              canonicalChecksum(linear[0].sequence + iupacReverseComplement(linear[1].sequence).substr(30) +
                                    linear[2].sequence.substr(30),
                                true));
}

TEST(Assembly, GoldenGateByOverhangs) {
    const auto *bsa = enzyme("BsaI");
    auto parts = std::vector<CloningPart>{fixturePart("gg_backbone.fa"), fixturePart("gg_part2_rev.fa"),
                                          fixturePart("gg_part1.fa")};
    auto r = goldenGateAssembly(parts, *bsa);
    ASSERT_EQ(r.refusal, "");
    ASSERT_EQ(r.products.size(), 1u);
    EXPECT_EQ(r.products[0].orientation, "1,3,2r");
    EXPECT_EQ(r.products[0].sequence.size(), 604u + 304 + 404);
    EXPECT_EQ(r.products[0].junctions[0], "BsaI lost");
    struct Case {
        const char *part2, *refusal;
    } cases[] = {
        {"gg_part2_internal.fa", "Part 2 has an internal BsaI site at 342"},
        {"gg_part2_twice.fa", "Overhang AATG used twice"},
        {"gg_part2_palindrome.fa", "Palindromic overhang GATC"},
    };
    for (const auto &c : cases) {
        parts = {fixturePart("gg_backbone.fa"), fixturePart(c.part2), fixturePart("gg_part1.fa")};
        EXPECT_EQ(goldenGateAssembly(parts, *bsa).refusal, c.refusal);
    }
}

TEST(Gel, LogLinearMigrationFittedToTheLadder) {
    for (GelLadder ladder : {GelLadder::OneKb, GelLadder::HundredBp}) {
        const auto sizes = ladderBands(ladder);
        // The ladder is log-linear by construction, so the fit lays it from 0.05 to 0.95.
        EXPECT_NEAR(migration(sizes.front(), ladder), 0.05, 1e-9);
        EXPECT_NEAR(migration(sizes.back(), ladder), 0.95, 1e-9);
        for (std::size_t i = 1; i < sizes.size(); ++i)
            EXPECT_GT(migration(sizes[i], ladder), migration(sizes[i - 1], ladder));
        EXPECT_EQ(migration(1, ladder), 0.99); // held inside the gel
    }
    // A tenfold smaller band runs the same distance further anywhere on the gel.
    EXPECT_NEAR(migration(300, GelLadder::OneKb) - migration(3000, GelLadder::OneKb),
                migration(800, GelLadder::OneKb) - migration(8000, GelLadder::OneKb), 1e-9);
    const auto figure = gelFigure({{"a", {3000, 500}}, {"b", {1200}}}, GelLadder::OneKb);
    std::size_t bands = 0;
    for (const auto &shape : figure.shapes)
        bands += std::holds_alternative<figures::Rect>(shape);
    EXPECT_EQ(bands, 1 + 13 + 3); // the gel, the ladder, the lanes' bands
}
