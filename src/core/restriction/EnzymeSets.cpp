/*
 * Builds the two enzyme tables once each, the basic one from enzymeTable and its cut offsets and
 * the commercial one from the included rows, and answers named sets as pointer lists into them.
 * The tables are function-local statics that never change after their first call, so those
 * pointers stay valid for the rest of the program. Typed names are matched through enzymeKey,
 * first exactly and then with a trailing "i".
 */
#include "core/restriction/EnzymeSets.h"

#include <algorithm>

#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeTable.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

// One commercial row: the first cut as fst5 and fst3, a second as scd5 and scd3 that is read only
// when twoCuts is set, and the supplier code letters.
struct CommercialRow {
    const char *name;
    const char *site;
    int fst5, fst3;
    bool twoCuts;
    int scd5, scd3;
    int overhang;
    const char *suppliers;
};

// The same data file is included three times, each under a different macro, to give the rows, the
// suppliers and the release.
constexpr CommercialRow kCommercialRows[] = {
#define BASEPAD_ENZYME_ROWS
#include "core/restriction/CommercialEnzymes.inc"
#undef BASEPAD_ENZYME_ROWS
};

struct Supplier {
    char code;
    const char *setName;
    const char *fullName;
};

constexpr Supplier kSuppliers[] = {
#define BASEPAD_SUPPLIER_ROWS
#include "core/restriction/CommercialEnzymes.inc"
#undef BASEPAD_SUPPLIER_ROWS
};

constexpr std::string_view kRelease =
#define BASEPAD_ENZYME_RELEASE
#include "core/restriction/CommercialEnzymes.inc"
#undef BASEPAD_ENZYME_RELEASE
    ;

// The data counts fst3 from the end of the site; a boundary from its start is easier to place.
EnzymeCut cutOf(int fst5, int fst3, std::size_t siteLength) { return {fst5, static_cast<int>(siteLength) + fst3}; }

// Only plain bases count: "GGNNCC" has four, so it stays out of unique6.
std::size_t determinedBases(std::string_view site) {
    return static_cast<std::size_t>(
        std::count_if(site.begin(), site.end(), [](char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }));
}

std::vector<const RestrictionEnzyme *> pointersTo(const std::vector<RestrictionEnzyme> &table) {
    std::vector<const RestrictionEnzyme *> all;
    for (const auto &e : table)
        all.push_back(&e);
    return all;
}

} // namespace

const std::vector<RestrictionEnzyme> &basicEnzymes() {
    static const std::vector<RestrictionEnzyme> table = [] {
        std::vector<RestrictionEnzyme> t;
        for (std::size_t i = 0; i < kEnzymeCount; ++i) {
            RestrictionEnzyme e;
            e.name = enzymeTable()[i].name;
            e.site = enzymeTable()[i].site;
            const CutOffset &offset = cutOffset(i);
            // An enzyme with no known cut keeps an empty cut list, so its overhang() reads 0.
            if (offset.known)
                e.cuts.push_back(cutOf(offset.top, offset.bottom, e.site.size()));
            t.push_back(std::move(e));
        }
        return t;
    }();
    return table;
}

const std::vector<RestrictionEnzyme> &commercialEnzymes() {
    static const std::vector<RestrictionEnzyme> table = [] {
        std::vector<RestrictionEnzyme> t;
        for (const auto &row : kCommercialRows) {
            RestrictionEnzyme e;
            e.name = row.name;
            e.site = row.site;
            // For a six-base site with fst5 1 and fst3 -1 the cut is {1, 5}, and overhang() gives
            // 1 - 5 = -4, a four-base 5' overhang.
            e.cuts.push_back(cutOf(row.fst5, row.fst3, e.site.size()));
            if (row.twoCuts)
                e.cuts.push_back(cutOf(row.scd5, row.scd3, e.site.size()));
            e.suppliers = row.suppliers;
            t.push_back(std::move(e));
        }
        return t;
    }();
    return table;
}

std::string_view commercialRelease() { return kRelease; }

std::vector<std::string> enzymeSetNames() {
    std::vector<std::string> names{"basic", "commercial", "unique6"};
    // The three fixed names come first, then the suppliers in data order; each name is one that
    // enzymeSet accepts.
    for (const auto &s : kSuppliers)
        names.emplace_back(s.setName);
    return names;
}

bool keepsOnlyUnique(std::string_view setName) { return setName == "unique6"; }

std::optional<std::vector<const RestrictionEnzyme *>> enzymeSet(std::string_view name) {
    if (name == "basic")
        return pointersTo(basicEnzymes());
    if (name == "commercial")
        return pointersTo(commercialEnzymes());
    std::vector<const RestrictionEnzyme *> chosen;
    if (name == "unique6") {
        for (const auto &e : commercialEnzymes())
            if (determinedBases(e.site) >= 6)
                chosen.push_back(&e);
        return chosen;
    }
    // An enzyme joins a supplier's set when that supplier's code letter occurs in its suppliers
    // string; a known supplier with no enzymes gives an empty set, not nothing.
    for (const auto &s : kSuppliers)
        if (name == s.setName) {
            for (const auto &e : commercialEnzymes())
                if (e.suppliers.find(s.code) != std::string::npos)
                    chosen.push_back(&e);
            return chosen;
        }
    return std::nullopt;
}

// Only spaces and tabs are dropped; other punctuation stays part of the key.
std::string enzymeKey(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != ' ' && c != '\t')
            key.push_back(asciiLower(c));
    return key;
}

const RestrictionEnzyme *findEnzyme(const std::vector<const RestrictionEnzyme *> &set, std::string_view typed) {
    const std::string key = enzymeKey(typed);
    // A blank or all-space name matches nothing.
    if (key.empty())
        return nullptr;
    for (const auto *e : set)
        if (enzymeKey(e->name) == key)
            return e;
    // The exact pass covers the whole set first, so an exact match always wins: "Sau 3A" has key
    // "sau3a", which the typed "Sau3AI" reaches only in this second pass.
    for (const auto *e : set) {
        const std::string own = enzymeKey(e->name);
        if (own.back() != 'i' && own + "i" == key)
            return e;
    }
    return nullptr;
}

std::vector<const RestrictionEnzyme *> enzymesNamed(const std::vector<const RestrictionEnzyme *> &set,
                                                    std::string_view list, std::string &unknown) {
    std::vector<const RestrictionEnzyme *> chosen;
    unknown.clear();
    std::size_t from = 0;
    // The <= lets the item after the last comma be read: "EcoRI,,PstI," gives EcoRI and then PstI,
    // skips the empty items, and stops once from passes the end.
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view name = list.substr(from, comma - from);
        from = comma + 1;
        if (name.empty())
            continue;
        const RestrictionEnzyme *e = findEnzyme(set, name);
        // The first unknown name stops the parse, and later names go unchecked.
        if (!e) {
            unknown = std::string(name);
            return {};
        }
        chosen.push_back(e);
    }
    return chosen;
}

} // namespace basepad
