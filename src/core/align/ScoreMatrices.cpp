#include "core/align/ScoreMatrices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace basepad::align {
namespace {

constexpr std::size_t kProtLetters = 23, kDnaLetters = 17;
constexpr std::size_t triangle(std::size_t letters) { return letters * (letters + 1) / 2; }

// The protein tables from the published matrices, each the lower triangle, row by row, in
// protMatrixOrder (written by tools/gen_matrices.py).
#include "core/align/ScoreMatrixData.inc"

// Bases each DNA code stands for (bit 0 A, 1 C, 2 G, 3 T); U reads as T and X as N.
constexpr int dnaBases(char code) {
    switch (code) {
    case 'A': return 1;
    case 'C': return 2;
    case 'G': return 4;
    case 'T': case 'U': return 8;
    case 'B': return 2 | 4 | 8;
    case 'D': return 1 | 4 | 8;
    case 'H': return 1 | 2 | 8;
    case 'K': return 4 | 8;
    case 'M': return 1 | 2;
    case 'N': case 'X': return 1 | 2 | 4 | 8;
    case 'R': return 1 | 4;
    case 'S': return 2 | 4;
    case 'V': return 1 | 2 | 4;
    case 'W': return 1 | 8;
    case 'Y': return 2 | 8;
    default: return 0;
    }
}

template <typename Score> constexpr std::array<short, triangle(kDnaLetters)> dnaTable(Score score) {
    std::array<short, triangle(kDnaLetters)> values{};
    std::size_t next = 0;
    for (std::size_t r = 0; r < kDnaLetters; ++r)
        for (std::size_t c = 0; c <= r; ++c)
            values[next++] = score(dnaMatrixOrder[r], dnaMatrixOrder[c]);
    return values;
}

// Two codes match when the base sets they stand for overlap.
constexpr auto iub = dnaTable([](char a, char b) -> short { return (dnaBases(a) & dnaBases(b)) ? 10 : -9; });

// Only the plain bases match, and only themselves; ambiguity codes score nothing.
constexpr auto plain = dnaTable([](char a, char b) -> short {
    const bool base = a == 'A' || a == 'C' || a == 'G' || a == 'T' || a == 'U';
    return base && a == b ? 10 : 0;
});

static_assert(blosum30.size() == triangle(kProtLetters) && gonnet1.size() == triangle(kProtLetters));

const BuiltinMatrix catalogue[] = {
    {"blosum30", blosum30}, {"blosum40", blosum40}, {"blosum45", blosum45}, {"blosum62x2", blosum62x2},
    {"blosum80", blosum80}, {"pam20", pam20},       {"pam60", pam60},       {"pam120", pam120},
    {"pam350", pam350},     {"identity", identity}, {"gonnet1", gonnet1},   {"gonnet2", gonnet2},
    {"gonnet3", gonnet3},   {"gonnet4", gonnet4},   {"gonnet5", gonnet5},   {"gonnet6", gonnet6},
    {"iub", iub},           {"plain", plain},
};

} // namespace

const BuiltinMatrix &builtinMatrix(std::string_view name) {
    for (const BuiltinMatrix &matrix : catalogue)
        if (name == matrix.name)
            return matrix;
    throw std::out_of_range("unknown built-in matrix '" + std::string(name) + "'");
}

IndexTable matrixIndexFor(std::string_view order) {
    IndexTable index;
    index.fill(-1);
    const std::string_view alphabet = residueAlphabet;
    for (std::size_t k = 0; k < order.size() && k < index.size(); ++k) {
        const std::size_t code = alphabet.find(order[k]);
        if (code != std::string_view::npos)
            index[k] = static_cast<int>(code);
    }
    return index;
}

int expandMatrix(std::span<const short> packed, const IndexTable &index, ScoreTable &table, bool keepNegative,
                 int scale, int &matAverage) {
    // The whole table starts at 0, so cells no letter maps to (U in a protein table) score nothing.
    for (auto &row : table)
        row.fill(0);
    const auto valid = [&](int pos) { return index[pos] >= 0 && index[pos] < static_cast<int>(table.size()); };

    int diagonalLetters = 0;
    std::size_t next = 0;
    for (int r = 0; r <= kMaxResidueCode; ++r) {
        if (!valid(r))
            continue;
        for (int c = 0; c <= r && next < packed.size(); ++c) {
            if (!valid(c))
                continue;
            const int v = packed[next++] * scale;
            table[index[r]][index[c]] = v;
            table[index[c]][index[r]] = v;
            if (r == c)
                ++diagonalLetters;
        }
    }

    // The average divides the below-diagonal sum by the pair count of one letter fewer than the matrix
    // holds; the gap penalties built on matAverage expect exactly this figure (BLOSUM30 x 100 gives 113).
    std::int64_t offDiagonalSum = 0;
    for (int i = 0; i <= kMaxResidueCode; ++i)
        for (int j = 0; j < i; ++j)
            offDiagonalSum += table[i][j];
    const double n = diagonalLetters - 1;
    const double pairs = (n * n - n) * 0.5;
    // Fewer than three letters leave no pairs to divide by: such a matrix has no mismatch average.
    const double average = pairs != 0 ? std::trunc(static_cast<double>(offDiagonalSum) / pairs) : 0.0;

    // The shift's minimum is scanned over [0][0] and columns 1..i of each row: column 0 below the diagonal
    // is left out. No built-in table has its minimum only there.
    int minimum = table[0][0];
    for (int i = 0; i <= kMaxResidueCode; ++i)
        for (int j = 1; j <= i; ++j)
            minimum = std::min(minimum, table[i][j]);

    if (!keepNegative && minimum < 0) {
        for (int r = 0; r <= kMaxResidueCode; ++r)
            for (int c = 0; c <= kMaxResidueCode; ++c)
                if (valid(r) && valid(c))
                    table[index[r]][index[c]] -= minimum;
    }

    constexpr double intMax = std::numeric_limits<int>::max();
    matAverage = -static_cast<int>(std::clamp(average, -intMax, intMax));

    for (int i = 0; i < kGapCode1; ++i) {
        table[i][kGapCode1] = table[kGapCode1][i] = 0;
        table[i][kGapCode2] = table[kGapCode2][i] = 0;
    }
    table[kGapCode1][kGapCode1] = table[kGapCode2][kGapCode2] = 1;
    table[kGapCode1][kGapCode2] = table[kGapCode2][kGapCode1] = 1;

    return diagonalLetters + 1;
}

} // namespace basepad::align
