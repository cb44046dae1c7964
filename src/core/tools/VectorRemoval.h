#pragma once
#include <string>
#include <string_view>

namespace basepad {

/// The vector sites remembered between uses of the vector removal dialog (empty at start).
struct VectorSites {
    std::string left;
    std::string right;

    /// The dialog's outcome: OK stores both entries as typed; closing it otherwise keeps the sites.
    void confirm(bool ok, std::string_view leftEntry, std::string_view rightEntry) {
        if (ok) {
            left = leftEntry;
            right = rightEntry;
        }
    }
};

/// Cuts the vector away: everything up to and including the first occurrence of the left
/// site, then, in what is left, the first occurrence of the right site and everything after
/// it. A site matches where the text equals its upper-case or its lower-case form. A site
/// that does not occur, or is empty, cuts nothing on its side.
std::string removeVector(std::string_view text, std::string_view left, std::string_view right);

} // namespace basepad
