#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace basepad {

/// One qualifier of a feature as written: "/key" alone, or "/key=value" with the value as it
/// stands in the file (quotes kept), its continuation lines joined by '\n'.
struct Qualifier {
    std::string key;
    std::string value;
    bool hasValue = false;
};

/// One entry of a GenBank or EMBL feature table.
struct Feature {
    std::string type;     ///< the feature key as written: "gene", "CDS", "misc_feature", ...
    std::string location; ///< as written, white space removed: "complement(join(10..20,30..40))"
    std::vector<Qualifier> qualifiers;
};

/// True when a qualifier's quoted value was never closed (an odd number of quotes; "" stands
/// for one quote inside the value).
bool quoteUnclosed(const Qualifier &qualifier);

/// Parses the lines of a feature table in the GenBank layout (key from column 6, location and
/// qualifiers from column 22). EMBL lines are given with their "FT" prefix blanked out. A quoted
/// value that is never closed ends at the next feature key, so the features after it are kept.
std::vector<Feature> parseFeatureTable(const std::vector<std::string_view> &lines);

/// A qualifier value as a reader shows it: enclosing quotes removed, "" read as ", and the
/// continuation lines joined by a blank.
std::string qualifierText(std::string_view value);

/// The value of the first of /label, /gene, /product, /locus_tag, /note that the feature has
/// (as qualifierText reads it), else empty.
std::string featureLabel(const Feature &feature);

} // namespace basepad
