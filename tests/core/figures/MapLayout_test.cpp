// The map's layout on crowded records: labels apart, no line through a label, a page-shaped figure.
#include "core/figures/MapFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/restriction/EnzymeTable.h"

using namespace basepad;
using namespace basepad::figures;

namespace {

// This is the same linear congruential generator as in the map tests, with the string reserved up
// front; equal seeds give equal bases.
std::string randomDna(std::size_t length, unsigned seed) {
    std::string s;
    s.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        s += "ACGT"[(seed >> 16) & 3];
    }
    return s;
}

// Every qualifier value is stored wrapped in double quotes, in the given order, so several can be
// set at once, such as gene and product.
Feature feature(std::string type, std::string location, std::vector<std::pair<std::string, std::string>> qualifiers) {
    Feature f{std::move(type), std::move(location), {}};
    for (auto &[key, value] : qualifiers)
        f.qualifiers.push_back({key, "\"" + value + "\"", true});
    return f;
}

// Builds a 1-based inclusive range, wrapped in complement() when reverse is set: range(5, 9, true)
// gives "complement(5..9)".
std::string range(std::size_t from, std::size_t to, bool reverse) {
    const std::string r = std::to_string(from) + ".." + std::to_string(to);
    return reverse ? "complement(" + r + ")" : r;
}

/// A record for a map: the subject only views the bases.
struct Record {
    std::string dna;
    bool circular = true;
    std::vector<Feature> features;
    // The subject is built from the record's members on each call, so a change to circular made
    // before the call reaches the map.
    MapSubject subject() const { return {dna, circular, features}; }
};

/// A 4 kb vector: a run of six-base sites packed into 60 bases, a marker gene, an origin, a promoter.
Record cloningVector() {
    std::string dna = randomDna(4000, 21);
    const std::string sites = "AAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCGGGTACCGAGCTCGAATTCACT";
    // The 60 bases overwrite 0-based 400..459, which is bases 401..460. This packs many six-base
    // sites into one short stretch inside the lacZ alpha range 340..700.
    dna.replace(400, sites.size(), sites);
    // The bla gene and its CDS share a range and a gene name, which the label test uses to check
    // that they get one shared label. The origin's note must never become a label.
    return {std::move(dna),
            true,
            {feature("promoter", "300..330", {{"label", "lac promoter"}}),
             feature("CDS", "complement(340..700)", {{"label", "lacZ alpha"}}),
             feature("rep_origin", "1500..2100", {{"label", "ori"}, {"note", "high-copy-number origin"}}),
             feature("gene", "complement(2300..3160)", {{"gene", "bla"}}),
             feature("CDS", "complement(2300..3160)", {{"gene", "bla"}, {"product", "beta-lactamase"}})}};
}

/// A 10 kb plasmid with 40 features, many overlapping.
Record crowdedPlasmid() {
    Record subject{randomDna(10000, 5), true, {}};
    for (std::size_t i = 0; i < 40; ++i) {
        // Starts step by 997 modulo 9500, and ends add 80 to 979 bases, clipped at 10000. For
        // example, i = 1 gives 998..1209 and i = 10 gives 471..961, so features land all over the
        // record and many overlap. Every third one is on the complement strand.
        const std::size_t from = 1 + (i * 997) % 9500;
        const std::size_t to = from + 80 + (i * 131) % 900;
        subject.features.push_back(feature(i % 4 == 0   ? "promoter"
                                           : i % 4 == 1 ? "CDS"
                                           : i % 4 == 2 ? "misc_feature"
                                                        : "terminator",
                                           range(from, std::min<std::size_t>(to, 10000), i % 3 == 0),
                                           {{"label", "element " + std::to_string(i)}}));
    }
    return subject;
}

/// A 150 kb genome record: 240 genes each with its CDS, on both strands.
Record genomeRecord() {
    Record subject{randomDna(150000, 9), true, {}};
    for (std::size_t i = 0; i < 240; ++i) {
        // Genes start every 620 bases and span 301 to 580 bases, on alternating strands; the last,
        // i = 239, spans 148181..148644 within 150000. Each gene is paired with a CDS on the same
        // range and with the same name.
        const std::size_t from = 1 + i * 620;
        const std::string where = range(from, from + 300 + (i * 37) % 280, i % 2 == 1);
        const std::string name = "ycf" + std::to_string(i);
        subject.features.push_back(feature("gene", where, {{"gene", name}}));
        subject.features.push_back(feature("CDS", where, {{"gene", name}, {"product", "hypothetical protein"}}));
    }
    return subject;
}

std::vector<Text> labelsOf(const Figure &figure) {
    std::vector<Text> out;
    for (const auto &shape : figure.shapes)
        if (const auto *t = std::get_if<Text>(&shape))
            out.push_back(*t);
    return out;
}

bool overlap(const Rect &a, const Rect &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// Whether the segment passes through the inside of the box (touching its edge is not crossing).
bool crosses(Point a, Point b, Rect box) {
    // This is Liang–Barsky clipping: the segment a + t(b − a), for t in [0, 1], is tested against
    // the four edges of the box after the box is shrunk by 0.25 on every side.
    const double inset = 0.25;
    box = {box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset, std::nullopt, std::nullopt};
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.x, box.x + box.width - a.x, a.y - box.y, box.y + box.height - a.y};
    for (int i = 0; i < 4; ++i) {
        // p = 0 means the segment runs parallel to this edge. It misses the box if it lies outside
        // that edge (q < 0); otherwise this edge sets no limit.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // Where the segment enters through this edge t0 rises, and where it leaves t1 falls. Once
        // t0 passes t1, no part of the segment is inside.
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // A segment lying wholly inside the shrunk box also counts as crossing.
    return true;
}

/// The straight pieces every line, outline and ring of the figure draws.
std::vector<std::pair<Point, Point>> strokesOf(const Figure &figure) {
    std::vector<std::pair<Point, Point>> out;
    for (const auto &shape : figure.shapes) {
        // A Line gives one piece and an open path gives its consecutive points. A closed path of
        // three or more points also adds its closing edge, and a rectangle gives its four sides.
        // Text shapes give none.
        if (const auto *l = std::get_if<Line>(&shape)) {
            out.push_back({l->from, l->to});
        } else if (const auto *p = std::get_if<Path>(&shape)) {
            for (std::size_t i = 0; i + 1 < p->points.size(); ++i)
                out.push_back({p->points[i], p->points[i + 1]});
            if (p->closed && p->points.size() > 2)
                out.push_back({p->points.back(), p->points.front()});
        } else if (const auto *r = std::get_if<Rect>(&shape)) {
            const Point a{r->x, r->y}, b{r->x + r->width, r->y}, c{r->x + r->width, r->y + r->height},
                d{r->x, r->y + r->height};
            out.insert(out.end(), {{a, b}, {b, c}, {c, d}, {d, a}});
        } else if (const auto *c = std::get_if<Circle>(&shape)) {
            // A circle is approximated by 720 chords of half a degree (π/360 radians) each.
            for (int i = 0; i < 720; ++i) {
                const double a0 = i * std::numbers::pi / 360, a1 = (i + 1) * std::numbers::pi / 360;
                out.push_back({{c->centre.x + c->radius * std::cos(a0), c->centre.y + c->radius * std::sin(a0)},
                               {c->centre.x + c->radius * std::cos(a1), c->centre.y + c->radius * std::sin(a1)}});
            }
        }
    }
    return out;
}

void expectTidyPage(const MapFigure &map) {
    const Figure &figure = map.figure;
    // Neither side may exceed 2000, and neither may be more than 1.7 times the other, with one
    // unit of slack.
    EXPECT_LE(figure.width, 2000);
    EXPECT_LE(figure.height, 2000);
    EXPECT_LE(figure.width, 1.7 * figure.height + 1);
    EXPECT_LE(figure.height, 1.7 * figure.width + 1);

    const auto labels = labelsOf(figure);
    std::vector<Rect> boxes;
    // Every label box must lie wholly inside the figure.
    for (const Text &t : labels) {
        const Rect box = textBox(t);
        EXPECT_GE(box.x, 0) << t.text;
        EXPECT_GE(box.y, 0) << t.text;
        EXPECT_LE(box.x + box.width, figure.width) << t.text;
        EXPECT_LE(box.y + box.height, figure.height) << t.text;
        boxes.push_back(box);
    }
    int faults = 0;
    // The outer loops stop starting new checks once ten faults are recorded, so a broken layout
    // does not flood the output.
    for (std::size_t i = 0; i < boxes.size() && faults < 10; ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (overlap(boxes[i], boxes[j])) {
                ADD_FAILURE() << "\"" << labels[i].text << "\" overlaps \"" << labels[j].text << "\"";
                ++faults;
            }
    // Every stroke is checked against every label box, so a leader must stop at the edge of its
    // own label; the 0.25 inset in crosses lets it touch.
    for (const auto &[a, b] : strokesOf(figure)) {
        for (std::size_t i = 0; i < boxes.size() && faults < 10; ++i)
            if (crosses(a, b, boxes[i])) {
                ADD_FAILURE() << "a line from (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y
                              << ") crosses \"" << labels[i].text << "\"";
                ++faults;
            }
    }
    // The hidden-label note must be drawn exactly when some labels are hidden, and it must carry
    // their count, as in "3 labels hidden: zoom in".
    const std::string note = std::to_string(map.hiddenLabels) + " labels hidden: zoom in";
    EXPECT_EQ(std::any_of(labels.begin(), labels.end(), [&](const Text &t) { return t.text == note; }),
              map.hiddenLabels > 0);
}

std::size_t count(const Figure &figure, const std::string &label) {
    const auto labels = labelsOf(figure);
    return static_cast<std::size_t>(
        std::count_if(labels.begin(), labels.end(), [&](const Text &t) { return t.text == label; }));
}

} // namespace

TEST(MapLayout, CrowdedRecordsGiveTidyPages) {
    struct Case {
        const char *name;
        Record record;
        EnzymeChoice enzymes;
    };
    std::vector<Case> cases;
    cases.push_back({"cloning vector", cloningVector(), EnzymeChoice::Unique});
    cases.push_back({"all enzymes on 4 kb", {randomDna(4000, 3), true, {}}, EnzymeChoice::All});
    cases.push_back({"40 features on 10 kb", crowdedPlasmid(), EnzymeChoice::Unique});
    cases.push_back({"genome", genomeRecord(), EnzymeChoice::Unique});
    for (auto &c : cases)
        for (bool circular : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (circular ? ", circular" : ", linear"));
            // The same record is reused for both topologies by flipping its flag before subject()
            // is called.
            c.record.circular = circular;
            MapOptions options;
            options.enzymes = c.enzymes;
            options.title = "pTest";
            const MapFigure map = buildMapFigure(c.record.subject(), options);
            expectTidyPage(map);
            // The title is drawn as a Text only on circular maps, and there only once.
            EXPECT_EQ(count(map.figure, "pTest"), circular ? 1u : 0u) << "the name stands whole in the circle";
        }
}

TEST(MapLayout, RangesAndZoomShowWhatAWholeMapHides) {
    const Record record{randomDna(12000, 3), true, {}};
    const MapSubject subject = record.subject();
    MapOptions options;
    options.enzymes = EnzymeChoice::All;
    const MapFigure whole = buildMapFigure(subject, options);
    // Twelve kilobases cut by all enzymes must crowd the unzoomed whole map enough to hide some
    // labels.
    ASSERT_GT(whole.hiddenLabels, 0u);
    // Limiting the map to 1000..1300 must leave room for every label.
    options.rangeStart = 1000;
    options.rangeEnd = 1300;
    const MapFigure part = buildMapFigure(subject, options);
    expectTidyPage(part);
    EXPECT_EQ(part.hiddenLabels, 0u);
    // Every cut in the range is labelled with its place on the whole record, none outside it.
    for (const Text &t : labelsOf(part.figure)) {
        const auto open = t.text.rfind(" (");
        // Only texts ending in a parenthesised number and holding no ".." are read as cut
        // positions; all other text is skipped.
        if (open == std::string::npos || t.text.back() != ')' || t.text.find("..") != std::string::npos)
            continue;
        const std::size_t cut = std::stoul(t.text.substr(open + 2));
        // Positions must fall in 1001..1300, because cuts are numbered on the whole record, not
        // from the start of the range.
        EXPECT_GT(cut, 1000u) << t.text;
        EXPECT_LE(cut, 1300u) << t.text;
    }
    // With the range cleared to 0..0, zoom 3 alone must hide fewer labels than the unzoomed whole
    // map.
    options.rangeStart = options.rangeEnd = 0;
    options.zoom = 3;
    EXPECT_LT(buildMapFigure(subject, options).hiddenLabels, whole.hiddenLabels);
}

TEST(MapLayout, OneLabelPerFeatureNeverANote) {
    // Default options are used, and only the label text chosen for features is counted.
    const MapFigure map = buildMapFigure(cloningVector().subject(), {});
    EXPECT_EQ(count(map.figure, "bla"), 1u) << "the gene and its CDS share one label";
    EXPECT_EQ(count(map.figure, "ori"), 1u);
    EXPECT_EQ(count(map.figure, "high-copy-number origin"), 0u);
    struct Case {
        std::vector<std::pair<std::string, std::string>> qualifiers;
        const char *label;
    };
    // The cases show how the label text is chosen. Label beats gene, product beats locus_tag and
    // note, and locus_tag beats note. A note alone falls back to the feature type.
    const Case cases[] = {
        {{{"note", "a note"}, {"locus_tag", "b0001"}, {"product", "thr operon leader"}}, "thr operon leader"},
        {{{"locus_tag", "b0001"}, {"note", "a note"}}, "b0001"},
        {{{"note", "a note"}}, "misc_feature"},
        {{{"gene", "thrL"}, {"label", "leader"}}, "leader"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapFeatureLabel(feature("misc_feature", "1..10", c.qualifiers)), c.label);
}
