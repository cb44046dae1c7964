#include "core/cloning/Digest.h"

#include <algorithm>
#include <cstdlib>

#include "core/restriction/EnzymeSites.h"
#include "core/restriction/Iupac.h"
#include "core/util/Ascii.h"

namespace basepad {

DigestEnd turnedEnd(const DigestEnd &end) {
    DigestEnd turned = end;
    turned.overhang = iupacReverseComplement(end.overhang);
    return turned;
}

bool compatibleEnds(const DigestEnd &left, const DigestEnd &right) {
    return left.kind == right.kind && left.overhang == right.overhang;
}

std::string endText(const DigestEnd &end) {
    const std::string name = end.enzyme ? end.enzyme->name : std::string("?");
    if (end.kind == OverhangKind::Blunt)
        return name + " (blunt)";
    return name + " (" + end.overhang + (end.kind == OverhangKind::FivePrime ? ", 5')" : ", 3')");
}

std::vector<DigestFragment> digestFragments(std::string_view sequence, bool circular,
                                            const std::vector<const RestrictionEnzyme *> &enzymes) {
    const std::size_t length = sequence.size();
    std::vector<DigestEnd> ends;
    for (const auto &found : findEnzymeSites(sequence, circular, enzymes))
        for (const auto &site : found.sites)
            for (const auto &cut : site.cuts) {
                DigestEnd end;
                end.enzyme = found.enzyme;
                end.top = cut.top;
                end.bottomOffset = cut.bottomOffset;
                end.kind = cut.bottomOffset > 0   ? OverhangKind::FivePrime
                           : cut.bottomOffset < 0 ? OverhangKind::ThreePrime
                                                  : OverhangKind::Blunt;
                const auto span = static_cast<std::size_t>(std::abs(cut.bottomOffset));
                const long long first = static_cast<long long>(cut.top) + std::min(cut.bottomOffset, 0);
                for (std::size_t i = 0; i < span; ++i) {
                    const long long at = first + static_cast<long long>(i);
                    const auto L = static_cast<long long>(length);
                    end.overhang.push_back(asciiUpper(sequence[static_cast<std::size_t>(((at % L) + L) % L)]));
                }
                ends.push_back(std::move(end));
            }
    // Enzymes in the order given: the first one's cut stands for a shared position.
    std::stable_sort(ends.begin(), ends.end(), [](const DigestEnd &a, const DigestEnd &b) { return a.top < b.top; });
    ends.erase(
        std::unique(ends.begin(), ends.end(), [](const DigestEnd &a, const DigestEnd &b) { return a.top == b.top; }),
        ends.end());
    std::vector<DigestFragment> fragments;
    if (ends.empty())
        return fragments;
    if (!circular)
        fragments.push_back({0, ends.front().top, std::nullopt, ends.front()});
    for (std::size_t i = 1; i < ends.size(); ++i)
        fragments.push_back({ends[i - 1].top, ends[i].top - ends[i - 1].top, ends[i - 1], ends[i]});
    if (circular)
        fragments.push_back({ends.back().top, length - ends.back().top + ends.front().top, ends.back(), ends.front()});
    else
        fragments.push_back({ends.back().top, length - ends.back().top, ends.back(), std::nullopt});
    return fragments;
}

} // namespace basepad
