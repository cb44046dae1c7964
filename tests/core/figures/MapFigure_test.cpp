/*
 * Exercises buildMapFigure, hitAt and featureColour on small generated records. Each test builds a
 * map from a DNA string, a circular flag and a feature list under some MapOptions, then reads the
 * result back from Figure.shapes by variant type: Text shapes are labels, Lines of stroke width
 * 1.5 are cut-site ticks, and the first Circle is the circular backbone. Expected cut positions
 * come independently from findCutSites and the enzyme table. That lets label counts be compared
 * with MapFigure.hiddenLabels and tick counts with the number of cuts.
 */
#include "core/figures/MapFigure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeTable.h"

using namespace basepad;
using namespace basepad::figures;

namespace {

/// A fixed pseudo-random sequence: at 1 kb every four-base site occurs a few times.
std::string randomDna(std::size_t length, unsigned seed) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) {
        // Each step is a linear congruential update that wraps modulo the width of unsigned. Bits
        // 16 and 17 of the new state pick one of the four bases, so a given seed always yields the
        // same sequence.
        seed = seed * 1103515245u + 12345u;
        s += "ACGT"[(seed >> 16) & 3];
    }
    return s;
}

// Linear search of the enzyme table by exact name. A missing name records a non-fatal failure and
// yields 0, so the test goes on with the first table entry instead of stopping.
std::size_t enzymeIndex(std::string_view name) {
    for (std::size_t i = 0; i < kEnzymeCount; ++i)
        if (enzymeTable()[i].name == name)
            return i;
    ADD_FAILURE() << "no enzyme " << name;
    return 0;
}

std::vector<Text> texts(const Figure &f) {
    std::vector<Text> out;
    // Copies every Text shape in drawing order and skips all other shapes.
    for (const auto &s : f.shapes)
        if (const auto *t = std::get_if<Text>(&s))
            out.push_back(*t);
    return out;
}

bool hasText(const Figure &f, const std::string &text) {
    for (const auto &t : texts(f))
        if (t.text == text)
            return true;
    return false;
}

bool overlap(const Rect &a, const Rect &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The site ticks: lines 1.5 wide.
std::vector<Line> siteTicks(const Figure &f) {
    std::vector<Line> out;
    // The width is compared with == 1.5, which is exact for this binary value; lines of any other
    // width are left out.
    for (const auto &s : f.shapes)
        if (const auto *l = std::get_if<Line>(&s); l && l->stroke.width == 1.5)
            out.push_back(*l);
    return out;
}

const Circle *backbone(const Figure &f) {
    // Returns the first Circle in the figure, or nullptr; the tests expect a linear map to draw
    // none.
    for (const auto &s : f.shapes)
        if (const auto *c = std::get_if<Circle>(&s))
            return c;
    return nullptr;
}

Feature feature(std::string type, std::string location, std::string label) {
    Feature f{std::move(type), std::move(location), {}};
    // An empty label adds no qualifier at all, and the labelling test then expects the type name
    // to be drawn instead. A non-empty label is stored wrapped in double quotes.
    if (!label.empty())
        f.qualifiers.push_back({"label", "\"" + label + "\"", true});
    return f;
}

} // namespace

TEST(MapFigure, NoTwoLabelsOverlapOnADenseMap) {
    const std::string dna = randomDna(1000, 7);
    std::vector<Feature> features;
    // Twelve features of 141 bases (from..from+140 inclusive) start every 70 bases, so each
    // overlaps its neighbours; the last, i = 11, runs 771..911 within the 1000 bases. Every third
    // one is a promoter and the rest are CDS, and odd ones lie on the complement strand.
    for (int i = 0; i < 12; ++i) {
        const int from = 1 + i * 70;
        const std::string range = std::to_string(from) + ".." + std::to_string(from + 140);
        features.push_back(feature(i % 3 ? "CDS" : "promoter", i % 2 ? "complement(" + range + ")" : range,
                                   "feature number " + std::to_string(i)));
    }
    for (bool circular : {true, false}) {
        SCOPED_TRACE(circular ? "circular" : "linear");
        MapOptions options;
        options.enzymes = EnzymeChoice::All;
        options.orfMinCodons = 10;
        options.title = "dense";
        const auto map = buildMapFigure({dna, circular, features}, options);
        const auto labels = texts(map.figure);
        std::size_t siteLabels = 0;
        // Only cut-site labels contain " (", as in "EcoR I (102)"; the feature labels here never
        // do.
        for (const auto &t : labels)
            siteLabels += t.text.find(" (") != std::string::npos;
        // Those that do not fit are said to be hidden: none crosses another or a leader.
        ASSERT_GE(siteLabels, 30u);
        // Every label box must lie inside the figure, and no two may intersect. The inner loop
        // starts at i + 1, so each unordered pair is checked once.
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Rect box = textBox(labels[i]);
            EXPECT_GE(box.x, 0);
            EXPECT_GE(box.y, 0);
            EXPECT_LE(box.x + box.width, map.figure.width);
            EXPECT_LE(box.y + box.height, map.figure.height);
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(overlap(box, textBox(labels[j]))) << labels[i].text << " / " << labels[j].text;
        }
    }
}

TEST(MapFigure, LabelsEveryChosenEnzymeAndLabelledFeature) {
    const std::string dna = randomDna(3000, 11);
    // The source feature spans the whole record and must not be drawn. The unlabelled misc_feature
    // must show its type name. The origin's join crosses the end of the 3000 bases and wraps to
    // base 1.
    const std::vector<Feature> features = {feature("source", "1..3000", "whole"), feature("gene", "100..400", "lacZ"),
                                           feature("CDS", "complement(join(500..600,700..900))", "bla"),
                                           feature("misc_feature", "1000..1100", ""),
                                           feature("rep_origin", "join(2900..3000,1..50)", "ori")};
    // The expected counts below use this list only under EnzymeChoice::Listed; the other choices
    // are counted over the whole table.
    const std::vector<std::size_t> listed = {enzymeIndex("EcoR I"), enzymeIndex("Hind III"), enzymeIndex("Sau 3A")};
    for (bool circular : {true, false}) {
        SCOPED_TRACE(circular ? "circular" : "linear");
        for (EnzymeChoice choice : {EnzymeChoice::Unique, EnzymeChoice::All, EnzymeChoice::Listed}) {
            MapOptions options;
            options.enzymes = choice;
            options.listed = listed;
            const auto map = buildMapFigure({dna, circular, features}, options);
            std::vector<std::size_t> all(kEnzymeCount);
            for (std::size_t i = 0; i < kEnzymeCount; ++i)
                all[i] = i;
            // Every cut is marked; its label shows unless the map says it was left out for want of room.
            std::size_t expected = 0, shown = 0;
            // The expectation is rebuilt from findCutSites rather than from the map: over the
            // listed enzymes for Listed and over every table entry otherwise. Under Unique, only
            // enzymes with exactly one cut count.
            for (const auto &cuts : findCutSites(dna, circular, choice == EnzymeChoice::Listed ? listed : all)) {
                if (cuts.cuts.empty() || (choice == EnzymeChoice::Unique && cuts.cuts.size() != 1))
                    continue;
                for (std::size_t cut : cuts.cuts) {
                    const std::string label =
                        std::string(enzymeTable()[cuts.enzyme].name) + " (" + std::to_string(cut) + ")";
                    // A label reads "name (position)", so the enzyme name and the cut position
                    // together must match a drawn Text exactly.
                    shown += hasText(map.figure, label);
                    ++expected;
                }
            }
            EXPECT_GT(expected, 0u);
            // Every expected label is either drawn or counted as hidden, and only
            // EnzymeChoice::All may hide any.
            EXPECT_EQ(shown + map.hiddenLabels, expected);
            if (choice != EnzymeChoice::All) {
                EXPECT_EQ(map.hiddenLabels, 0u);
            }
            // A tick is drawn for every cut whether or not its label is hidden, so the tick count
            // equals expected.
            EXPECT_EQ(siteTicks(map.figure).size(), expected);
            for (const char *label : {"lacZ", "bla", "ori", "misc_feature"})
                EXPECT_TRUE(hasText(map.figure, label)) << label;
            EXPECT_FALSE(hasText(map.figure, "whole")); // the source feature is not drawn
        }
    }
}

TEST(MapFigure, CircleOrLineWithTicksWhereTheCutsAre) {
    // EcoR I cuts G^AATTC: after base 100 and base 700 -> cuts 101 and 701 (1-based, first base right).
    std::string dna(1200, 'A');
    // GAATTC goes at 0-based 100..105, which is bases 101..106. The second copy sits at 701..706
    // and AAGCTT at 1001..1006. The rest is all A, so neither enzyme has any other site.
    dna.replace(100, 6, "GAATTC");
    dna.replace(700, 6, "GAATTC");
    dna.replace(1000, 6, "AAGCTT");
    MapOptions options;
    options.enzymes = EnzymeChoice::Listed;
    options.listed = {enzymeIndex("EcoR I"), enzymeIndex("Hind III")};
    // The labels give 102, 702 and 1002: the 1-based number of the base just right of each cut,
    // one more than the 101, 701 and 1001 bases before it.
    const std::map<std::string, double> cut = {{"EcoR I (102)", 102}, {"EcoR I (702)", 702}, {"Hind III (1002)", 1002}};

    const auto linear = buildMapFigure({dna, false, {}}, options);
    // A linear map draws no backbone circle.
    EXPECT_EQ(backbone(linear.figure), nullptr);
    auto ticks = siteTicks(linear.figure);
    ASSERT_EQ(ticks.size(), 3u);
    for (const auto &[label, position] : cut)
        EXPECT_TRUE(hasText(linear.figure, label)) << label;
    // x grows with the cut position at one scale along the line.
    std::vector<double> xs;
    for (const auto &t : ticks)
        xs.push_back(t.from.x);
    std::sort(xs.begin(), xs.end());
    // The cuts lie 600 and 300 bases apart (101, 701, 1001), so a single pixels-per-base scale
    // makes both gap ratios agree.
    EXPECT_NEAR((xs[1] - xs[0]) / 600.0, (xs[2] - xs[1]) / 300.0, 1e-9);
    // The scale is fixed at (900 − 2·40)/1200 ≈ 0.683 pixels per base, so the first gap is 410
    // pixels.
    EXPECT_NEAR((xs[1] - xs[0]) / 600.0, (900 - 2 * 40) / 1200.0, 1e-9);

    const auto circular = buildMapFigure({dna, true, {}}, options);
    const Circle *circle = backbone(circular.figure);
    ASSERT_NE(circle, nullptr);
    ticks = siteTicks(circular.figure);
    ASSERT_EQ(ticks.size(), 3u);
    std::set<long> degrees;
    for (const auto &t : ticks) {
        // Clockwise from the top: the angle of the tick's outer end about the centre.
        const double dx = t.to.x - circle->centre.x, dy = t.to.y - circle->centre.y;
        // The outer end of each tick lies 8 units beyond the backbone radius.
        EXPECT_NEAR(std::hypot(dx, dy), circle->radius + 8, 1e-6);
        // atan2(dx, −dy) gives 0 for a point straight above the centre and 90 for one straight to
        // its right. Negative results are shifted by 360, and the angle is kept in tenths of a
        // degree.
        double a = std::atan2(dx, -dy) * 180 / std::numbers::pi;
        degrees.insert(std::lround((a < 0 ? a + 360 : a) * 10));
    }
    // Cut 101 of 1200 lies 101/1200 of a turn round, which is 30.3° and is stored as 303; cuts 701
    // and 1001 give 2103 and 3003. Comparing sets ignores the order of the ticks.
    EXPECT_EQ(degrees, (std::set<long>{std::lround(101 * 3600 / 1200.0), std::lround(701 * 3600 / 1200.0),
                                       std::lround(1001 * 3600 / 1200.0)}));
}

TEST(MapFigure, ZoomWidensTheLineAndEnlargesTheCircle) {
    const std::string dna = randomDna(2000, 3);
    MapOptions options;
    const auto line1 = buildMapFigure({dna, false, {}}, options);
    const auto circle1 = buildMapFigure({dna, true, {}}, options);
    // Zoom 2 must exactly double the linear width and the circle radius. The circular figure only
    // has to grow in height.
    options.zoom = 2;
    const auto line2 = buildMapFigure({dna, false, {}}, options);
    const auto circle2 = buildMapFigure({dna, true, {}}, options);
    EXPECT_DOUBLE_EQ(line2.figure.width, 2 * line1.figure.width);
    ASSERT_TRUE(backbone(circle1.figure) && backbone(circle2.figure));
    EXPECT_DOUBLE_EQ(backbone(circle2.figure)->radius, 2 * backbone(circle1.figure)->radius);
    EXPECT_GT(circle2.figure.height, circle1.figure.height);
}

TEST(MapFigure, HitsNameTheItemAndItsRange) {
    std::string dna = randomDna(2000, 5);
    dna.replace(1500, 6, "GAATTC");
    const std::vector<Feature> features = {feature("gene", "complement(200..450)", "tetR"),
                                           feature("misc_feature", "join(1900..2000,1..30)", "across")};
    MapOptions options;
    options.enzymes = EnzymeChoice::Listed;
    options.listed = {enzymeIndex("EcoR I")};
    options.orfMinCodons = 20;
    for (bool circular : {true, false}) {
        SCOPED_TRACE(circular ? "circular" : "linear");
        const auto map = buildMapFigure({dna, circular, features}, options);
        for (const auto &t : texts(map.figure)) {
            const Rect box = textBox(t);
            // Each label is hit-tested at the centre of its box, so a label must map back to the
            // item it names.
            const MapHit *hit = hitAt(map, {box.x + box.width / 2, box.y + box.height / 2});
            if (t.text == "tetR") {
                ASSERT_NE(hit, nullptr);
                EXPECT_EQ(hit->kind, MapItemKind::Feature);
                // The 1-based range 200..450 comes back as from 199 and to 450: a 0-based start
                // and an exclusive end.
                EXPECT_EQ(hit->from, 199u);
                EXPECT_EQ(hit->to, 450u);
            } else if (t.text == "across") {
                ASSERT_NE(hit, nullptr);
                // On a circle, the join that wraps past base 2000 becomes 1899..2030, with its end
                // running 30 beyond the length. A linear map gives the whole record, 0..2000.
                EXPECT_EQ(hit->from, circular ? 1899u : 0u);
                EXPECT_EQ(hit->to, circular ? 2030u : 2000u);
            } else if (t.text.rfind("EcoR I (", 0) == 0) {
                ASSERT_NE(hit, nullptr);
                EXPECT_EQ(hit->kind, MapItemKind::Site);
                EXPECT_EQ(hit->name, "EcoR I");
                // G^AATTC: the site starts one base before the cut.
                const std::size_t cut = std::stoul(t.text.substr(8));
                EXPECT_EQ(hit->from, cut - 2);
                EXPECT_EQ(hit->to, cut + 4);
            }
        }
        bool orf = false;
        // With orfMinCodons at 20, the random bases must still yield at least one open reading
        // frame among the hits.
        for (const auto &h : map.hits)
            orf = orf || h.kind == MapItemKind::Orf;
        EXPECT_TRUE(orf);
        // A point at the corner of the figure hits no item.
        EXPECT_EQ(hitAt(map, {1, 1}), nullptr);
    }
}

TEST(MapFigure, FeatureColoursAreLightAndStable) {
    const Colour gene = featureColour("gene");
    // The colour for "gene" is pinned to exact channel values.
    EXPECT_EQ((std::array<int, 3>{gene.r, gene.g, gene.b}), (std::array<int, 3>{0xff, 0xf2, 0xb3}));
    const Colour other = featureColour("mobile_element");
    // Two calls with the same type must give the same colour; only the red channel is compared.
    EXPECT_EQ(other.r, featureColour("mobile_element").r);
    // Lightness 225 of 255: the strongest channel is light, the weakest still above mid grey.
    EXPECT_GE(std::max({other.r, other.g, other.b}), 240);
    EXPECT_GE(std::min({other.r, other.g, other.b}), 200);
}

TEST(MapFigure, AnEmptyOrTinySequenceStillDraws) {
    // Lengths 0, 1 and 6 are each drawn with all enzymes, single-codon ORFs and a feature 1..6
    // that runs past the shorter two. The size label must read "0 bp", "1 bp" and "6 bp".
    for (const char *dna : {"", "A", "GAATTC"})
        for (bool circular : {true, false}) {
            MapOptions options;
            options.enzymes = EnzymeChoice::All;
            options.orfMinCodons = 1;
            const auto map = buildMapFigure({dna, circular, {feature("gene", "1..6", "g")}}, options);
            EXPECT_GT(map.figure.width, 0);
            EXPECT_GT(map.figure.height, 0);
            EXPECT_TRUE(hasText(map.figure, std::to_string(std::string_view(dna).size()) + " bp"));
        }
}
