#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basepad {

/// One cut of an enzyme relative to a site read on its own strand: the top-strand and the
/// bottom-strand cut as boundaries counted from the site's first base (0 is just before it, the
/// site's length just after it; either may lie outside the site).
struct EnzymeCut {
    int top = 0;
    int bottom = 0;
};

/// A restriction enzyme of either built-in table.
struct RestrictionEnzyme {
    std::string name;
    std::string site;            ///< upper case, IUPAC letters
    std::vector<EnzymeCut> cuts; ///< none where no cut is known, two for enzymes that cut on both sides
    std::string suppliers;       ///< supplier codes (commercial table), empty for the basic table
    /// The single-stranded end a cut leaves: negative 5' overhang, positive 3', zero blunt.
    int overhang() const { return cuts.empty() ? 0 : cuts.front().top - cuts.front().bottom; }
};

/// The first release's 59 enzymes in table order, with their published cuts (CutOffsets.inc).
const std::vector<RestrictionEnzyme> &basicEnzymes();

/// Every commercially available enzyme, by name (CommercialEnzymes.inc).
const std::vector<RestrictionEnzyme> &commercialEnzymes();

/// Where the commercial table comes from: "Biopython 1.80, REBASE release 205 (2022)".
std::string_view commercialRelease();

/// The named sets: "basic", "commercial", "unique6" and one per supplier ("neb", "thermo", ...).
std::vector<std::string> enzymeSetNames();

/// The enzymes of a named set in table order; nothing for an unknown name. "unique6" holds the
/// commercial enzymes with six or more determined bases in their site: whether they cut once
/// depends on the sequence, so the caller keeps those that do (keepsOnlyUnique).
std::optional<std::vector<const RestrictionEnzyme *>> enzymeSet(std::string_view name);

/// True for the sets whose enzymes are shown only where they cut once ("unique6").
bool keepsOnlyUnique(std::string_view setName);

/// A name as people type it: blanks dropped, lower case ("EcoR I" and "ecori" are one name).
std::string enzymeKey(std::string_view name);

/// The enzyme of set a typed name means: the same key, or (for a table name that does not end in
/// "I", such as "Sau 3A") that key with "i" added ("Sau3AI"). Nothing when no enzyme matches.
const RestrictionEnzyme *findEnzyme(const std::vector<const RestrictionEnzyme *> &set, std::string_view typed);

/// The enzymes a comma-separated list names, in list order (empty items skipped). On an unknown
/// name, that name in unknown and an empty list.
std::vector<const RestrictionEnzyme *> enzymesNamed(const std::vector<const RestrictionEnzyme *> &set,
                                                    std::string_view list, std::string &unknown);

} // namespace basepad
