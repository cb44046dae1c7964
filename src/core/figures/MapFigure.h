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
    std::string title;            ///< drawn with the length above the line or in the circle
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
    std::vector<MapHit> hits; ///< in drawing order: the last one containing a point is on top
};

/// Lays out the graphical map: a circle with a position scale for a circular sequence, a line
/// with a scale for a linear one; the cuts of the chosen enzymes as ticks labelled "NAME (POS)"
/// (spread out with leader lines so that no two labels overlap), the features as arrows in their
/// colours labelled as the feature list labels them, and the ORFs of at least the minimum length.
MapFigure buildMapFigure(const MapSubject &subject, const MapOptions &options);

/// The colour a feature type is shown in, the same under the DNA window's text and on the map.
Colour featureColour(const std::string &type);

/// The box a label covers, for layouts and their tests: its advance width and the size in height
/// (0.8 of it above the baseline). Rotation is ignored.
Rect textBox(const Text &text);

/// The hit on top at a point of the figure, or nullptr.
const MapHit *hitAt(const MapFigure &map, Point at);

} // namespace basepad::figures
