#include "core/tools/SixFrameOrfs.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/util/Ascii.h"

namespace basepad {
namespace {

constexpr std::uint8_t kOther = 4;

constexpr std::array<std::uint8_t, 256> baseCodes() {
    std::array<std::uint8_t, 256> t{};
    for (auto &v : t)
        v = kOther;
    const char bases[] = "TCAG";
    for (std::uint8_t i = 0; i < 4; ++i) {
        t[static_cast<unsigned char>(bases[i])] = i;
        t[static_cast<unsigned char>(asciiLower(bases[i]))] = i;
    }
    return t;
}
constexpr auto kBaseCode = baseCodes();

// Codon classes indexed by 5 * 5 * a + 5 * b + c over the base codes (4 = not A C G T).
enum : std::uint8_t { kSense = 0, kStart = 1, kStop = 2 };

std::array<std::uint8_t, 125> codonClasses(const GeneticCode &code) {
    std::array<std::uint8_t, 125> classes{};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                const int index = 16 * a + 4 * b + c;
                classes[static_cast<std::size_t>(25 * a + 5 * b + c)] =
                    code.isStop(index) ? kStop : (a == 2 && b == 0 && c == 3 ? kStart : kSense); // ATG
            }
    return classes;
}

// Scans one strand given as base codes (its own 5'->3' order). Positions found are 0-based on
// that strand; on a circle the strand is walked three times round and only ORFs that start on
// the middle turn and are not longer than the circle are kept.
void scanStrand(const std::vector<std::uint8_t> &bases, const std::array<std::uint8_t, 125> &classes,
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
            const std::uint8_t cls = classes[static_cast<std::size_t>(25 * base(p) + 5 * base(p + 1) + base(p + 2))];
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
    const auto classes = codonClasses(code);
    std::vector<std::uint8_t> bases(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        bases[i] = kBaseCode[static_cast<unsigned char>(text[i])];
    std::vector<ReadingFrame> orfs;
    if (options.plus)
        scanStrand(bases, classes, options, '+', orfs);
    if (options.minus) {
        // The reverse complement: T<->A and C<->G are codes 0<->2 and 1<->3.
        std::reverse(bases.begin(), bases.end());
        for (auto &b : bases)
            if (b != kOther)
                b ^= 2;
        scanStrand(bases, classes, options, '-', orfs);
    }
    std::stable_sort(orfs.begin(), orfs.end(),
                     [](const ReadingFrame &x, const ReadingFrame &y) { return x.from < y.from; });
    return orfs;
}

} // namespace basepad
