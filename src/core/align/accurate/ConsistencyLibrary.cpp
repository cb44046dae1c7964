/*
 * Stores each unordered pair of sequences' weighted residue pairs as a compact byte stream, and
 * maps caller numbers to the numbers the library was built with. setPair encodes a pair's matches
 * sorted by residue of the lower-numbered sequence: each is a weight byte, then either a one-byte
 * step from the previous match or both positions in writeNumber's variable-length form.
 * forEachMatch in the header decodes the same layout. renumber only changes the number mapping, so
 * the streams stay keyed by original numbers.
 */
#include "core/align/accurate/ConsistencyLibrary.h"

#include <algorithm>

namespace basepad::align {

namespace {

// Seven bits at a time, low bits first, with the high bit set on every byte but the last: 300
// becomes 0xAC, 0x02.
void writeNumber(std::vector<std::uint8_t> &out, std::uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(v));
}

} // namespace

ConsistencyLibrary::ConsistencyLibrary(const std::vector<int> &lengths) : lengths_(lengths) {
    const std::size_t n = lengths_.size();
    // One slot per unordered pair: 4 sequences give 6, and 0 or 1 sequence gives none.
    pairs_.resize(n * (n > 0 ? n - 1 : 0) / 2);
    counts_.assign(pairs_.size(), 0);
}

void ConsistencyLibrary::setPair(int x, int y, std::vector<LibraryMatch> matches) {
    int a = toOriginal(x), b = toOriginal(y);
    // Stored under the lower original number, with i always a residue of that sequence.
    if (a > b) {
        std::swap(a, b);
        for (auto &m : matches)
            std::swap(m.i, m.j);
    }
    std::erase_if(matches, [](const LibraryMatch &m) { return m.weight <= 0; });
    std::sort(matches.begin(), matches.end(),
              [](const LibraryMatch &l, const LibraryMatch &r) { return l.i != r.i ? l.i < r.i : l.j < r.j; });
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * matches.size() + 8);
    int i = 0, j = 0;
    for (const LibraryMatch &m : matches) {
        const auto w = static_cast<std::uint8_t>(std::min(m.weight, 100));
        const int di = m.i - i, dj = m.j - j;
        // Weights are at most 100 and fit in 7 bits, so the weight byte's top bit marks the long
        // form. A short step puts di in bit 7 and dj plus 63 in the low bits, so dj -63..64 maps
        // to 0..127.
        if ((di == 0 || di == 1) && dj >= -63 && dj <= 64) {
            bytes.push_back(w);
            bytes.push_back(static_cast<std::uint8_t>((di << 7) | (dj + 63)));
        } else {
            bytes.push_back(static_cast<std::uint8_t>(w | 0x80));
            writeNumber(bytes, static_cast<std::uint32_t>(m.i));
            writeNumber(bytes, static_cast<std::uint32_t>(m.j));
        }
        i = m.i;
        j = m.j;
    }
    bytes.shrink_to_fit();
    const std::size_t k = pairIndex(a, b);
    pairs_[k] = std::move(bytes);
    counts_[k] = static_cast<std::uint32_t>(matches.size());
}

void ConsistencyLibrary::renumber(const std::vector<int> &newNumber) {
    std::vector<int> original(newNumber.size());
    for (std::size_t k = 0; k < newNumber.size(); ++k)
        original[static_cast<std::size_t>(newNumber[k])] = toOriginal(static_cast<int>(k));
    original_ = std::move(original);
}

std::size_t ConsistencyLibrary::matchCount() const {
    std::size_t total = 0;
    for (std::uint32_t c : counts_)
        total += c;
    return total;
}

std::size_t ConsistencyLibrary::byteCount() const {
    std::size_t total = 0;
    for (const auto &p : pairs_)
        total += p.size();
    return total;
}

} // namespace basepad::align
