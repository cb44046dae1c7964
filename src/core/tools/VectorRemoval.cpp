#include "core/tools/VectorRemoval.h"

#include "core/tools/SequenceSearch.h"

namespace basepad {

std::string removeVector(std::string_view text, std::string_view left, std::string_view right) {
    if (const std::size_t i = findPattern(text, left, 1))
        text.remove_prefix(i - 1 + left.size());
    // An empty right site would otherwise "occur" at position 1 and take the whole insert.
    if (const std::size_t j = findPattern(text, right, 1))
        text = text.substr(0, j - 1);
    return std::string(text);
}

} // namespace basepad
