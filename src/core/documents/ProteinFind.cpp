/*
 * Finds a protein pattern in a text only in its all-upper or all-lower form. It takes and gives
 * 1-based positions around 0-based searches.
 */
#include "core/documents/ProteinFind.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace basepad {

std::optional<std::size_t> findProteinMatch(std::string_view text, std::string_view pattern, std::size_t start) {
    if (pattern.empty() || pattern.size() > text.size())
        return std::nullopt;
    std::string upper(pattern), lower(pattern);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::size_t from = std::max<std::size_t>(start, 1) - 1;
    std::size_t hit = text.find(upper, from);
    const std::size_t lowerHit = text.find(lower, from);
    // npos is the largest size_t, so min keeps whichever form was found first; text "aMKLm" with
    // "mkl" gives 1, returned as 2.
    hit = std::min(hit, lowerHit);
    if (hit == std::string_view::npos)
        return std::nullopt;
    return hit + 1;
}

} // namespace basepad
