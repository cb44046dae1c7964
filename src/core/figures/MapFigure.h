#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/Features.h"
#include "core/figures/Figure.h"
#include "core/restriction/EnzymeSets.h"

namespace basepad::figures {

/// Which enzymes a map marks: those that cut once, every one that cuts, or a list.
enum class EnzymeChoice { Unique, All, Listed };

struct MapOptions {
    EnzymeChoice enzymes = EnzymeChoice::Unique;
    std::vector<std::size_t> listed; ///< indices into enzymeTable(), for Listed
    /// Another table's enzymes (a named set, or a list from it), marked in place of the basic
    /// table's: Unique keeps those that cut once, All and Listed every one that cuts.
    std::optional<std::vector<const RestrictionEnzyme *>> enzymeSet;
    bool features = true;
    std::size_t orfMinCodons = 0; ///< 0: no ORFs drawn
    double zoom = 1.0;            ///< widens the line, enlarges the circle
    std::string title;            ///< the record's name: drawn with the length above the line or in the circle
    /// A region to draw as a line on its own, 0-based start and end exclusive; the whole record when
    /// the end is 0. Cuts and features outside it are left out, those across its ends are cut there.
    std::size_t rangeStart = 0;
    std::size_t rangeEnd = 0;
};

/// The sequence a map is drawn for.
struct MapSubject {
    std::string_view sequence;
    bool circular = false;
    std::vector<Feature> features;
};

enum class MapItemKind { Site, Feature, Orf };

/// A clickable part of the figure and what it stands for.
struct MapHit {
    MapItemKind kind = MapItemKind::Site;
    std::string name;     ///< enzyme name, feature label (or type), or "ORF"
    std::size_t from = 0; ///< 0-based first base
    std::size_t to = 0;   ///< end exclusive; past the length when the item runs across the origin
    Rect box;             ///< in figure pixels
};

struct MapFigure {
    Figure figure;
    std::vector<MapHit> hits;     ///< in drawing order: the last one containing a point is on top
    std::size_t hiddenLabels = 0; ///< labels left out for want of room (the figure says so too)
};

/// Lays out the graphical map, a page whatever the record's length (at most about 2,000 pixels a
/// side at zoom 1, neither side more than 1.7 times the other). A circular record: the backbone
/// circle with the cuts of the chosen enzymes as ticks outside it, the features as arrows on rings
/// just inside (overlapping ones on further rings, ORFs further in), the scale inside those and the
/// record's name and length in the middle; the labels stand in a column on each side in the order
/// of their angles, each joined to its item by a leader. A linear record or a range: the line with
/// the cut labels in rows above it, the scale under it and the features in lanes below that, each
/// labelled under its arrow. Cut labels read "NAME (POS)", bold for enzymes that cut once. Labels
/// never overlap and no line crosses one: those that cannot fit are left out, enzymes cutting more
/// often and short features first, and a line at the bottom says how many ("N labels hidden: zoom
/// in"). A record too long for its features to be arrows shows them as ticks (a genome).
MapFigure buildMapFigure(const MapSubject &subject, const MapOptions &options);

/// The one label a feature gets on the map: the first of /label, /gene, /product, /locus_tag, else
/// its type (never /note text).
std::string mapFeatureLabel(const Feature &feature);

/// The colour a feature type is shown in, the same under the DNA window's text and on the map.
Colour featureColour(const std::string &type);

/// The box a label covers, for layouts and their tests: its advance width and the size in height
/// (0.8 of it above the baseline). Rotation is ignored.
Rect textBox(const Text &text);

/// The hit on top at a point of the figure, or nullptr.
const MapHit *hitAt(const MapFigure &map, Point at);

} // namespace basepad::figures
