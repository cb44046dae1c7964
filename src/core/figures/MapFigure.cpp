#include "core/figures/MapFigure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_map>

#include "core/documents/FeatureSpans.h"
#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeSites.h"
#include "core/restriction/EnzymeTable.h"
#include "core/tools/GeneticCodes.h"
#include "core/tools/SixFrameOrfs.h"

namespace basepad::figures {
namespace {

constexpr double kMargin = 24;
constexpr double kLabelSize = 10;
constexpr double kScaleSize = 9;
constexpr double kTitleSize = 14;
constexpr double kTick = 8;
constexpr double kFeatureHeight = 12;
constexpr double kOrfHeight = 7;
constexpr double kLabelGap = 4;
constexpr double kPi = std::numbers::pi;
constexpr Colour kGrey{110, 110, 110, 255};
constexpr Colour kOrfColour{150, 190, 150, 255};

/// One marked cut: the enzyme, its 1-based cut position (the first base right of the cut) and
/// the recognition site it belongs to.
struct Mark {
    std::size_t enzyme = 0;
    std::size_t position = 0;
    std::size_t siteFrom = 0;
    std::size_t siteTo = 0;
    std::string label;
    std::string name;
};

/// A feature or ORF as a stretch along the sequence: 0-based start, end exclusive (past the
/// length when it runs across the origin), pointing towards the end or the start.
struct Stretch {
    MapItemKind kind = MapItemKind::Feature;
    std::size_t start = 0;
    std::size_t end = 0;
    bool forward = true;
    std::string label;
    std::string name;
    Colour colour;
};

Colour darker(Colour c) {
    return {static_cast<std::uint8_t>(c.r * 0.55), static_cast<std::uint8_t>(c.g * 0.55),
            static_cast<std::uint8_t>(c.b * 0.55), c.a};
}

std::vector<Mark> setMarks(std::string_view text, bool circular, const MapOptions &options) {
    std::vector<Mark> marks;
    const auto &set = *options.enzymeSet;
    for (const auto &found : findEnzymeSites(text, circular, set)) {
        if (options.enzymes == EnzymeChoice::Unique && found.cuts.size() != 1)
            continue;
        const auto order = static_cast<std::size_t>(std::find(set.begin(), set.end(), found.enzyme) - set.begin());
        for (const auto &s : found.sites)
            for (const auto &c : s.cuts) {
                Mark m{order, c.top + 1,         s.position - 1, s.position - 1 + found.enzyme->site.size(),
                       {},    found.enzyme->name};
                m.label = m.name + " (" + std::to_string(m.position) + ")";
                marks.push_back(std::move(m));
            }
    }
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) {
        return a.position != b.position ? a.position < b.position : a.enzyme < b.enzyme;
    });
    marks.erase(
        std::unique(marks.begin(), marks.end(),
                    [](const Mark &a, const Mark &b) { return a.position == b.position && a.enzyme == b.enzyme; }),
        marks.end());
    return marks;
}

std::vector<Mark> chosenMarks(std::string_view text, bool circular, const MapOptions &options) {
    if (options.enzymeSet)
        return setMarks(text, circular, options);
    std::vector<std::size_t> enzymes;
    if (options.enzymes == EnzymeChoice::Listed) {
        enzymes = options.listed;
    } else {
        for (std::size_t i = 0; i < kEnzymeCount; ++i)
            enzymes.push_back(i);
    }
    std::vector<Mark> marks;
    for (const auto &cuts : findCutSites(text, circular, enzymes)) {
        const auto &enzyme = enzymeTable()[cuts.enzyme];
        const std::size_t siteLength = enzyme.site.size();
        // An enzyme whose cut is unknown is marked at its sites.
        const bool known = cutOffset(cuts.enzyme).known;
        if (options.enzymes == EnzymeChoice::Unique && (known ? cuts.cuts.size() : cuts.sites.size()) != 1)
            continue;
        std::vector<Mark> own;
        if (known) {
            std::unordered_map<std::size_t, std::size_t> siteOfCut;
            for (const auto &s : cuts.sites)
                if (s.cut)
                    siteOfCut.emplace(*s.cut, s.position - 1);
            for (std::size_t cut : cuts.cuts)
                own.push_back({cuts.enzyme, cut, siteOfCut[cut], 0, {}, {}});
        } else {
            for (const auto &s : cuts.sites)
                own.push_back({cuts.enzyme, s.position, s.position - 1, 0, {}, {}});
        }
        for (auto &m : own) {
            m.siteTo = m.siteFrom + siteLength;
            m.name = enzyme.name;
            m.label = m.name + " (" + std::to_string(m.position) + ")";
            marks.push_back(std::move(m));
        }
    }
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) {
        return a.position != b.position ? a.position < b.position : a.enzyme < b.enzyme;
    });
    return marks;
}

std::vector<Stretch> chosenStretches(const MapSubject &subject, const MapOptions &options) {
    const std::size_t length = subject.sequence.size();
    std::vector<Stretch> stretches;
    if (options.features)
        for (const auto &f : subject.features) {
            // The source feature spans the whole record, as under the DNA window's text.
            if (f.type == "source")
                continue;
            const auto spans = featureSpans(f.location, length, subject.circular);
            if (spans.empty())
                continue;
            Stretch s;
            s.kind = MapItemKind::Feature;
            s.start = spans.front().start;
            s.end = spans.back().end;
            if (subject.circular && s.end <= s.start) {
                s.end += length; // joined across the origin
            } else {
                for (const auto &span : spans) {
                    s.start = std::min(s.start, span.start);
                    s.end = std::max(s.end, span.end);
                }
            }
            if (s.start >= length)
                continue;
            s.end = std::min(s.end, subject.circular ? s.start + length : length);
            s.forward = f.location.find("complement(") == std::string::npos;
            s.label = featureLabel(f);
            s.name = s.label.empty() ? f.type : s.label;
            s.colour = featureColour(f.type);
            stretches.push_back(std::move(s));
        }
    if (options.orfMinCodons > 0) {
        OrfOptions orfOptions;
        orfOptions.minCodons = options.orfMinCodons;
        orfOptions.circular = subject.circular;
        for (const auto &orf : findSixFrameOrfs(subject.sequence, *geneticCode(1), orfOptions)) {
            Stretch s;
            s.kind = MapItemKind::Orf;
            s.forward = orf.strand == '+';
            const std::size_t first = s.forward ? orf.from : orf.to, last = s.forward ? orf.to : orf.from;
            s.start = first - 1;
            s.end = last >= first ? last : last + length;
            s.name = "ORF " + std::to_string(orf.from) + ".." + std::to_string(orf.to);
            s.colour = kOrfColour;
            stretches.push_back(std::move(s));
        }
    }
    return stretches;
}

/// Greedy lanes: each stretch (given as an interval of pixels or bases) goes to the first lane
/// whose last interval ends before it starts.
std::vector<std::size_t> assignLanes(const std::vector<std::pair<double, double>> &spans, double gap) {
    std::vector<std::size_t> order(spans.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return spans[a].first < spans[b].first; });
    std::vector<double> laneEnd;
    std::vector<std::size_t> lane(spans.size());
    for (std::size_t i : order) {
        std::size_t l = 0;
        while (l < laneEnd.size() && laneEnd[l] + gap > spans[i].first)
            ++l;
        if (l == laneEnd.size())
            laneEnd.push_back(0);
        laneEnd[l] = spans[i].second;
        lane[i] = l;
    }
    return lane;
}

/// Spreads wanted positions (ascending) apart by at least `spacing`, moving each cluster of
/// crowded labels as little as possible from where its members want to be.
std::vector<double> spreadApart(const std::vector<double> &wanted, double spacing) {
    struct Cluster {
        std::size_t first, count;
        double sum; // of wanted[i] - (i - first) * spacing
        double start() const { return sum / static_cast<double>(count); }
    };
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        clusters.push_back({i, 1, wanted[i]});
        while (clusters.size() > 1) {
            Cluster &last = clusters.back(), &before = clusters[clusters.size() - 2];
            if (before.start() + static_cast<double>(before.count) * spacing <= last.start())
                break;
            before.sum += last.sum - static_cast<double>(before.count * last.count) * spacing;
            before.count += last.count;
            clusters.pop_back();
        }
    }
    std::vector<double> placed(wanted.size());
    for (const auto &c : clusters)
        for (std::size_t k = 0; k < c.count; ++k)
            placed[c.first + k] = c.start() + static_cast<double>(k) * spacing;
    return placed;
}

/// A round step between scale labels that leaves at least minPixels between them.
std::size_t scaleStep(double pixelsPerBase, double minPixels) {
    for (std::size_t decade = 1;; decade *= 10)
        for (std::size_t f : {1, 2, 5})
            if (static_cast<double>(f * decade) * pixelsPerBase >= minPixels || f * decade > (std::size_t{1} << 60))
                return f * decade;
}

Rect boundsOf(const std::vector<Point> &points) {
    double x0 = points.front().x, x1 = x0, y0 = points.front().y, y1 = y0;
    for (const auto &p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0, std::nullopt, std::nullopt};
}

Rect grown(Rect r, double by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by, std::nullopt, std::nullopt};
}

class Builder {
public:
    Builder(const MapSubject &subject, const MapOptions &options)
        : subject_(subject), options_(options), length_(subject.sequence.size()),
          zoom_(std::clamp(options.zoom, 0.25, 64.0)) {}

    MapFigure build() {
        const auto marks = chosenMarks(subject_.sequence, subject_.circular, options_);
        const auto stretches = chosenStretches(subject_, options_);
        if (subject_.circular)
            circular(marks, stretches);
        else
            linear(marks, stretches);
        normalise();
        return std::move(map_);
    }

private:
    void text(Point at, const std::string &s, double size, TextAnchor anchor, Colour colour = kBlack,
              bool bold = false) {
        map_.figure.shapes.push_back(Text{at, s, size, colour, anchor, bold, 0});
    }
    void line(Point a, Point b, Colour colour = kBlack, double width = 1) {
        map_.figure.shapes.push_back(Line{a, b, Stroke{colour, width}});
    }
    void hit(MapItemKind kind, const std::string &name, std::size_t from, std::size_t to, Rect box) {
        box.fill.reset();
        box.stroke.reset();
        map_.hits.push_back({kind, name, from, to, box});
    }
    std::string titleText() const {
        const std::string bp = std::to_string(length_) + " bp";
        return options_.title.empty() ? bp : options_.title + "  " + bp;
    }

    // ---- linear: a line across, site labels stacked above, arrows in lanes below ----
    void linear(const std::vector<Mark> &marks, const std::vector<Stretch> &stretches) {
        const double width = 900 * zoom_;
        const double left = kMargin + 16, axis = width - 2 * left;
        const double perBase = axis / static_cast<double>(std::max<std::size_t>(length_, 1));
        auto xAt = [&](std::size_t offset) { return left + static_cast<double>(offset) * perBase; };

        // Site labels, left to right, each centred over its tick in the lowest row where it fits
        // without a leader line running through a label: not through a lower label on its way up,
        // and no higher label's leader through it.
        struct Placed {
            double left, width;
            std::size_t row;
        };
        std::vector<Placed> placed;
        std::vector<double> rowRight, rowLeader; // per row: right end of its labels, last leader x
        std::vector<double> above;
        for (const auto &m : marks) {
            const double w = textWidth(m.label, kLabelSize);
            const double x = xAt(m.position - 1);
            const double l = std::clamp(x - w / 2, kMargin, std::max(kMargin, width - kMargin - w));
            const std::size_t rows = rowRight.size();
            above.assign(rows + 1, -1e300);
            for (std::size_t r = rows; r-- > 0;)
                above[r] = std::max(above[r + 1], rowLeader[r]);
            std::size_t row = rows;
            double below = -1e300;
            for (std::size_t r = 0; r < rows; below = std::max(below, rowRight[r]), ++r)
                if (rowRight[r] + kLabelGap <= l && above[r + 1] < l && below < x) {
                    row = r;
                    break;
                }
            if (row == rows) {
                rowRight.push_back(-1e300);
                rowLeader.push_back(-1e300);
            }
            rowRight[row] = l + w;
            rowLeader[row] = x;
            placed.push_back({l, w, row});
        }
        const double rowHeight = kLabelSize + 4;
        const double backbone = kTitleSize + 16 + static_cast<double>(rowRight.size()) * rowHeight + 10 + kTick;
        text({left, kTitleSize}, titleText(), kTitleSize, TextAnchor::Start, kBlack, true);

        // The line and its scale underneath.
        line({left, backbone}, {left + axis, backbone}, kBlack, 2);
        const std::size_t step = scaleStep(perBase, textWidth(std::to_string(length_), kScaleSize) + 12);
        for (std::size_t p = 0; p <= length_; p += step) {
            const double x = xAt(p);
            line({x, backbone}, {x, backbone + 5}, kGrey);
            text({x, backbone + 6 + kScaleSize}, std::to_string(std::max<std::size_t>(p, 1)), kScaleSize,
                 TextAnchor::Middle, kGrey);
        }

        for (std::size_t i = 0; i < marks.size(); ++i) {
            const auto &m = marks[i];
            const auto &p = placed[i];
            const double x = xAt(m.position - 1);
            const double baseline = backbone - kTick - 10 - static_cast<double>(p.row) * rowHeight;
            const double bottom = baseline + 0.2 * kLabelSize;
            line({x, backbone - kTick}, {x, backbone + kTick / 2}, kBlack, 1.5);
            line({x, backbone - kTick}, {std::clamp(x, p.left, p.left + p.width), bottom}, kGrey, 0.5);
            const Text label{{p.left, baseline}, m.label, kLabelSize, kBlack, TextAnchor::Start, false, 0};
            map_.figure.shapes.push_back(label);
            const std::string &name = m.name;
            hit(MapItemKind::Site, name, m.siteFrom, m.siteTo, textBox(label));
            hit(MapItemKind::Site, name, m.siteFrom, m.siteTo,
                Rect{x - 3, backbone - kTick, 6, kTick * 1.5, std::nullopt, std::nullopt});
        }

        // Features then ORFs, each set in lanes that keep arrows and labels apart.
        double top = backbone + 6 + kScaleSize + 12;
        for (MapItemKind kind : {MapItemKind::Feature, MapItemKind::Orf}) {
            std::vector<const Stretch *> items;
            std::vector<std::pair<double, double>> extents;
            for (const auto &s : stretches) {
                if (s.kind != kind)
                    continue;
                const double x0 = xAt(s.start), x1 = std::max(xAt(s.end), x0 + 2);
                double a = x0, b = x1;
                if (!s.label.empty()) {
                    const double w = textWidth(s.label, kLabelSize), c = (x0 + x1) / 2;
                    const double l = std::clamp(c - w / 2, kMargin, std::max(kMargin, width - kMargin - w));
                    a = std::min(a, l);
                    b = std::max(b, l + w);
                }
                items.push_back(&s);
                extents.push_back({a, b});
            }
            if (items.empty())
                continue;
            const auto lanes = assignLanes(extents, kLabelGap);
            const double height = kind == MapItemKind::Feature ? kFeatureHeight : kOrfHeight;
            const double laneHeight = height + (kind == MapItemKind::Feature ? kLabelSize + 8 : 4);
            std::size_t laneCount = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Stretch &s = *items[i];
                laneCount = std::max(laneCount, lanes[i] + 1);
                const double y = top + static_cast<double>(lanes[i]) * laneHeight;
                const double x0 = xAt(s.start), x1 = std::max(xAt(s.end), x0 + 2);
                const auto arrow = linearArrow(x0, x1, y, height, s.forward);
                map_.figure.shapes.push_back(Path{arrow, true, s.colour, Stroke{darker(s.colour), 1}});
                hit(s.kind, s.name, s.start, s.end, grown(boundsOf(arrow), 1));
                if (!s.label.empty()) {
                    const double w = textWidth(s.label, kLabelSize);
                    const double l = std::clamp((x0 + x1) / 2 - w / 2, kMargin, std::max(kMargin, width - kMargin - w));
                    const Text label{{l, y + height + 2 + 0.8 * kLabelSize},
                                     s.label,
                                     kLabelSize,
                                     kBlack,
                                     TextAnchor::Start,
                                     false,
                                     0};
                    map_.figure.shapes.push_back(label);
                    hit(s.kind, s.name, s.start, s.end, textBox(label));
                }
            }
            top += static_cast<double>(laneCount) * laneHeight + 6;
        }
        fixedWidth_ = width;
    }

    static std::vector<Point> linearArrow(double x0, double x1, double y, double h, bool forward) {
        const double head = std::min(h * 0.7, x1 - x0);
        if (forward)
            return {{x0, y}, {x1 - head, y}, {x1, y + h / 2}, {x1 - head, y + h}, {x0, y + h}};
        return {{x1, y}, {x0 + head, y}, {x0, y + h / 2}, {x0 + head, y + h}, {x1, y + h}};
    }

    // ---- circular: a circle with its scale inside, arrows inside that, labels spread outside ----
    double angleAt(double offset) const {
        return 2 * kPi * offset / static_cast<double>(std::max<std::size_t>(length_, 1));
    }
    static Point polar(double radius, double angle) { return {radius * std::sin(angle), -radius * std::cos(angle)}; }

    struct OuterLabel {
        double angle;
        double from; ///< radius the leader line starts at
        std::string text;
        MapItemKind kind;
        std::string name;
        std::size_t first, last;
    };

    void circular(const std::vector<Mark> &marks, const std::vector<Stretch> &stretches) {
        const double radius = 170 * zoom_;
        map_.figure.shapes.push_back(Circle{{0, 0}, radius, std::nullopt, Stroke{kBlack, 2}});

        // Scale: ticks and numbers just inside the circle.
        const double numberRadius = radius - 8 - kScaleSize;
        const double perBase = 2 * kPi * numberRadius / static_cast<double>(std::max<std::size_t>(length_, 1));
        const std::size_t step = scaleStep(perBase, textWidth(std::to_string(length_), kScaleSize) + 12);
        for (std::size_t p = 0; p < length_; p += step) {
            // The last number would crowd the "1" at the top.
            if (p > 0 && static_cast<double>(length_ - p) * perBase < textWidth(std::to_string(p), kScaleSize) + 12)
                break;
            const double a = angleAt(static_cast<double>(p));
            line(polar(radius, a), polar(radius - 5, a), kGrey);
            const Point at = polar(numberRadius, a);
            text({at.x, at.y + 0.3 * kScaleSize}, std::to_string(std::max<std::size_t>(p, 1)), kScaleSize,
                 TextAnchor::Middle, kGrey);
        }

        std::vector<OuterLabel> labels;
        for (const auto &m : marks) {
            const double a = angleAt(static_cast<double>(m.position - 1));
            line(polar(radius - kTick / 2, a), polar(radius + kTick, a), kBlack, 1.5);
            const std::string &name = m.name;
            const Point tip = polar(radius + kTick, a);
            hit(MapItemKind::Site, name, m.siteFrom, m.siteTo,
                Rect{tip.x - 4, tip.y - 4, 8, 8, std::nullopt, std::nullopt});
            labels.push_back({a, radius + kTick, m.label, MapItemKind::Site, name, m.siteFrom, m.siteTo});
        }

        // Features, then ORFs further in, each in rings that keep overlapping arrows apart.
        double outer = numberRadius - kScaleSize - 6;
        const double length = static_cast<double>(length_);
        for (MapItemKind kind : {MapItemKind::Feature, MapItemKind::Orf}) {
            std::vector<const Stretch *> items;
            std::vector<std::pair<double, double>> extents;
            for (const auto &s : stretches)
                if (s.kind == kind) {
                    items.push_back(&s);
                    extents.push_back({static_cast<double>(s.start), static_cast<double>(s.end)});
                }
            if (items.empty())
                continue;
            // One turn: a stretch across the origin also occupies the start of the next turn.
            std::vector<std::size_t> lanes = assignLanes(extents, 0);
            for (bool moved = true; moved;) {
                moved = false;
                for (std::size_t i = 0; i < items.size(); ++i)
                    for (std::size_t j = 0; j < items.size(); ++j)
                        if (lanes[i] == lanes[j] && extents[i].second > length &&
                            extents[j].first < extents[i].second - length && i != j && extents[j].first < length) {
                            lanes[j] = *std::max_element(lanes.begin(), lanes.end()) + 1;
                            moved = true;
                        }
                if (items.size() > 400)
                    break; // a wrapping stretch among hundreds: keep the greedy lanes
            }
            const double thickness = kind == MapItemKind::Feature ? kFeatureHeight : kOrfHeight;
            const double ring = thickness + 4;
            const std::size_t laneCount = *std::max_element(lanes.begin(), lanes.end()) + 1;
            // Too many rings for the circle: they are drawn thinner.
            const double room = std::max(outer - radius * 0.35, ring);
            const double scale = std::min(1.0, room / (static_cast<double>(laneCount) * ring));
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Stretch &s = *items[i];
                const double rOut = outer - static_cast<double>(lanes[i]) * ring * scale;
                const double rIn = rOut - thickness * scale;
                const double a0 = angleAt(static_cast<double>(s.start));
                const double a1 = std::max(angleAt(static_cast<double>(s.end)), a0 + 0.004);
                const auto arrow = arcArrow(a0, a1, rIn, rOut, s.forward);
                map_.figure.shapes.push_back(Path{arrow, true, s.colour, Stroke{darker(s.colour), 1}});
                arcHits(s, a0, a1, rIn, rOut);
                if (!s.label.empty())
                    labels.push_back({(a0 + a1) / 2, rOut, s.label, s.kind, s.name, s.start, s.end});
            }
            outer -= static_cast<double>(laneCount) * ring * scale + 6;
        }

        outerLabels(labels, radius + kTick + 22);

        // The name and length in the middle.
        const double room = 2 * (numberRadius - kScaleSize - 10);
        std::string name = options_.title;
        while (!name.empty() && textWidth(name, kTitleSize) > room)
            name.pop_back();
        if (!name.empty())
            text({0, -4}, name, kTitleSize, TextAnchor::Middle, kBlack, true);
        text({0, name.empty() ? 5.0 : 14.0}, std::to_string(length_) + " bp", kLabelSize + 1, TextAnchor::Middle);
    }

    std::vector<Point> arcArrow(double a0, double a1, double rIn, double rOut, bool forward) const {
        const double rMid = (rIn + rOut) / 2;
        const double head = std::min((rOut - rIn) * 0.7 / rMid, (a1 - a0));
        const double b0 = forward ? a0 : a0 + head, b1 = forward ? a1 - head : a1;
        const auto steps = static_cast<std::size_t>(std::clamp((b1 - b0) / (kPi / 90), 1.0, 180.0));
        std::vector<Point> points;
        points.reserve(2 * steps + 4);
        if (!forward)
            points.push_back(polar(rMid, a0));
        for (std::size_t k = 0; k <= steps; ++k)
            points.push_back(polar(rOut, b0 + (b1 - b0) * static_cast<double>(k) / static_cast<double>(steps)));
        if (forward)
            points.push_back(polar(rMid, a1));
        for (std::size_t k = 0; k <= steps; ++k)
            points.push_back(polar(rIn, b1 - (b1 - b0) * static_cast<double>(k) / static_cast<double>(steps)));
        return points;
    }

    void arcHits(const Stretch &s, double a0, double a1, double rIn, double rOut) {
        // An arc's box would cover half the circle: it is hit piece by piece of at most 10 degrees.
        const double piece = kPi / 18;
        for (double a = a0; a < a1; a += piece) {
            const double b = std::min(a + piece, a1);
            hit(s.kind, s.name, s.start, s.end,
                grown(boundsOf({polar(rIn, a), polar(rOut, a), polar(rIn, b), polar(rOut, b)}), 1));
        }
    }

    /// The labels on each side of the circle in a column, spread apart vertically from where
    /// their angle points and joined to their item by a leader line.
    void outerLabels(std::vector<OuterLabel> &labels, double labelRadius) {
        const double spacing = kLabelSize + 3;
        for (bool right : {true, false}) {
            std::vector<const OuterLabel *> side;
            for (const auto &l : labels) {
                const double a = std::fmod(l.angle, 2 * kPi);
                if ((a < kPi) == right)
                    side.push_back(&l);
            }
            std::vector<double> wanted;
            for (const auto *l : side)
                wanted.push_back(polar(labelRadius, l->angle).y + 0.3 * kLabelSize);
            std::vector<std::size_t> order(side.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](std::size_t a, std::size_t b) { return wanted[a] < wanted[b]; });
            std::vector<double> sortedWanted;
            for (std::size_t i : order)
                sortedWanted.push_back(wanted[i]);
            const auto ys = spreadApart(sortedWanted, spacing);
            for (std::size_t k = 0; k < order.size(); ++k) {
                const OuterLabel &l = *side[order[k]];
                const double y = ys[k];
                const double centreY = y - 0.3 * kLabelSize;
                const double dx =
                    std::abs(centreY) < labelRadius ? std::sqrt(labelRadius * labelRadius - centreY * centreY) : 0.0;
                const double x = right ? dx + 4 : -dx - 4;
                const Point from = polar(l.from, l.angle);
                line(from, {right ? x - 2 : x + 2, centreY}, kGrey, 0.5);
                const Text label{{x, y}, l.text, kLabelSize, kBlack, right ? TextAnchor::Start : TextAnchor::End,
                                 false,  0};
                map_.figure.shapes.push_back(label);
                hit(l.kind, l.name, l.first, l.last, textBox(label));
            }
        }
    }

    /// Moves everything so that the drawing starts a margin from the top left corner.
    void normalise() {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        auto take = [&](const Rect &r) {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        };
        for (const auto &shape : map_.figure.shapes)
            std::visit(
                [&](const auto &s) {
                    using T = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<T, Line>)
                        take(boundsOf({s.from, s.to}));
                    else if constexpr (std::is_same_v<T, Path>)
                        take(boundsOf(s.points));
                    else if constexpr (std::is_same_v<T, Rect>)
                        take(s);
                    else if constexpr (std::is_same_v<T, Circle>)
                        take({s.centre.x - s.radius, s.centre.y - s.radius, 2 * s.radius, 2 * s.radius, std::nullopt,
                              std::nullopt});
                    else
                        take(textBox(s));
                },
                shape);
        const double dx = fixedWidth_ > 0 ? 0 : kMargin - x0, dy = kMargin - y0;
        auto move = [&](Point &p) {
            p.x += dx;
            p.y += dy;
        };
        for (auto &shape : map_.figure.shapes)
            std::visit(
                [&](auto &s) {
                    using T = std::decay_t<decltype(s)>;
                    if constexpr (std::is_same_v<T, Line>) {
                        move(s.from);
                        move(s.to);
                    } else if constexpr (std::is_same_v<T, Path>) {
                        for (auto &p : s.points)
                            move(p);
                    } else if constexpr (std::is_same_v<T, Rect>) {
                        s.x += dx;
                        s.y += dy;
                    } else if constexpr (std::is_same_v<T, Circle>) {
                        move(s.centre);
                    } else {
                        move(s.at);
                    }
                },
                shape);
        for (auto &h : map_.hits) {
            h.box.x += dx;
            h.box.y += dy;
        }
        map_.figure.width = fixedWidth_ > 0 ? fixedWidth_ : std::ceil(x1 - x0 + 2 * kMargin);
        map_.figure.height = std::ceil(y1 - y0 + 2 * kMargin);
    }

    const MapSubject &subject_;
    const MapOptions &options_;
    std::size_t length_;
    double zoom_;
    double fixedWidth_ = 0;
    MapFigure map_;
};

} // namespace

MapFigure buildMapFigure(const MapSubject &subject, const MapOptions &options) {
    return Builder(subject, options).build();
}

Colour featureColour(const std::string &type) {
    static const struct {
        const char *type;
        std::uint32_t rgb;
    } known[] = {{"gene", 0xfff2b3},       {"CDS", 0xccf2cc},        {"promoter", 0xffd9b3},
                 {"rep_origin", 0xcce0ff}, {"terminator", 0xf2ccf2}, {"misc_feature", 0xe0e0e0},
                 {"primer_bind", 0xd9f2f2}};
    for (const auto &k : known)
        if (type == k.type)
            return {static_cast<std::uint8_t>(k.rgb >> 16), static_cast<std::uint8_t>((k.rgb >> 8) & 0xff),
                    static_cast<std::uint8_t>(k.rgb & 0xff), 255};
    // Any other type gets a light hue of its own (saturation 160, lightness 225 of 255), the same
    // on every run.
    const double hue = static_cast<double>(std::hash<std::string>{}(type) % 360);
    const double s = 160.0 / 255, l = 225.0 / 255;
    const double chroma = (1 - std::abs(2 * l - 1)) * s;
    const double x = chroma * (1 - std::abs(std::fmod(hue / 60, 2) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60)) {
    case 0:
        r = chroma, g = x;
        break;
    case 1:
        r = x, g = chroma;
        break;
    case 2:
        g = chroma, b = x;
        break;
    case 3:
        g = x, b = chroma;
        break;
    case 4:
        r = x, b = chroma;
        break;
    default:
        r = chroma, b = x;
        break;
    }
    const double m = l - chroma / 2;
    auto byte = [m](double v) { return static_cast<std::uint8_t>(std::lround((v + m) * 255)); };
    return {byte(r), byte(g), byte(b), 255};
}

Rect textBox(const Text &text) {
    const double w = textWidth(text.text, text.size);
    double x = text.at.x;
    if (text.anchor == TextAnchor::Middle)
        x -= w / 2;
    else if (text.anchor == TextAnchor::End)
        x -= w;
    return {x, text.at.y - 0.8 * text.size, w, text.size, std::nullopt, std::nullopt};
}

const MapHit *hitAt(const MapFigure &map, Point at) {
    for (auto it = map.hits.rbegin(); it != map.hits.rend(); ++it)
        if (at.x >= it->box.x && at.x <= it->box.x + it->box.width && at.y >= it->box.y &&
            at.y <= it->box.y + it->box.height)
            return &*it;
    return nullptr;
}

} // namespace basepad::figures
