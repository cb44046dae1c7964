#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace basepad::align {

/// A residue pair of two sequences with its weight (1..100).
struct LibraryMatch {
    int i = 0, j = 0;
    int weight = 0;
};

/// The residue pairs that the pairwise stage found for every two sequences, each with its weight. The
/// profile steps read a pair's matches in sequence; the library grows with n^2 L, so each pair's
/// matches are kept as a byte stream of about two bytes a match: a weight byte, then the steps from the
/// previous pair (i by 0 or 1, j by -63..64) in one byte, or the positions in full where the steps are
/// larger.
class ConsistencyLibrary {
public:
    /// Sizes the library for sequences of the given residue counts (numbered in that order).
    explicit ConsistencyLibrary(const std::vector<int> &lengths);

    /// Keeps the residue pairs (i in x, j in y) of sequences x != y, replacing what the pair had.
    /// Weights above 100 count as 100; pairs of weight 0 or less are dropped. Calls for different pairs
    /// may run on different threads at once.
    void setPair(int x, int y, std::vector<LibraryMatch> matches);
    /// Numbers the sequences anew: sequence k of the library becomes number newNumber[k] in every later
    /// call (a permutation).
    void renumber(const std::vector<int> &newNumber);

    int sequenceCount() const { return static_cast<int>(lengths_.size()); }
    int length(int x) const { return lengths_[static_cast<std::size_t>(toOriginal(x))]; }
    /// Calls f(i, j, weight) for each kept pair of x and y (i in x, j in y), in ascending order of the
    /// lower-numbered sequence's residues.
    template <class F> void forEachMatch(int x, int y, F &&f) const;
    /// Residue pairs kept, and the bytes that hold them.
    std::size_t matchCount() const;
    std::size_t byteCount() const;

private:
    int toOriginal(int x) const { return original_.empty() ? x : original_[static_cast<std::size_t>(x)]; }
    std::size_t pairIndex(int a, int b) const { // a < b, original numbers
        const auto n = lengths_.size(), A = static_cast<std::size_t>(a);
        return A * (2 * n - A - 1) / 2 + static_cast<std::size_t>(b - a - 1);
    }
    static std::uint32_t readNumber(const std::uint8_t *&p) {
        std::uint32_t v = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t byte = *p++;
            v |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return v;
        }
    }

    std::vector<int> lengths_;                     ///< by original number
    std::vector<int> original_;                    ///< original number of each present number (empty: the same)
    std::vector<std::vector<std::uint8_t>> pairs_; ///< by pairIndex of original numbers
    std::vector<std::uint32_t> counts_;            ///< matches of each pair
};

template <class F> void ConsistencyLibrary::forEachMatch(int x, int y, F &&f) const {
    int a = toOriginal(x), b = toOriginal(y);
    const bool swapped = a > b;
    if (swapped)
        std::swap(a, b);
    const std::vector<std::uint8_t> &bytes = pairs_[pairIndex(a, b)];
    const std::uint8_t *p = bytes.data(), *end = p + bytes.size();
    int i = 0, j = 0;
    while (p != end) {
        const int w = *p & 0x7f;
        if (*p++ & 0x80) {
            i = static_cast<int>(readNumber(p));
            j = static_cast<int>(readNumber(p));
        } else {
            const std::uint8_t step = *p++;
            i += step >> 7;
            j += static_cast<int>(step & 0x7f) - 63;
        }
        if (swapped)
            f(j, i, w);
        else
            f(i, j, w);
    }
}

} // namespace basepad::align
