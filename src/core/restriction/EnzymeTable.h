#pragma once
#include <array>
#include <cstddef>
#include <string_view>

namespace basepad {

/// One built-in restriction enzyme: a display name and its recognition site (upper-case bases).
/// There is no cut offset: a position always names the first base of the site.
struct Enzyme {
    std::string_view name;
    std::string_view site;
};

inline constexpr std::size_t kEnzymeCount = 59;

/// The 59 enzymes in the order every map window's list starts with. Rows that share a site
/// (Acc65 I / Kpn I, BstZ I / Eco52 I, Cfo I / Hha I, Mbo I / Sau 3A) stay separate rows.
const std::array<Enzyme, kEnzymeCount> &enzymeTable();

} // namespace basepad
