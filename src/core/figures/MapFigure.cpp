#include "core/figures/MapFigure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "core/documents/FeatureSpans.h"
#include "core/figures/FigureGeometry.h"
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
constexpr double kLabelSpacing = kLabelSize + 3; // one label row in a column
// The page a map fits at zoom 1: at most this many pixels a side, neither side more than the
// ratio times the other.
constexpr double kLongestSide = 2000;
constexpr double kPageRatio = 1.7;
// Feature labels past this many characters are shortened (the hit keeps the whole name).
constexpr std::size_t kLongestLabel = 24;
// More feature rings or lanes than this and the features are drawn as ticks, as on a genome.
constexpr std::size_t kMostRings = 6;
constexpr std::size_t kMostLanes = 8;
// More cuts than this and those that fall on one pixel share a tick: every enzyme on a genome.
constexpr std::size_t kMostTicks = 2000;
// Labels are tried in order of importance until this many in a row found no room.
constexpr std::size_t kMostMisses = 2000;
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
    std::size_t cuts = 0; ///< how often the enzyme cuts the record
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
    std::string type;
    std::string label; ///< empty where another stretch already carries the same label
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
                Mark m;
                m.enzyme = order;
                m.position = c.top + 1;
                m.siteFrom = s.position - 1;
                m.siteTo = s.position - 1 + found.enzyme->site.size();
                m.cuts = found.cuts.size();
                m.name = found.enzyme->name;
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
                own.push_back({cuts.enzyme, cut, siteOfCut[cut], 0, 0, {}, {}});
        } else {
            for (const auto &s : cuts.sites)
                own.push_back({cuts.enzyme, s.position, s.position - 1, 0, 0, {}, {}});
        }
        for (auto &m : own) {
            m.siteTo = m.siteFrom + siteLength;
            m.cuts = own.size();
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

/// Where a feature lies on the map: from its first to its last base, across the origin on a circular
/// record when it is written so. Every reading of a feature's location goes through here.
std::optional<Stretch> featureStretch(const Feature &f, std::size_t length, bool circular) {
    const auto spans = featureSpans(f.location, length, circular);
    if (spans.empty())
        return std::nullopt;
    Stretch s;
    s.kind = MapItemKind::Feature;
    s.start = spans.front().start;
    s.end = spans.back().end;
    if (circular && s.end <= s.start) {
        s.end += length; // joined across the origin
    } else {
        for (const auto &span : spans) {
            s.start = std::min(s.start, span.start);
            s.end = std::max(s.end, span.end);
        }
    }
    if (s.start >= length)
        return std::nullopt;
    s.end = std::min(s.end, circular ? s.start + length : length);
    s.forward = f.location.find("complement(") == std::string::npos;
    return s;
}

std::string shortened(const std::string &label) {
    int columns = 0;
    const auto glyphs = detail::layoutColumns(label, columns);
    if (glyphs.size() <= kLongestLabel)
        return label;
    // Cut at a character boundary: the byte where the kept characters end.
    std::size_t bytes = 0;
    for (std::size_t i = 0; i + 1 < kLongestLabel && bytes < label.size(); ++i) {
        const auto lead = static_cast<unsigned char>(label[bytes]);
        bytes += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    return label.substr(0, std::min(bytes, label.size())) + "\u2026";
}

std::vector<Stretch> chosenStretches(const MapSubject &subject, const MapOptions &options) {
    const std::size_t length = subject.sequence.size();
    std::vector<Stretch> stretches;
    if (options.features)
        for (const auto &f : subject.features) {
            // The source feature spans the whole record, as under the DNA window's text.
            if (f.type == "source")
                continue;
            auto s = featureStretch(f, length, subject.circular);
            if (!s)
                continue;
            s->type = f.type;
            s->name = mapFeatureLabel(f);
            s->label = shortened(s->name);
            s->colour = featureColour(f.type);
            stretches.push_back(std::move(*s));
        }
    // A gene and the CDS or mRNA it holds, over the same bases under the same name, share one label.
    std::map<std::tuple<std::size_t, std::size_t, bool, std::string>, std::size_t> labelled;
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        Stretch &s = stretches[i];
        const auto key = std::make_tuple(s.start, s.end, s.forward, s.name);
        const auto [at, fresh] = labelled.emplace(key, i);
        if (fresh)
            continue;
        Stretch &first = stretches[at->second];
        const bool pair = (first.type == "gene" && (s.type == "CDS" || s.type == "mRNA")) ||
                          (s.type == "gene" && (first.type == "CDS" || first.type == "mRNA"));
        if (pair || first.type == s.type)
            s.label.clear();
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

/// Labels in lanes stacked away from a line (the linear map's cuts above it, a genome's feature
/// labels below its ticks), each joined to its place on the line by a leader: across the free band
/// next to the line to its column, then straight out to the label. A label goes into the nearest
/// lane and nearest place where it touches no other label, its leader's column crosses no label in
/// the lanes nearer the line, and no leader column already drawn crosses it; labels come in order of
/// importance, and one that finds no place is left out.
class LabelLanes {
public:
    struct Place {
        std::size_t lane = 0;
        double left = 0;
        double column = 0; ///< where the leader leaves the band for the label
    };

    LabelLanes(std::size_t lanes, double low, double high) : lanes_(lanes), low_(low), high_(high) {}

    std::optional<Place> place(double x, double width) {
        const double centred = std::clamp(x - width / 2, low_, std::max(low_, high_ - width));
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            // Nearest places first: centred, then further and further to either side.
            for (int shift = 0; shift <= kMostShifts; ++shift)
                for (const int side : {1, -1}) {
                    if (shift == 0 && side < 0)
                        continue;
                    const double left = centred + side * shift * kShiftStep;
                    if (left < low_ || left + width > high_)
                        continue;
                    // The leader rises under the label where its tick is, else at either end of it.
                    for (const double column : {std::clamp(x, left + 1, left + width - 1), left + 1, left + width - 1})
                        if (fits(lane, left, width, column)) {
                            lanes_[lane].labels.push_back({left, left + width});
                            for (std::size_t nearer = 0; nearer < lane; ++nearer)
                                lanes_[nearer].leaders.push_back(column);
                            return Place{lane, left, column};
                        }
                }
        }
        return std::nullopt;
    }

    std::size_t used() const {
        std::size_t count = 0;
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
            if (!lanes_[lane].labels.empty())
                count = lane + 1;
        return count;
    }

private:
    static constexpr int kMostShifts = 20;
    static constexpr double kShiftStep = 6;

    struct Lane {
        std::vector<std::pair<double, double>> labels;
        std::vector<double> leaders; ///< columns of leaders passing through to lanes further out
    };
    static bool free(const Lane &lane, double left, double right) {
        return std::none_of(lane.labels.begin(), lane.labels.end(),
                            [&](const auto &l) { return l.first < right && left < l.second; });
    }
    bool fits(std::size_t lane, double left, double width, double column) const {
        const Lane &here = lanes_[lane];
        if (!free(here, left - kLabelGap, left + width + kLabelGap))
            return false;
        if (std::any_of(here.leaders.begin(), here.leaders.end(),
                        [&](double c) { return c >= left - 1 && c <= left + width + 1; }))
            return false;
        for (std::size_t nearer = 0; nearer < lane; ++nearer)
            if (!free(lanes_[nearer], column - 1, column + 1))
                return false;
        return true;
    }

    std::vector<Lane> lanes_;
    double low_, high_;
};

/// Runs of covered pixels: a genome's features as ticks, overlapping ones merged.
struct TickRuns {
    std::vector<std::pair<double, double>> runs;
    void add(double from, double to) {
        if (!runs.empty() && from <= runs.back().second + 0.5)
            runs.back().second = std::max(runs.back().second, to);
        else
            runs.push_back({from, to});
    }
};

class Builder {
public:
    Builder(const MapSubject &subject, const MapOptions &options)
        : subject_(subject), options_(options), length_(subject.sequence.size()),
          zoom_(std::clamp(options.zoom, 0.25, 64.0)) {}

    MapFigure build() {
        auto marks = chosenMarks(subject_.sequence, subject_.circular, options_);
        auto stretches = chosenStretches(subject_, options_);
        const bool ranged = options_.rangeEnd > options_.rangeStart && options_.rangeStart < length_;
        if (ranged) {
            base_ = options_.rangeStart;
            span_ = std::min(options_.rangeEnd, length_) - base_;
            std::erase_if(marks,
                          [&](const Mark &m) { return m.position - 1 < base_ || m.position - 1 >= base_ + span_; });
            std::vector<Stretch> inside;
            for (const Stretch &s : stretches)
                for (std::size_t turn : {std::size_t{0}, length_}) {
                    // A stretch across the origin may reach into the range from its start of the next turn.
                    if (s.end <= turn || s.start >= turn + base_ + span_ || s.end - turn <= base_)
                        continue;
                    Stretch cut = s;
                    cut.start = std::max(s.start, turn + base_) - turn;
                    cut.end = std::min(s.end - turn, base_ + span_);
                    if (cut.start < cut.end)
                        inside.push_back(std::move(cut));
                    if (turn == 0 && s.end <= length_)
                        break;
                }
            stretches = std::move(inside);
            linear(marks, stretches, true);
        } else {
            span_ = length_;
            if (subject_.circular)
                circular(marks, stretches);
            else
                linear(marks, stretches, false);
        }
        finish();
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
    std::string lengthText() const { return std::to_string(length_) + " bp"; }

    /// Labels in order of importance: enzymes that cut once, then features (longer first), then
    /// enzymes that cut more often (fewer cuts first), then ORFs; ties spread along the record.
    template <typename Label> static void byImportance(std::vector<Label> &labels) {
        std::stable_sort(labels.begin(), labels.end(), [](const Label &a, const Label &b) {
            return std::make_tuple(a.tier, a.rank, a.position) < std::make_tuple(b.tier, b.rank, b.position);
        });
    }
    static int tierOf(const Mark &m) { return m.cuts == 1 ? 0 : 2; }
    /// A tie-breaker that spreads choices evenly: the index with its bits reversed, so that the 1st,
    /// 2nd, 3rd... kept of n equals are those at 0, n/2, n/4, 3n/4... along the record.
    static std::size_t spreadKey(std::size_t index) {
        std::uint32_t v = static_cast<std::uint32_t>(index), r = 0;
        for (int bit = 0; bit < 32; ++bit, v >>= 1)
            r = (r << 1) | (v & 1u);
        return r;
    }
    static int tierOf(const Stretch &s) { return s.kind == MapItemKind::Feature ? 1 : 3; }

    // ---- linear: a line across, cut labels in rows above, the scale under it, arrows in lanes below ----
    void linear(const std::vector<Mark> &marks, const std::vector<Stretch> &stretches, bool ranged) {
        const double width = 900 * zoom_;
        const double left = kMargin + 16, axis = width - 2 * left;
        const double perBase = axis / static_cast<double>(std::max<std::size_t>(span_, 1));
        auto xAt = [&](std::size_t offset) {
            return left + (static_cast<double>(offset) - static_cast<double>(base_)) * perBase;
        };
        const double rowHeight = kLabelSize + 4;
        // Rows of cut labels: as many as keep the page within its longest side.
        const std::size_t mostRows = static_cast<std::size_t>(std::max(4.0, (kLongestSide * zoom_ * 0.45) / rowHeight));

        // Cut labels by importance into rows over the line, as many as the rows hold.
        std::vector<std::size_t> order(marks.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::make_tuple(tierOf(marks[a]), marks[a].cuts, spreadKey(a)) <
                   std::make_tuple(tierOf(marks[b]), marks[b].cuts, spreadKey(b));
        });
        LabelLanes rows(mostRows, kMargin, width - kMargin);
        std::vector<std::optional<LabelLanes::Place>> placed(marks.size());
        std::size_t misses = 0;
        for (const std::size_t i : order) {
            const Mark &m = marks[i];
            if (misses < kMostMisses)
                placed[i] = rows.place(xAt(m.position - 1), textWidth(m.label, kLabelSize));
            misses = placed[i] ? 0 : misses + 1;
            if (!placed[i])
                ++map_.hiddenLabels;
        }
        rowCount_ = rows.used();
        const double backbone = kTitleSize + 16 + static_cast<double>(rowCount_) * rowHeight + 10 + kTick;
        std::string title = options_.title.empty() ? lengthText() : options_.title + "  " + lengthText();
        if (ranged)
            title += "  (" + std::to_string(base_ + 1) + ".." + std::to_string(base_ + span_) + ")";
        text({left, kTitleSize}, title, kTitleSize, TextAnchor::Start, kBlack, true);

        // The line and its scale underneath.
        line({left, backbone}, {left + axis, backbone}, kBlack, 2);
        const std::size_t step = scaleStep(perBase, textWidth(std::to_string(base_ + span_), kScaleSize) + 12);
        for (std::size_t p = (base_ + step - 1) / step * step; p <= base_ + span_; p += step) {
            const double x = xAt(p);
            line({x, backbone}, {x, backbone + 5}, kGrey);
            text({x, backbone + 6 + kScaleSize}, std::to_string(std::max<std::size_t>(p, 1)), kScaleSize,
                 TextAnchor::Middle, kGrey);
        }

        double lastTick = -1;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const auto &m = marks[i];
            const double x = xAt(m.position - 1);
            const std::string &name = m.name;
            if (marks.size() <= kMostTicks || std::floor(x) != lastTick) {
                line({x, backbone - kTick}, {x, backbone + kTick / 2}, kBlack, 1.5);
                hit(MapItemKind::Site, name, m.siteFrom, m.siteTo,
                    Rect{x - 3, backbone - kTick, 6, kTick * 1.5, std::nullopt, std::nullopt});
                lastTick = std::floor(x);
            }
            if (!placed[i])
                continue;
            const LabelLanes::Place &at = *placed[i];
            const double baseline = backbone - kTick - 10 - static_cast<double>(at.lane) * rowHeight;
            // Up from the tick, across the band under the first row to its column, up to the label.
            const double band = backbone - kTick - 10 + 0.2 * kLabelSize;
            map_.figure.shapes.push_back(
                Path{{{x, backbone - kTick}, {at.column, band + 0.5}, {at.column, baseline + 0.2 * kLabelSize}},
                     false,
                     std::nullopt,
                     Stroke{kGrey, 0.5}});
            const Text label{{at.left, baseline}, m.label, kLabelSize, kBlack, TextAnchor::Start, m.cuts == 1, 0};
            map_.figure.shapes.push_back(label);
            hit(MapItemKind::Site, name, m.siteFrom, m.siteTo, textBox(label));
        }

        double top = backbone + 6 + kScaleSize + 12;
        for (MapItemKind kind : {MapItemKind::Feature, MapItemKind::Orf}) {
            std::vector<const Stretch *> items;
            for (const auto &s : stretches)
                if (s.kind == kind)
                    items.push_back(&s);
            if (!items.empty())
                top = linearLane(items, kind, xAt, width, top);
        }
        fixedWidth_ = width;
    }

    /// One kind of stretch under the line, in lanes; as ticks with labels on leaders where lanes
    /// would be too many. Returns the top of what comes next.
    template <typename XAt>
    double linearLane(const std::vector<const Stretch *> &items, MapItemKind kind, const XAt &xAt, double width,
                      double top) {
        const double height = kind == MapItemKind::Feature ? kFeatureHeight : kOrfHeight;
        const double laneHeight = height + (kind == MapItemKind::Feature ? kLabelSize + 8 : 4);
        // A label goes inside its arrow where it fits, else under it.
        auto labelInside = [&](const Stretch &s) {
            const double x0 = xAt(s.start), x1 = std::max(xAt(s.end), x0 + 2);
            return textWidth(s.label, kLabelSize) + 6 + height * 0.7 <= x1 - x0;
        };
        std::vector<std::pair<double, double>> extents;
        for (const Stretch *s : items) {
            const double x0 = xAt(s->start), x1 = std::max(xAt(s->end), x0 + 2);
            double a = x0, b = x1;
            if (!s->label.empty() && !labelInside(*s)) {
                const double w = textWidth(s->label, kLabelSize), c = (x0 + x1) / 2;
                const double l = std::clamp(c - w / 2, kMargin, std::max(kMargin, width - kMargin - w));
                a = std::min(a, l);
                b = std::max(b, l + w);
            }
            extents.push_back({a, b});
        }
        const auto lanes = assignLanes(extents, kLabelGap);
        const std::size_t laneCount = *std::max_element(lanes.begin(), lanes.end()) + 1;
        if (laneCount > kMostLanes)
            return linearTicks(items, kind, xAt, width, top);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Stretch &s = *items[i];
            const double y = top + static_cast<double>(lanes[i]) * laneHeight;
            const double x0 = xAt(s.start), x1 = std::max(xAt(s.end), x0 + 2);
            const auto arrow = linearArrow(x0, x1, y, height, s.forward);
            map_.figure.shapes.push_back(Path{arrow, true, s.colour, Stroke{darker(s.colour), 1}});
            hit(s.kind, s.name, s.start, s.end, grown(boundsOf(arrow), 1));
            if (s.label.empty())
                continue;
            const double w = textWidth(s.label, kLabelSize);
            Text label{{0, 0}, s.label, kLabelSize, kBlack, TextAnchor::Start, false, 0};
            if (labelInside(s)) {
                const double head = std::min(height * 0.7, x1 - x0);
                const double from = s.forward ? x0 : x0 + head, to = s.forward ? x1 - head : x1;
                label.at = {(from + to) / 2 - w / 2, y + height / 2 + 0.3 * kLabelSize};
            } else {
                const double l = std::clamp((x0 + x1) / 2 - w / 2, kMargin, std::max(kMargin, width - kMargin - w));
                label.at = {l, y + height + 2 + 0.8 * kLabelSize};
            }
            map_.figure.shapes.push_back(label);
            hit(s.kind, s.name, s.start, s.end, textBox(label));
        }
        return top + static_cast<double>(laneCount) * laneHeight + 6;
    }

    /// A genome's stretches as ticks: forward ones on an upper row, reverse ones on a lower, with
    /// labels in lanes below on leaders, the longest first, as many as fit.
    template <typename XAt>
    double linearTicks(const std::vector<const Stretch *> &items, MapItemKind kind, const XAt &xAt, double width,
                       double top) {
        const double rowHeight = 8;
        const Colour colour = kind == MapItemKind::Feature ? Colour{90, 140, 200, 255} : kOrfColour;
        for (bool forward : {true, false}) {
            std::vector<std::pair<double, double>> spans;
            for (const Stretch *s : items)
                if (s->forward == forward)
                    spans.push_back({xAt(s->start), std::max(xAt(s->end), xAt(s->start) + 1)});
            std::sort(spans.begin(), spans.end());
            TickRuns runs;
            for (const auto &[a, b] : spans)
                runs.add(a, b);
            const double y = top + (forward ? 0 : rowHeight + 2);
            for (const auto &[a, b] : runs.runs)
                map_.figure.shapes.push_back(Rect{a, y, b - a, rowHeight, colour, std::nullopt});
        }
        for (const Stretch *s : items) {
            const double y = top + (s->forward ? 0 : rowHeight + 2);
            const double x0 = xAt(s->start);
            hit(s->kind, s->name, s->start, s->end,
                Rect{x0 - 1, y, std::max(xAt(s->end), x0 + 1) - x0 + 2, rowHeight, std::nullopt, std::nullopt});
        }
        const double ticksBottom = top + 2 * rowHeight + 2;
        struct TickLabel {
            int tier;
            double rank;
            std::size_t position;
            const Stretch *item;
        };
        std::vector<TickLabel> order;
        for (const Stretch *s : items)
            if (!s->label.empty())
                order.push_back({tierOf(*s), -static_cast<double>(s->end - s->start), spreadKey(order.size()), s});
        byImportance(order);
        const double rowStep = kLabelSize + 4;
        LabelLanes lanes(6, kMargin, width - kMargin);
        for (const TickLabel &l : order) {
            const Stretch &s = *l.item;
            const double x = (xAt(s.start) + xAt(s.end)) / 2;
            const auto place = lanes.place(x, textWidth(s.label, kLabelSize));
            if (!place) {
                ++map_.hiddenLabels;
                continue;
            }
            const double baseline = ticksBottom + 8 + 0.8 * kLabelSize + static_cast<double>(place->lane) * rowStep;
            map_.figure.shapes.push_back(
                Path{{{x, ticksBottom}, {place->column, ticksBottom + 7}, {place->column, baseline - 0.8 * kLabelSize}},
                     false,
                     std::nullopt,
                     Stroke{kGrey, 0.5}});
            const Text label{{place->left, baseline}, s.label, kLabelSize, kBlack, TextAnchor::Start, false, 0};
            map_.figure.shapes.push_back(label);
            hit(s.kind, s.name, s.start, s.end, textBox(label));
        }
        return ticksBottom + 8 + static_cast<double>(lanes.used()) * rowStep + 6;
    }

    static std::vector<Point> linearArrow(double x0, double x1, double y, double h, bool forward) {
        const double head = std::min(h * 0.7, x1 - x0);
        if (forward)
            return {{x0, y}, {x1 - head, y}, {x1, y + h / 2}, {x1 - head, y + h}, {x0, y + h}};
        return {{x1, y}, {x0 + head, y}, {x0, y + h / 2}, {x0 + head, y + h}, {x1, y + h}};
    }

    // ---- circular ----
    double angleAt(double offset) const {
        return 2 * kPi * offset / static_cast<double>(std::max<std::size_t>(length_, 1));
    }
    static Point polar(double radius, double angle) { return {radius * std::sin(angle), -radius * std::cos(angle)}; }

    struct OuterLabel {
        int tier;
        double rank;
        std::size_t position;
        double angle;
        double from; ///< radius the leader starts at
        std::string text;
        bool bold;
        MapItemKind kind;
        std::string name;
        std::size_t first, last;
    };

    /// The rings of one kind of stretch: each stretch's lane, across the origin kept apart.
    static std::vector<std::size_t> ringLanes(const std::vector<const Stretch *> &items, double length) {
        std::vector<std::pair<double, double>> extents;
        for (const Stretch *s : items)
            extents.push_back({static_cast<double>(s->start), static_cast<double>(s->end)});
        std::vector<std::size_t> lanes = assignLanes(extents, 0);
        if (items.size() > 400)
            return lanes; // hundreds of stretches are drawn as ticks anyway
        // One turn: a stretch across the origin also occupies the start of the next turn.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t i = 0; i < items.size(); ++i)
                for (std::size_t j = 0; j < items.size(); ++j)
                    if (i != j && lanes[i] == lanes[j] && extents[i].second > length &&
                        extents[j].first < extents[i].second - length && extents[j].first < length) {
                        lanes[j] = *std::max_element(lanes.begin(), lanes.end()) + 1;
                        moved = true;
                    }
        }
        return lanes;
    }

    /// The record's name over its length: the name on as few lines as fit in a circle of radius
    /// `room`, else on the lines that need the least room; the radius the block needs, and its lines.
    std::pair<double, std::vector<std::string>> titleBlock(double room) const {
        std::vector<std::string> best;
        double bestRadius = 1e300;
        const std::string &name = options_.title;
        int columns = 0;
        const auto glyphs = detail::layoutColumns(name, columns);
        for (std::size_t lines = 1; lines <= 4; ++lines) {
            std::vector<std::string> split;
            if (!name.empty()) {
                const std::size_t per = (glyphs.size() + lines - 1) / lines;
                std::string current;
                std::size_t count = 0, byte = 0;
                for (std::size_t g = 0; g < glyphs.size(); ++g) {
                    const auto lead = static_cast<unsigned char>(name[byte]);
                    const std::size_t bytes = std::min<std::size_t>(lead >= 0xF0   ? 4
                                                                    : lead >= 0xE0 ? 3
                                                                    : lead >= 0xC0 ? 2
                                                                                   : 1,
                                                                    name.size() - byte);
                    current += name.substr(byte, bytes);
                    byte += bytes;
                    if (++count == per) {
                        split.push_back(current);
                        current.clear();
                        count = 0;
                    }
                }
                if (!current.empty())
                    split.push_back(current);
            }
            double w = textWidth(lengthText(), kLabelSize + 1);
            for (const auto &l : split)
                w = std::max(w, textWidth(l, kTitleSize));
            const double h = static_cast<double>(split.size()) * (kTitleSize + 2) + kLabelSize + 3;
            const double radius = std::hypot(w / 2, h / 2) + 4;
            if (radius < bestRadius - 1) {
                bestRadius = radius;
                best = split;
            }
            if (radius <= room)
                break; // the fewest lines that fit
            if (glyphs.size() <= lines)
                break;
        }
        return {bestRadius, best};
    }

    void circular(const std::vector<Mark> &marks, const std::vector<Stretch> &stretches) {
        const double length = static_cast<double>(length_);
        // Rings: features then ORFs, inward from the backbone; ticks where they would be too many.
        struct RingSet {
            MapItemKind kind;
            std::vector<const Stretch *> items;
            std::vector<std::size_t> lanes;
            std::size_t count = 0;
            bool ticks = false;
            double thickness = 0;
        };
        std::vector<RingSet> sets;
        double depth = 0;
        for (MapItemKind kind : {MapItemKind::Feature, MapItemKind::Orf}) {
            RingSet set{kind, {}, {}, 0, false, kind == MapItemKind::Feature ? kFeatureHeight : kOrfHeight};
            for (const auto &s : stretches)
                if (s.kind == kind)
                    set.items.push_back(&s);
            if (set.items.empty())
                continue;
            set.lanes = ringLanes(set.items, length);
            set.count = *std::max_element(set.lanes.begin(), set.lanes.end()) + 1;
            set.ticks = set.count > kMostRings || set.items.size() > 400;
            depth += set.ticks ? 2 * (8 + 2) + 6 : static_cast<double>(set.count) * (set.thickness + 3) + 6;
            sets.push_back(std::move(set));
        }
        const double numberWidth = textWidth(std::to_string(length_), kScaleSize);
        // Inward from the backbone: 4, the rings, the scale's ticks and numbers, the title.
        const double around = 4 + depth + 6 + 5 + numberWidth + 6;
        // Many labels stand in tall columns: a larger circle keeps their leaders short.
        std::size_t labelled = marks.size();
        for (const auto &st : stretches)
            labelled += st.label.empty() ? 0 : 1;
        const double column = static_cast<double>(std::min<std::size_t>(labelled / 2, 150)) * kLabelSpacing;
        const double roomy = std::min(0.4 * column, kLongestSide * zoom_ / 2 - kMargin - 200);
        const double radius = std::max({170 * zoom_, around + titleBlock(0).first, roomy});
        const std::vector<std::string> titleLines = titleBlock(radius - around).second;
        map_.figure.shapes.push_back(Circle{{0, 0}, radius, std::nullopt, Stroke{kBlack, 2}});

        std::vector<OuterLabel> labels;
        labels.reserve(marks.size());
        double lastTick = -1;
        for (const auto &m : marks) {
            const double a = angleAt(static_cast<double>(m.position - 1));
            const std::string &name = m.name;
            if (marks.size() <= kMostTicks || std::floor(a * radius) != lastTick) {
                line(polar(radius - kTick / 2, a), polar(radius + kTick, a), kBlack, 1.5);
                const Point tip = polar(radius + kTick, a);
                hit(MapItemKind::Site, name, m.siteFrom, m.siteTo,
                    Rect{tip.x - 4, tip.y - 4, 8, 8, std::nullopt, std::nullopt});
                lastTick = std::floor(a * radius);
            }
            labels.push_back({tierOf(m), static_cast<double>(m.cuts), m.position, a, radius + kTick, m.label,
                              m.cuts == 1, MapItemKind::Site, name, m.siteFrom, m.siteTo});
        }

        double outer = radius - 4;
        for (const RingSet &set : sets) {
            if (set.ticks) {
                ringTicks(set.items, set.kind, outer, labels);
                outer -= 2 * (8 + 2) + 6;
                continue;
            }
            for (std::size_t i = 0; i < set.items.size(); ++i) {
                const Stretch &s = *set.items[i];
                const double rOut = outer - static_cast<double>(set.lanes[i]) * (set.thickness + 3);
                const double rIn = rOut - set.thickness;
                const double a0 = angleAt(static_cast<double>(s.start));
                const double a1 = std::max(angleAt(static_cast<double>(s.end)), a0 + 0.004);
                const auto arrow = arcArrow(a0, a1, rIn, rOut, s.forward);
                map_.figure.shapes.push_back(Path{arrow, true, s.colour, Stroke{darker(s.colour), 1}});
                arcHits(s, a0, a1, rIn, rOut);
                if (!s.label.empty())
                    labels.push_back({tierOf(s), -static_cast<double>(s.end - s.start), s.start, (a0 + a1) / 2, rOut,
                                      s.label, false, s.kind, s.name, s.start, s.end});
            }
            outer -= static_cast<double>(set.count) * (set.thickness + 3) + 6;
        }

        // The scale: ticks on a thin circle inside the rings, the numbers inside that.
        const double ruler = outer;
        map_.figure.shapes.push_back(Circle{{0, 0}, ruler, std::nullopt, Stroke{kGrey, 0.5}});
        const double inner = ruler - 5 - numberWidth;
        const double perBase = 2 * kPi * inner / std::max(length, 1.0);
        const std::size_t step = scaleStep(perBase, numberWidth + 10);
        for (std::size_t p = 0; p < length_; p += step) {
            // The last number would crowd the "1" at the top.
            if (p > 0 && static_cast<double>(length_ - p) * perBase < numberWidth + 10)
                break;
            const double a = angleAt(static_cast<double>(p));
            line(polar(ruler, a), polar(ruler - 4, a), kGrey);
            const std::string number = std::to_string(std::max<std::size_t>(p, 1));
            // The number's box just inside the ticks whatever the angle.
            const double reach =
                std::abs(std::sin(a)) * textWidth(number, kScaleSize) / 2 + std::abs(std::cos(a)) * kScaleSize / 2;
            const Point at = polar(ruler - 5 - reach, a);
            text({at.x, at.y + 0.3 * kScaleSize}, number, kScaleSize, TextAnchor::Middle, kGrey);
        }

        // The name and length in the middle.
        const double blockHeight = static_cast<double>(titleLines.size()) * (kTitleSize + 2) + kLabelSize + 3;
        double y = -blockHeight / 2;
        for (const auto &l : titleLines) {
            y += kTitleSize + 2;
            text({0, y - 0.2 * kTitleSize}, l, kTitleSize, TextAnchor::Middle, kBlack, true);
        }
        text({0, y + kLabelSize + 1}, lengthText(), kLabelSize + 1, TextAnchor::Middle);

        outerLabels(labels, radius + kTick + 6);
    }

    /// A genome's stretches on a circle: forward ones on an outer ring of ticks, reverse ones on an inner.
    void ringTicks(const std::vector<const Stretch *> &items, MapItemKind kind, double outer,
                   std::vector<OuterLabel> &labels) {
        const Colour colour = kind == MapItemKind::Feature ? Colour{90, 140, 200, 255} : kOrfColour;
        for (bool forward : {true, false}) {
            const double rOut = forward ? outer : outer - 10, rIn = rOut - 8;
            std::vector<std::pair<double, double>> spans;
            for (const Stretch *s : items)
                if (s->forward == forward)
                    spans.push_back({angleAt(static_cast<double>(s->start)), angleAt(static_cast<double>(s->end))});
            std::sort(spans.begin(), spans.end());
            TickRuns runs;
            const double pixel = 1 / rOut;
            for (const auto &[a, b] : spans)
                runs.add(a / pixel, std::max(b, a + pixel) / pixel);
            for (const auto &[a, b] : runs.runs) {
                const double a0 = a * pixel, a1 = b * pixel;
                const auto steps = static_cast<std::size_t>(std::clamp((a1 - a0) / (kPi / 90), 1.0, 180.0));
                std::vector<Point> points;
                for (std::size_t k = 0; k <= steps; ++k)
                    points.push_back(polar(rOut, a0 + (a1 - a0) * static_cast<double>(k) / static_cast<double>(steps)));
                for (std::size_t k = 0; k <= steps; ++k)
                    points.push_back(polar(rIn, a1 - (a1 - a0) * static_cast<double>(k) / static_cast<double>(steps)));
                map_.figure.shapes.push_back(Path{std::move(points), true, colour, std::nullopt});
            }
        }
        for (const Stretch *s : items) {
            const double rOut = s->forward ? outer : outer - 10;
            const double a0 = angleAt(static_cast<double>(s->start));
            const double a1 = std::max(angleAt(static_cast<double>(s->end)), a0 + 0.004);
            arcHits(*s, a0, a1, rOut - 8, rOut);
            if (!s->label.empty())
                labels.push_back({tierOf(*s), -static_cast<double>(s->end - s->start), s->start, (a0 + a1) / 2, outer,
                                  s->label, false, s->kind, s->name, s->start, s->end});
        }
    }

    std::vector<Point> arcArrow(double a0, double a1, double rIn, double rOut, bool forward) const {
        const double rMid = (rIn + rOut) / 2;
        // A short arrow keeps half its length as a body, so that it still reads as an arrow.
        const double head = std::min((rOut - rIn) * 0.7 / rMid, (a1 - a0) / 2);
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

    /// The labels in a column on each side of the circle, in the order of their angles, as near as
    /// they can be to where their item is; each joined to it by a leader that runs out along the
    /// radius to just past the cut ticks, round that circle to the label's height, then across. Every label stands
    /// further out than any leader's bend, so no leader crosses a label. A column holds as many labels as keep the page
    /// within its sides; the least important are left out.
    void outerLabels(std::vector<OuterLabel> &labels, double bendRadius) {
        const double columnX = bendRadius + 14;
        // As tall as the page may be; a page taller than its shape allows is widened at the end.
        const double limit = kLongestSide * std::max(1.0, zoom_);
        const double columnHeight = std::max(2 * bendRadius, limit - 2 * kMargin - 40);
        const auto capacity = static_cast<std::size_t>(columnHeight / kLabelSpacing);
        // Equally important labels are kept evenly round the circle, not the first ones from the top.
        std::vector<std::size_t> byAngle(labels.size());
        for (std::size_t i = 0; i < byAngle.size(); ++i)
            byAngle[i] = i;
        std::stable_sort(byAngle.begin(), byAngle.end(),
                         [&](std::size_t a, std::size_t b) { return labels[a].angle < labels[b].angle; });
        for (std::size_t k = 0; k < byAngle.size(); ++k)
            labels[byAngle[k]].position = spreadKey(k);
        for (bool right : {true, false}) {
            std::vector<const OuterLabel *> candidates;
            for (const auto &l : labels) {
                const double a = std::fmod(l.angle, 2 * kPi);
                if ((a < kPi) == right)
                    candidates.push_back(&l);
            }
            // The most important that the column holds; on a genome with every enzyme, a few hundred of
            // hundreds of thousands.
            auto moreImportant = [](const OuterLabel *a, const OuterLabel *b) {
                return std::make_tuple(a->tier, a->rank, a->position) < std::make_tuple(b->tier, b->rank, b->position);
            };
            if (candidates.size() > capacity) {
                map_.hiddenLabels += candidates.size() - capacity;
                std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(capacity),
                                 candidates.end(), moreImportant);
                candidates.resize(capacity);
            }
            std::vector<OuterLabel> side;
            for (const OuterLabel *l : candidates)
                side.push_back(*l);
            // Top to bottom by where their bends are.
            std::stable_sort(side.begin(), side.end(), [&](const OuterLabel &a, const OuterLabel &b) {
                return polar(bendRadius, a.angle).y < polar(bendRadius, b.angle).y;
            });
            std::vector<double> wanted;
            for (const auto &l : side)
                wanted.push_back(polar(bendRadius, l.angle).y);
            auto ys = spreadApart(wanted, kLabelSpacing);
            // Kept within the column: pushed down from its top, then up from its bottom (they fit).
            const double top = -columnHeight / 2 + kLabelSpacing / 2, bottom = columnHeight / 2 - kLabelSpacing / 2;
            for (std::size_t k = 0; k < ys.size(); ++k)
                ys[k] = std::max(ys[k], k ? ys[k - 1] + kLabelSpacing : top);
            for (std::size_t k = ys.size(); k-- > 0;)
                ys[k] = std::min(ys[k], k + 1 < ys.size() ? ys[k + 1] - kLabelSpacing : bottom);
            for (std::size_t k = 0; k < side.size(); ++k) {
                const OuterLabel &l = side[k];
                const double x = right ? columnX : -columnX;
                // Out along the radius, round the circle of bends to the label's height, then across:
                // a leader never cuts through the circle, whatever way its label was pushed.
                const double turn = std::acos(std::clamp(-ys[k] / bendRadius, -1.0, 1.0));
                const double to = right ? turn : 2 * kPi - turn;
                const double from = std::fmod(l.angle, 2 * kPi);
                const auto steps = static_cast<std::size_t>(std::clamp(std::abs(to - from) / (kPi / 90), 1.0, 180.0));
                // Round only as far as needed: from the first point whence the way to the label leads
                // away from the centre, a straight line stays outside the circle.
                const Point end{right ? x - 3 : x + 3, ys[k]};
                std::vector<Point> leader{polar(l.from, l.angle)};
                for (std::size_t step = 0; step <= steps; ++step) {
                    const Point p =
                        polar(bendRadius, from + (to - from) * static_cast<double>(step) / static_cast<double>(steps));
                    leader.push_back(p);
                    if (p.x * (end.x - p.x) + p.y * (end.y - p.y) >= 0)
                        break;
                }
                leader.push_back(end);
                map_.figure.shapes.push_back(Path{std::move(leader), false, std::nullopt, Stroke{kGrey, 0.5}});
                const Text label{{x, ys[k] + 0.3 * kLabelSize},
                                 l.text,
                                 kLabelSize,
                                 kBlack,
                                 right ? TextAnchor::Start : TextAnchor::End,
                                 l.bold,
                                 0};
                map_.figure.shapes.push_back(label);
                hit(l.kind, l.name, l.first, l.last, textBox(label));
            }
        }
    }

    static Rect extentOf(const Shape &shape) {
        return std::visit(
            [&](const auto &s) -> Rect {
                using T = std::decay_t<decltype(s)>;
                if constexpr (std::is_same_v<T, Line>)
                    return boundsOf({s.from, s.to});
                else if constexpr (std::is_same_v<T, Path>)
                    return boundsOf(s.points);
                else if constexpr (std::is_same_v<T, Rect>)
                    return s;
                else if constexpr (std::is_same_v<T, Circle>)
                    return {s.centre.x - s.radius, s.centre.y - s.radius, 2 * s.radius,
                            2 * s.radius,          std::nullopt,          std::nullopt};
                else
                    return textBox(s);
            },
            shape);
    }

    /// Moves everything so that the drawing starts a margin from the top left corner, says how many
    /// labels were left out, and widens the page or lengthens it to keep its shape.
    void finish() {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto &shape : map_.figure.shapes) {
            const Rect r = extentOf(shape);
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width);
            y1 = std::max(y1, r.y + r.height);
        }
        if (fixedWidth_ > 0) {
            // The line's own width: its labels were kept inside it.
            x0 = kMargin;
            x1 = fixedWidth_ - kMargin;
        }
        if (map_.hiddenLabels > 0) {
            const std::string note = std::to_string(map_.hiddenLabels) + " labels hidden: zoom in";
            text({x0, y1 + 12 + kLabelSize}, note, kLabelSize, TextAnchor::Start, kGrey);
            y1 += 16 + kLabelSize;
        }
        double width = x1 - x0 + 2 * kMargin, height = y1 - y0 + 2 * kMargin;
        double dx = kMargin - x0, dy = kMargin - y0;
        // A page, not a strip: the shorter side grows, the drawing centred on it.
        if (width > kPageRatio * height) {
            dy += (width / kPageRatio - height) / 2;
            height = width / kPageRatio;
        } else if (height > kPageRatio * width) {
            dx += (height / kPageRatio - width) / 2;
            width = height / kPageRatio;
        }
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
        map_.figure.width = std::ceil(width);
        map_.figure.height = std::ceil(height);
    }

    const MapSubject &subject_;
    const MapOptions &options_;
    std::size_t length_;
    double zoom_;
    std::size_t base_ = 0; ///< first base drawn
    std::size_t span_ = 0; ///< bases drawn
    double fixedWidth_ = 0;
    std::size_t rowCount_ = 0; ///< rows of cut labels over the line
    MapFigure map_;
};

} // namespace

MapFigure buildMapFigure(const MapSubject &subject, const MapOptions &options) {
    return Builder(subject, options).build();
}

std::string mapFeatureLabel(const Feature &feature) {
    for (const char *key : {"label", "gene", "product", "locus_tag"})
        for (const auto &q : feature.qualifiers)
            if (q.key == key && q.hasValue) {
                const std::string value = qualifierText(q.value);
                if (!value.empty())
                    return value;
            }
    return feature.type;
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
