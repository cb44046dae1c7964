#pragma once
#include <string>
#include <vector>

#include "core/cloning/Products.h"
#include "core/restriction/EnzymeSets.h"

namespace basepad {

/// A restriction cloning: parts[0] the vector, parts[1] the insert.
struct CloningResult {
    std::string refusal; ///< empty when the ends join
    std::vector<CloningProduct> products;
};

/// Cuts the vector (its largest fragment is kept) and the insert (its fragment between its two
/// cuts) and joins them in every orientation whose two junctions have compatible ends. Refuses an
/// enzyme that does not cut, an insert not cut twice or cut inside the part kept, and ends that
/// join in no orientation ("Incompatible ends: EcoRI (AATT, 5') and PstI (TGCA, 3')").
CloningResult restrictionClone(const CloningPart &vector, const std::vector<const RestrictionEnzyme *> &vectorEnzymes,
                               const CloningPart &insert, const std::vector<const RestrictionEnzyme *> &insertEnzymes);

/// "EcoRI regenerated", "BamHI/BglII lost": whether the enzymes of a junction's two ends cut the
/// product there again. at is the junction's top-strand boundary in the product.
std::string junctionText(const std::string &product, bool circular, std::size_t at,
                         const std::vector<const RestrictionEnzyme *> &enzymes);

} // namespace basepad
