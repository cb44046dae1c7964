#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/documents/Features.h"

namespace basepad {

/// One stretch of bases a feature covers, 0-based, end exclusive.
struct FeatureSpan {
    std::size_t start = 0;
    std::size_t end = 0;
};

/// The stretches a location names, in the order written: "a..b", "<a..>b" and "a^b" give a to b,
/// a lone number gives that base. Operators (join, order, complement) only group them; references
/// into other entries ("X00001.1:10..20") are left out.
std::vector<FeatureSpan> featureSpans(std::string_view location);

/// The edit that turned one text into another: removed bases at start replaced by inserted ones.
struct TextEdit {
    std::size_t start = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};

/// The smallest edit from before to after, letter case ignored so that a change of case is no edit.
TextEdit textEdit(std::string_view before, std::string_view after);

/// Carries features through an edit: a feature wholly before it stays, one wholly after it moves
/// by the change in length, and one the edit cuts into (or inserts into) is dropped, as its
/// location no longer says what it covers. The indices of the dropped features, ascending, go to
/// dropped when given: a history puts them back there when the edit is undone, as the reverse edit
/// carries the kept ones back to where they were.
std::vector<Feature> featuresAfterEdit(const std::vector<Feature> &features, const TextEdit &edit,
                                       std::vector<std::size_t> *dropped = nullptr);

} // namespace basepad
