#include "core/tools/SixFrameOrfs.h"

#include <algorithm>
#include <cstdint>

#include "core/documents/Alphabet.h"

namespace basepad {
namespace {

// Codon classes indexed by 256 * a + 16 * b + c over the base sets of the letters (baseSet: A 1, C 2,
// G 4, T 8; 0 for anything else). A codon of ambiguity letters starts or stops an ORF only where
// every reading of it does; a codon with a character that is no base is neither.
enum : std::uint8_t { kSense = 0, kStart = 1, kStop = 2 };

std::vector<std::uint8_t> codonClasses(const GeneticCode &code, bool tableStarts) {
    constexpr int kTableIndex[4] = {2, 1, 3, 0}; // A C G T in the table's T C A G order
    std::vector<std::uint8_t> classes(4096, kSense);
    for (int a = 1; a < 16; ++a)
        for (int b = 1; b < 16; ++b)
            for (int c = 1; c < 16; ++c) {
                bool allStop = true, allStart = true;
                for (int x = 0; x < 4; ++x)
                    for (int y = 0; y < 4; ++y)
                        for (int z = 0; z < 4; ++z) {
                            if (!(a >> x & 1) || !(b >> y & 1) || !(c >> z & 1))
                                continue;
                            const int index = 16 * kTableIndex[x] + 4 * kTableIndex[y] + kTableIndex[z];
                            allStop = allStop && code.isStop(index);
                            allStart = allStart && (tableStarts ? code.starts[static_cast<std::size_t>(index)] == 'M'
                                                                : x == 0 && y == 3 && z == 2); // ATG
                        }
                classes[static_cast<std::size_t>(256 * a + 16 * b + c)] =
                    allStop ? kStop : (allStart ? kStart : kSense);
            }
    return classes;
}

// Scans one strand given as base codes (its own 5'->3' order). Positions found are 0-based on
// that strand; on a circle the strand is walked three times round and only ORFs that start on
// the middle turn and are not longer than the circle are kept.
void scanStrand(const std::vector<std::uint8_t> &bases, const std::vector<std::uint8_t> &classes,
                const OrfOptions &options, char strand, std::vector<ReadingFrame> &out) {
    const std::size_t L = bases.size();
    if (L < 3)
        return;
    const std::size_t turns = options.circular ? 3 : 1;
    const std::size_t total = L * turns;
    const std::size_t keepFrom = options.circular ? L : 0, keepTo = options.circular ? 2 * L : L;
    auto base = [&](std::size_t p) { return bases[p < L ? p : (p < 2 * L ? p - L : p - 2 * L)]; };
    for (std::size_t frame = 0; frame < 3; ++frame) {
        std::size_t start = SIZE_MAX;
        for (std::size_t p = frame; p + 3 <= total; p += 3) {
            const std::uint8_t cls = classes[static_cast<std::size_t>(256 * base(p) + 16 * base(p + 1) + base(p + 2))];
            if (cls == kStart) {
                if (start == SIZE_MAX)
                    start = p;
            } else if (cls == kStop) {
                if (start != SIZE_MAX && start >= keepFrom && start < keepTo) {
                    const std::size_t last = p + 2;
                    const std::size_t codons = (p - start) / 3;
                    if (codons >= options.minCodons && last - start + 1 <= L) {
                        const std::size_t a = start % L, b = last % L;
                        if (strand == '+')
                            out.push_back({a + 1, b + 1, '+', codons});
                        else
                            out.push_back({L - a, L - b, '-', codons});
                    }
                }
                start = SIZE_MAX;
            }
        }
    }
}

} // namespace

std::vector<ReadingFrame> findSixFrameOrfs(std::string_view text, const GeneticCode &code, const OrfOptions &options) {
    const auto classes = codonClasses(code, options.tableStarts);
    std::vector<std::uint8_t> bases(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        bases[i] = baseSet(text[i]);
    std::vector<ReadingFrame> orfs;
    if (options.plus)
        scanStrand(bases, classes, options, '+', orfs);
    if (options.minus) {
        // The reverse complement: the sets with A<->T (bits 1 and 8) and C<->G (bits 2 and 4) swapped.
        std::reverse(bases.begin(), bases.end());
        for (auto &b : bases)
            b = static_cast<std::uint8_t>((b & 1) << 3 | (b & 2) << 1 | (b & 4) >> 1 | (b & 8) >> 3);
        scanStrand(bases, classes, options, '-', orfs);
    }
    std::stable_sort(orfs.begin(), orfs.end(),
                     [](const ReadingFrame &x, const ReadingFrame &y) { return x.from < y.from; });
    return orfs;
}

} // namespace basepad
