#include "core/align/accurate/ConsistencyLibrary.h"

#include <algorithm>

namespace basepad::align {

ConsistencyLibrary::ConsistencyLibrary(const std::vector<int> &lengths) : lengths_(lengths) {
    firstResidue_.resize(lengths_.size() + 1, 0);
    for (std::size_t x = 0; x < lengths_.size(); ++x)
        firstResidue_[x + 1] = firstResidue_[x] + lengths_[x];
    starts_.assign(static_cast<std::size_t>(firstResidue_.back()) + 1, 0);
}

void ConsistencyLibrary::addPair(int x, int y, std::vector<LibraryMatch> matches) {
    std::erase_if(matches, [](const LibraryMatch &m) { return m.weight <= 0; });
    if (!matches.empty())
        gathered_.push_back({x, y, std::move(matches)});
}

void ConsistencyLibrary::freeze() {
    // Counting sort by residue: first the number of entries of each residue, then the entries in place.
    // Pairs were gathered in (x, y) order with x < y, so each residue's entries come out in sequence order.
    std::vector<std::size_t> count(starts_.size(), 0);
    for (const Gathered &g : gathered_)
        for (const LibraryMatch &m : g.matches) {
            const int i = m.i, j = m.j;
            ++count[static_cast<std::size_t>(firstResidue_[static_cast<std::size_t>(g.x)] + i)];
            ++count[static_cast<std::size_t>(firstResidue_[static_cast<std::size_t>(g.y)] + j)];
        }
    std::size_t total = 0;
    for (std::size_t r = 0; r + 1 < starts_.size(); ++r) {
        starts_[r] = total;
        total += count[r];
    }
    starts_.back() = total;
    entries_.assign(total, LibraryEntry{});
    std::vector<std::size_t> next(starts_.begin(), starts_.end());
    // Entries of a residue in x are sorted by partner sequence: partners below x arrive from pairs (y, x)
    // and partners above from (x, y); sorting each residue's short list keeps that order whatever the
    // gathering order was.
    for (const Gathered &g : gathered_)
        for (const LibraryMatch &m : g.matches) {
            const int i = m.i, j = m.j;
            const auto w = static_cast<std::uint16_t>(std::min(m.weight, 100));
            entries_[next[static_cast<std::size_t>(firstResidue_[static_cast<std::size_t>(g.x)] + i)]++] =
                LibraryEntry{static_cast<std::uint16_t>(g.y), w, j};
            entries_[next[static_cast<std::size_t>(firstResidue_[static_cast<std::size_t>(g.y)] + j)]++] =
                LibraryEntry{static_cast<std::uint16_t>(g.x), w, i};
        }
    for (std::size_t r = 0; r + 1 < starts_.size(); ++r)
        std::sort(entries_.begin() + static_cast<std::ptrdiff_t>(starts_[r]),
                  entries_.begin() + static_cast<std::ptrdiff_t>(starts_[r + 1]),
                  [](const LibraryEntry &a, const LibraryEntry &b) { return a.seq != b.seq ? a.seq < b.seq : a.pos < b.pos; });
    gathered_.clear();
    gathered_.shrink_to_fit();
}

} // namespace basepad::align
