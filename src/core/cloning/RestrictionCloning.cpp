#include "core/cloning/RestrictionCloning.h"

#include <algorithm>

#include "core/cloning/Digest.h"
#include "core/restriction/EnzymeSites.h"
#include "core/restriction/Iupac.h"

namespace basepad {
namespace {

std::string namesOf(const std::vector<const RestrictionEnzyme *> &enzymes) {
    std::string text;
    for (const auto *e : enzymes)
        text += (text.empty() ? "" : ",") + e->name;
    return text;
}

// The enzymes that cut a molecule, or the refusal for one that does not.
std::string checkCuts(const CloningPart &part, const std::vector<const RestrictionEnzyme *> &enzymes,
                      const std::string &role) {
    for (const auto &found : findEnzymeSites(part.sequence, part.circular, enzymes)) {
        if (found.enzyme->cuts.empty())
            return found.enzyme->name + " has no known cut";
        if (found.cuts.empty())
            return found.enzyme->name + " does not cut the " + role;
    }
    return {};
}

// The fragment of a piece taken forward or turned round: the top strand it contributes and the
// ends as they face the product.
struct Oriented {
    ProductPiece piece;
    DigestEnd left, right;
};

Oriented oriented(const DigestFragment &f, std::size_t part, std::size_t partLength, bool reversed) {
    Oriented o;
    o.piece.part = part;
    o.piece.reversed = reversed;
    if (!reversed) {
        o.piece.from = f.from;
        o.piece.length = f.length;
        o.left = *f.left;
        o.right = *f.right;
    } else {
        // Turned round, the piece is the bottom strand between the bottom-strand cuts.
        const long long from = static_cast<long long>(f.from) + f.left->bottomOffset;
        const long long to = static_cast<long long>(f.from + f.length) + f.right->bottomOffset;
        const auto L = static_cast<long long>(partLength);
        o.piece.from = static_cast<std::size_t>(((from % L) + L) % L);
        o.piece.length = static_cast<std::size_t>(to - from);
        o.left = turnedEnd(*f.right);
        o.right = turnedEnd(*f.left);
    }
    return o;
}

} // namespace

std::string junctionText(const std::string &product, bool circular, std::size_t at,
                         const std::vector<const RestrictionEnzyme *> &enzymes) {
    // The enzymes' sites near the junction, read on a window of the product around it.
    std::size_t reach = 0;
    for (const auto *e : enzymes)
        for (const auto &c : e->cuts)
            reach = std::max(reach,
                             e->site.size() + static_cast<std::size_t>(std::max({c.top, c.bottom, -c.top, -c.bottom})));
    const std::size_t n = product.size();
    std::string window;
    std::size_t centre = 0;
    if (circular) {
        const std::size_t half = std::min(reach + 1, n / 2);
        for (std::size_t i = 0; i < 2 * half; ++i)
            window.push_back(product[(at + n - half + i) % n]);
        centre = half;
    } else {
        const std::size_t from = at > reach + 1 ? at - reach - 1 : 0;
        window = product.substr(from, 2 * (reach + 1));
        centre = at - from;
    }
    std::vector<std::string> regenerated;
    for (const auto &found : findEnzymeSites(window, false, enzymes))
        for (const auto &s : found.sites)
            for (const auto &c : s.cuts)
                if (c.top == centre &&
                    std::find(regenerated.begin(), regenerated.end(), found.enzyme->name) == regenerated.end())
                    regenerated.push_back(found.enzyme->name);
    std::string names;
    for (const auto *e : enzymes)
        names += (names.empty() ? "" : "/") + e->name;
    if (regenerated.empty())
        return names + " lost";
    if (regenerated.size() == enzymes.size())
        return names + " regenerated";
    std::string which;
    for (const auto &r : regenerated)
        which += (which.empty() ? "" : "/") + r;
    return names + " regenerated " + which;
}

CloningResult restrictionClone(const CloningPart &vector, const std::vector<const RestrictionEnzyme *> &vectorEnzymes,
                               const CloningPart &insert, const std::vector<const RestrictionEnzyme *> &insertEnzymes) {
    CloningResult result;
    if (auto why = checkCuts(vector, vectorEnzymes, "vector"); !why.empty())
        return {why, {}};
    if (auto why = checkCuts(insert, insertEnzymes, "insert"); !why.empty())
        return {why, {}};
    const auto vectorPieces = digestFragments(vector.sequence, vector.circular, vectorEnzymes);
    auto insertPieces = digestFragments(insert.sequence, insert.circular, insertEnzymes);

    // The vector's largest fragment with a cut at each end.
    const DigestFragment *kept = nullptr;
    for (const auto &f : vectorPieces)
        if (f.left && f.right && (!kept || f.length > kept->length))
            kept = &f;
    if (!kept)
        return {"The vector keeps no fragment between two cuts", {}};

    // The insert's fragment between its two cuts: the middle of a linear insert, the shorter arc
    // of a circular one; any further cut lies inside the part to be kept.
    std::vector<DigestFragment> between;
    for (const auto &f : insertPieces)
        if (f.left && f.right)
            between.push_back(f);
    if (between.empty())
        return {"The insert needs two cuts: " + namesOf(insertEnzymes) + " cut it once", {}};
    if ((!insert.circular && between.size() > 1) || (insert.circular && between.size() > 2)) {
        const auto &inside = between.front().right;
        return {inside->enzyme->name + " cuts inside the part being kept at " + std::to_string(inside->top + 1), {}};
    }
    const DigestFragment piece = *std::min_element(between.begin(), between.end(),
                                                   [](const auto &a, const auto &b) { return a.length < b.length; });

    const Oriented back = oriented(*kept, 0, vector.sequence.size(), false);
    std::string firstRefusal;
    for (bool reversed : {false, true}) {
        const Oriented in = oriented(piece, 1, insert.sequence.size(), reversed);
        const bool joinsRight = compatibleEnds(back.right, in.left);
        const bool joinsLeft = compatibleEnds(in.right, back.left);
        if (!joinsRight || !joinsLeft) {
            if (firstRefusal.empty())
                firstRefusal = "Incompatible ends: " + (joinsRight ? endText(back.left) + " and " + endText(in.right)
                                                                   : endText(back.right) + " and " + endText(in.left));
            continue;
        }
        CloningProduct product;
        product.circular = true;
        product.orientation = reversed ? "reverse" : "forward";
        ProductPiece v = back.piece, i = in.piece;
        v.at = 0;
        i.at = v.length;
        product.sequence = partBases(vector, v.from, v.length);
        const std::string insertBases = partBases(insert, i.from, i.length);
        product.sequence += reversed ? iupacReverseComplement(insertBases) : insertBases;
        product.pieces = {v, i};
        auto pair = [](const DigestEnd &a, const DigestEnd &b) {
            std::vector<const RestrictionEnzyme *> e{a.enzyme};
            if (b.enzyme != a.enzyme)
                e.push_back(b.enzyme);
            return e;
        };
        product.junctions = {junctionText(product.sequence, true, v.length, pair(back.right, in.left)),
                             junctionText(product.sequence, true, 0, pair(back.left, in.right))};
        product.history = "Restriction cloning: " + vector.name + " cut with " + namesOf(vectorEnzymes) + " (" +
                          std::to_string(v.length) + " bp kept), " + insert.name + " cut with " +
                          namesOf(insertEnzymes) + " (" + std::to_string(i.length) + " bp, " + product.orientation +
                          "), ligated.";
        result.products.push_back(std::move(product));
    }
    if (result.products.empty())
        result.refusal = firstRefusal;
    return result;
}

} // namespace basepad
