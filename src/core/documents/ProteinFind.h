#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace basepad {

/// The protein find dialog's search: the first position i >= start (1-based) where the
/// text holds the upper-case or the lower-case form of pattern. An empty pattern finds nothing.
std::optional<std::size_t> findProteinMatch(std::string_view text, std::string_view pattern, std::size_t start);

} // namespace basepad
