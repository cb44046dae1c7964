#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/documents/Features.h"

namespace basepad {

/// One stretch of bases a feature covers, 0-based, end exclusive.
struct FeatureSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

/// Where a location lies on a sequence of a given length and topology.
struct FeaturePlace {
    std::vector<FeatureSpan> spans; ///< empty when the location is refused
    std::string note;               ///< why it is refused; empty for a usable location
};

inline constexpr const char *kLocationOutOfRange = "location out of range";
inline constexpr const char *kOriginOnLinear = "origin-spanning location on a linear sequence";

/// The stretches a location names, in the order written: "a..b", "<a..>b" and "a^b" give a to b,
/// a lone number gives that base. Operators (join, order, complement) only group them; references
/// into other entries ("X00001.1:10..20") are left out. On a circular sequence "a..b" with a > b
/// runs from a through the origin to b: the two stretches a..length and 1..b, as
/// join(a..length,1..b) gives them. The whole location is refused, with a note, when a number is
/// 0, negative, past the sequence or too large to read, or when a > b on a linear sequence.
FeaturePlace placeFeature(std::string_view location, std::size_t length, bool circular);

/// placeFeature's stretches (none for a refused location).
std::vector<FeatureSpan> featureSpans(std::string_view location, std::size_t length, bool circular);

/// The stretch a feature list selects for a feature: from the first to the last base it covers.
/// A feature across the origin of a circular sequence (its last part ends before its first part
/// starts), which a selection cannot wrap, selects its first part, from its start to the end of the
/// sequence. Empty (start == end) for a refused location.
FeatureSpan featureExtent(std::string_view location, std::size_t length, bool circular);

/// What is wrong with a feature as read, for a list to show beside it: its location's note, or
/// a qualifier whose quote was never closed ("unclosed quote in /note"); empty when nothing is.
std::string featureNote(const Feature &feature, std::size_t length, bool circular);

/// The location as an export writes it: each origin-spanning "a..b" as "join(a..length,1..b)"
/// (its parts alone inside a join or order already there), every other location as read.
std::string exportedLocation(std::string_view location, std::size_t length, bool circular);

/// The edit that turned one text into another: removed bases at start replaced by inserted ones.
struct TextEdit {
    std::size_t start = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};

/// The smallest edit from before to after, letter case ignored so that a change of case is no edit.
TextEdit textEdit(std::string_view before, std::string_view after);

/// What an edit did to a feature table beyond moving features: the features it removed, with
/// their indices before it (ascending), and the ones it lengthened, shortened or cut parts from,
/// with their indices after it and their entries before it.
struct FeatureEditChanges {
    std::vector<std::pair<std::size_t, Feature>> removed;
    std::vector<std::pair<std::size_t, Feature>> altered;
    bool empty() const { return removed.empty() && altered.empty(); }
};

/// Carries features through an edit of a text of length bases, as editors do: bases inserted
/// inside a stretch lengthen it, deleted ones shorten it (a deletion over one end trims that end),
/// a stretch whose every base is deleted leaves its join, and a feature whose every base is
/// deleted is removed. Stretches after the edit move; a feature spanning the whole text (source)
/// spans the whole new text. Features that name no base here (refused locations, references
/// into other entries) stay as they are. What is removed or altered goes to changes when given.
std::vector<Feature> featuresAfterEdit(const std::vector<Feature> &features, const TextEdit &edit, std::size_t length,
                                       bool circular, FeatureEditChanges *changes = nullptr);

/// Undoes an edit's changes on the table that the reverse edit carried back (featuresAfterEdit of
/// the table after the edit): the altered features get their old entries, the removed ones come
/// back at their indices. The result is the table before the edit, exactly.
void undoFeatureEdit(std::vector<Feature> &features, const FeatureEditChanges &changes);

} // namespace basepad
