// The pairwise stage's dynamic programming: the forward and reverse local passes and the halves of the
// linear-space splits, one pair (or split half) per 32-bit vector lane, with a scalar path beside them.
// The pairs of a batch share their first sequence, so a row's scores are one table row, permuted by each
// lane's residue code of the column. Integer add and max are exact, and each lane keeps the scalar
// path's order of cells for its ties, so every lane gives exactly what the scalar path gives. The
// vector kernels themselves are in PairLaneKernels.inc, compiled here once per instruction set.
#include "core/align/PairKernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace basepad::align {

void scalarForwardPass(const ScoreTable &table, const signed char *a, int lenA, const signed char *b, int lenB,
                       int gOpen, int gExt, int *fs, int *fg, PairRegion &r) {
    const int N = lenB;
    for (int j = 0; j <= N; ++j) {
        fs[j] = 0;
        fg[j] = -gOpen;
    }
    int best = 0, end1 = 0, end2 = 0;
    for (int i = 1; i <= lenA; ++i) {
        const int *row = table[a[i]].data();
        int h = 0, f = -gOpen, p = 0, rowBest = 0;
        for (int j = 1; j <= N; ++j) {
            f = std::max(f - gExt, h - gOpen - gExt);
            int g = std::max(fg[j] - gExt, fs[j] - gOpen - gExt);
            fg[j] = g;
            h = std::max(std::max(p + row[b[j]], f), std::max(g, 0));
            p = fs[j];
            fs[j] = h;
            rowBest = std::max(rowBest, h);
        }
        // The end cell is the first cell, in row order, holding the overall best score.
        if (rowBest > best) {
            best = rowBest;
            end1 = i;
            end2 = static_cast<int>(std::find(fs + 1, fs + N + 1, rowBest) - fs);
        }
    }
    r.best = best;
    r.end1 = end1;
    r.end2 = end2;
}

void scalarReversePass(const ScoreTable &table, const signed char *a, const signed char *b, int gOpen, int gExt,
                       int *fs, int *fg, PairRegion &r) {
    for (int j = 1; j <= r.end2; ++j)
        fs[j] = fg[j] = -1;
    int revBest = 0;
    r.start1 = r.end1 + 1;
    r.start2 = r.end2 + 1;
    for (int i = r.end1; i >= 1; --i) {
        const int *row = table[a[i]].data();
        int p = i == r.end1 ? 0 : -1, h = -1, f = -1;
        for (int j = r.end2; j >= 1; --j) {
            f = std::max(f - gExt, h - gOpen - gExt);
            fg[j] = std::max(fg[j] - gExt, fs[j] - gOpen - gExt);
            h = std::max(std::max(p + row[b[j]], f), fg[j]);
            p = fs[j];
            fs[j] = h;
            if (h > revBest) {
                revBest = h;
                r.start1 = i;
                r.start2 = j;
                // Cells are met right to left: the first one reaching the forward best ends the pass.
                if (revBest >= r.best)
                    return;
            }
        }
    }
}

namespace {

template <bool reversed> void scalarHalf(const ScoreTable &table, const HalfJob &job) {
    int *fs = job.score, *fg = job.gap;
    const int N = job.cols, gOpen = job.gOpen, gExt = job.gExt;
    auto at = [N](int k) { return reversed ? N - k : k; };
    fs[at(0)] = 0;
    int t = -job.startGap;
    for (int j = 1; j <= N; ++j) {
        t -= gExt;
        fs[at(j)] = t;
        fg[at(j)] = t - gOpen;
    }
    t = -job.startGap;
    for (int i = 1; i <= job.rows; ++i) {
        const int *row = table[job.rowSeq[job.rowStep * i]].data();
        int s = fs[at(0)];
        t -= gExt;
        int h = t;
        fs[at(0)] = t;
        int e = t - gOpen;
        for (int j = 1; j <= N; ++j) {
            e = std::max(e - gExt, h - gOpen - gExt);
            int c = std::max(fs[at(j)] - gOpen - gExt, fg[at(j)] - gExt);
            h = std::max(std::max(s + row[job.colSeq[job.colStep * j]], e), c);
            s = fs[at(j)];
            fs[at(j)] = h;
            fg[at(j)] = c;
        }
    }
}

} // namespace

namespace {

bool haveAvx2() {
#if defined(__x86_64__)
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

bool haveAvx512() {
#if defined(__x86_64__)
    static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return yes;
#else
    return false;
#endif
}

/// Lane values of a batch, with the unused lanes at 0.
struct LaneValues {
    alignas(64) int gOpen[kMaxPairLanes] = {}, gExt[kMaxPairLanes] = {}, length[kMaxPairLanes] = {};
    alignas(64) int end1[kMaxPairLanes] = {}, best[kMaxPairLanes] = {};
};

/// Makes room for `cells` lane-interleaved codes. What is there already stays: the cells of a lane past
/// its own columns (and of unused lanes) feed none of its own, and every code ever written is a table
/// index, so a gathered lookup never leaves the table.
void growCodes(PairKernelRows &rows, size_t cells) {
    if (rows.codes.size() < cells)
        rows.codes.resize(cells);
}

/// Column codes of the batch, lane-interleaved: codes[(k - 1) * lanes + lane] is the lane's k-th
/// column. Forward columns are b[1..lenB]; reverse columns run back from the end cell. Returns the
/// longest lane.
int laneColumns(const PairBatch &batch, const PairRegion *regions, bool reverse, int lanes, PairKernelRows &rows,
                LaneValues &v) {
    int longest = 0;
    for (int l = 0; l < batch.count; ++l) {
        v.gOpen[l] = batch.gOpen[l];
        v.gExt[l] = batch.gExt[l];
        v.length[l] = reverse ? regions[l].end2 : batch.lenB[l];
        v.end1[l] = reverse ? regions[l].end1 : 0;
        v.best[l] = reverse ? regions[l].best : 0;
        longest = std::max(longest, v.length[l]);
    }
    growCodes(rows, static_cast<size_t>(longest) * static_cast<size_t>(lanes));
    for (int l = 0; l < batch.count; ++l) {
        const signed char *b = batch.b[l];
        int n = v.length[l];
        for (int k = 1; k <= n; ++k)
            rows.codes[static_cast<size_t>(k - 1) * lanes + l] =
                static_cast<unsigned char>((reverse ? b[n - k + 1] : b[k]) & 31);
    }
    return longest;
}

/// Lane values and interleaved codes of a set of half jobs: colCodes[(k - 1) * lanes + l] is column k's
/// code, rowIndex[(r - 1) * lanes + l] row r's code times 32 (its row of the flattened table). Returns
/// the widest job; tallest receives the most rows.
int halfLanes(const HalfJob *jobs, int count, int lanes, PairKernelRows &rows, LaneValues &v, int &tallest,
              bool rowIndices = true) {
    int widest = 0;
    tallest = 0;
    for (int l = 0; l < count; ++l) {
        v.gOpen[l] = jobs[l].gOpen;
        v.gExt[l] = jobs[l].gExt;
        v.best[l] = jobs[l].startGap;
        widest = std::max(widest, jobs[l].cols);
        tallest = std::max(tallest, jobs[l].rows);
    }
    growCodes(rows, static_cast<size_t>(widest) * static_cast<size_t>(lanes));
    if (rowIndices && rows.rowIndex.size() < static_cast<size_t>(tallest) * static_cast<size_t>(lanes))
        rows.rowIndex.resize(static_cast<size_t>(tallest) * static_cast<size_t>(lanes));
    for (int l = 0; l < count; ++l) {
        const HalfJob &j = jobs[l];
        for (int k = 1; k <= j.cols; ++k)
            rows.codes[static_cast<size_t>(k - 1) * lanes + l] =
                static_cast<unsigned char>(j.colSeq[j.colStep * k] & 31);
        if (rowIndices)
            for (int r = 1; r <= j.rows; ++r)
                rows.rowIndex[static_cast<size_t>(r - 1) * lanes + l] = (j.rowSeq[j.rowStep * r] & 31) * 32;
    }
    return widest;
}

/// Copies lane l's row out to its job's arrays; left is the row's left border. The lanes hold each
/// score plus `level` (0 on 32-bit lanes).
template <class Elem>
void exportHalf(const HalfJob &job, const Elem *H, const Elem *E, int lanes, int l, int left, int level) {
    const int N = job.cols;
    for (int k = 1; k <= N; ++k) {
        int at = job.reversed ? N - k : k;
        job.score[at] = H[(k - 1) * lanes + l] - level;
        job.gap[at] = E[(k - 1) * lanes + l] - level;
    }
    job.score[job.reversed ? N : 0] = left;
}

/// Work rows of `cells` entries of one element type.
template <class Elem> std::pair<Elem *, Elem *> workRows(PairKernelRows &rows, size_t cells) {
    auto grow = [cells](auto &score, auto &gap) {
        if (score.size() < cells) {
            score.resize(cells);
            gap.resize(cells);
        }
        return std::pair{score.data(), gap.data()};
    };
    if constexpr (std::is_same_v<Elem, int>)
        return grow(rows.score, rows.gap);
    else
        return grow(rows.narrowScore, rows.narrowGap);
}

/// Sweep positions of split halves: job l's rows are sweep rows start[l]..stop[l] - 1. Jobs whose rows
/// come from one sequence in one direction sweep them together: job l's row r is residue
/// origin[step * (start[l] + r - 1)]. Gathered jobs (rows of their own) all start at sweep row 0.
/// Lanes past count, and jobs without rows, never start.
struct SweepLanes {
    const signed char *origin = nullptr;
    int step = 1, first = 0, end = 0;
    alignas(64) int start[kMaxPairLanes], stop[kMaxPairLanes];
};

SweepLanes sweepLanes(const HalfJob *jobs, int count, bool gathered) {
    SweepLanes w;
    w.step = jobs[0].rowStep;
    // Row 1 of every job, the one met first by the sweep going in the rows' direction.
    w.origin = jobs[0].rowSeq + w.step;
    for (int l = 1; l < count && !gathered; ++l) {
        const signed char *row1 = jobs[l].rowSeq + w.step;
        if ((w.step > 0) ? row1 < w.origin : row1 > w.origin)
            w.origin = row1;
    }
    w.first = std::numeric_limits<int>::max();
    for (int l = 0; l < kMaxPairLanes; ++l) {
        w.start[l] = std::numeric_limits<int>::max();
        w.stop[l] = std::numeric_limits<int>::min();
    }
    for (int l = 0; l < count; ++l) {
        if (jobs[l].rows == 0)
            continue;
        w.start[l] = gathered ? 0 : static_cast<int>((jobs[l].rowSeq + w.step - w.origin) * w.step);
        w.stop[l] = w.start[l] + jobs[l].rows;
        w.first = std::min(w.first, w.start[l]);
        w.end = std::max(w.end, w.stop[l]);
    }
    if (w.first > w.end)
        w.first = w.end;
    return w;
}

// Narrow (16-bit) lanes count rows and columns up to here, and take gap penalties and table scores
// up to kNarrowMaxPenalty, so that no sum of two of them leaves the range.
constexpr int kNarrowMaxIndex = 32000;
constexpr int kNarrowMaxPenalty = 16000;

/// Bits of the first `count` lanes.
unsigned laneBits(int count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

bool tableFitsNarrow(const ScoreTable &table) {
    int lo = 0, hi = 0;
    for (const auto &row : table)
        for (int x : row) {
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    return lo >= -kNarrowMaxPenalty && hi <= kNarrowMaxPenalty;
}

bool penaltiesFitNarrow(int gOpen, int gExt) {
    return gOpen >= 0 && gExt >= 0 && gOpen <= kNarrowMaxPenalty && gExt <= kNarrowMaxPenalty;
}

/// Below any cell or gap score of a split half: the path along the first row and down the last
/// column, less one gap opening and extension, less one.
long long lowestHalfValue(const HalfJob &j) {
    return -(static_cast<long long>(j.startGap) + j.gOpen + static_cast<long long>(j.rows + j.cols) * j.gExt) -
           j.gOpen - j.gExt - 1;
}

/// Whether a split half goes on narrow lanes: its lowest value must leave room enough above it for
/// the scores a half usually reaches (more than 25,000).
bool halfFitsNarrow(const HalfJob &j) {
    return penaltiesFitNarrow(j.gOpen, j.gExt) && j.startGap >= 0 && j.startGap <= kNarrowMaxPenalty &&
           j.rows <= kNarrowMaxIndex && j.cols <= kNarrowMaxIndex && lowestHalfValue(j) >= -40000;
}

/// The level a narrow lane adds to a split half's scores: its lowest value goes to -32767.
int narrowLevel(const HalfJob &j) { return static_cast<int>(-32767 - lowestHalfValue(j)); }

#if defined(__x86_64__)

// The kernels are compiled once per instruction set, each inclusion of PairLaneKernels.inc inside a
// region that targets its set; the dispatchers below call a set's kernels only where the processor has it.

// A band's rows must be unrolled for its cells to stay in registers.
#if defined(__clang__)
#define BP_BAND_UNROLL _Pragma("unroll")
#else
#define BP_BAND_UNROLL _Pragma("GCC unroll 4")
#endif

// GCC's own headers fill the unused source of some AVX-512 instructions with a self-initialised value
// and then warn about it.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// ------------------------------------------------------------------------------------------------------
// AVX-512: 16 lanes, masks in mask registers, a 32-entry table row looked up by one two-source permute.
// ------------------------------------------------------------------------------------------------------
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")
#endif
namespace lanes512 {

struct Lanes {
    using Vec = __m512i;
    using Mask = __mmask16;
    using Elem = int;
    static constexpr int L = 16, kBand = 4;
    static constexpr unsigned kAllBits = 0xFFFF;
    static constexpr bool kNarrow = false;
    static constexpr int kLevel = 0, kLowest = std::numeric_limits<int>::min();
    static constexpr int kHighest = std::numeric_limits<int>::max(), kMaxIndex = kHighest;
    struct Row {
        Vec lo, hi;
    };
    struct Gathered {
        Vec base;         ///< each lane's row of the flattened table, times 32
        const int *flat;  ///< the flattened table
    };
    static Vec load(const int *p) { return _mm512_loadu_si512(p); }
    static Vec loadInts(const int *p) { return load(p); }
    static void store(int *p, Vec x) { _mm512_storeu_si512(p, x); }
    static Vec zero() { return _mm512_setzero_si512(); }
    static Vec set1(int x) { return _mm512_set1_epi32(x); }
    static Vec add(Vec a, Vec b) { return _mm512_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm512_sub_epi32(a, b); }
    static Vec max(Vec a, Vec b) { return _mm512_max_epi32(a, b); }
    static Vec codes(const unsigned char *p) {
        return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    }
    static Row row(const int *scores) { return {_mm512_loadu_si512(scores), _mm512_loadu_si512(scores + 16)}; }
    static Vec lookup(const Row &r, Vec idx) { return _mm512_permutex2var_epi32(r.lo, idx, r.hi); }
    static Vec lookup(const Gathered &g, Vec idx) {
        return _mm512_i32gather_epi32(_mm512_add_epi32(g.base, idx), g.flat, 4);
    }
    static Gathered gathered(const int *rowIndex, const int *flat) { return {load(rowIndex), flat}; }
    static Mask gt(Vec a, Vec b) { return _mm512_cmpgt_epi32_mask(a, b); }
    static Mask ge(Vec a, Vec b) { return _mm512_cmpge_epi32_mask(a, b); }
    static Mask le(Vec a, Vec b) { return _mm512_cmple_epi32_mask(a, b); }
    static Mask eq(Vec a, Vec b) { return _mm512_cmpeq_epi32_mask(a, b); }
    static Mask none() { return 0; }
    static Mask both(Mask a, Mask b) { return static_cast<Mask>(a & b); }
    static Mask either(Mask a, Mask b) { return static_cast<Mask>(a | b); }
    static Mask butNot(Mask a, Mask b) { return static_cast<Mask>(a & ~b); }
    static bool any(Mask m) { return m != 0; }
    static unsigned bits(Mask m) { return m; }
    /// whereTrue in the lanes of m, whereFalse elsewhere.
    static Vec select(Mask m, Vec whereFalse, Vec whereTrue) { return _mm512_mask_mov_epi32(whereFalse, m, whereTrue); }
};

#include "core/align/PairLaneKernels.inc"

/// findSplit over 16 cells at a time: the two maxima first, then where they are.
SplitPoint split512(const int *fs, const int *fg, const int *rs, const int *rg, int N, int gOpen) {
    const int n = N + 1;
    auto tail = [n](int j) {
        return n - j >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << (n - j)) - 1);
    };
    const __m512i low = _mm512_set1_epi32(std::numeric_limits<int>::min());
    __m512i through = low, joined = low;
    for (int j = 0; j < n; j += 16) {
        const __mmask16 m = tail(j);
        const __m512i a = _mm512_maskz_loadu_epi32(m, fs + j), b = _mm512_maskz_loadu_epi32(m, rs + j);
        const __m512i c = _mm512_maskz_loadu_epi32(m, fg + j), d = _mm512_maskz_loadu_epi32(m, rg + j);
        through = _mm512_mask_max_epi32(through, m, through, _mm512_add_epi32(a, b));
        joined = _mm512_mask_max_epi32(joined, m, joined, _mm512_add_epi32(c, d));
    }
    alignas(64) int lanes[2][16];
    _mm512_store_si512(lanes[0], through);
    _mm512_store_si512(lanes[1], joined);
    const int best = *std::max_element(lanes[0], lanes[0] + 16);
    const int bestJoined = *std::max_element(lanes[1], lanes[1] + 16) + gOpen;
    SplitPoint p;
    if (bestJoined > best) {
        const __m512i want = _mm512_set1_epi32(bestJoined - gOpen);
        for (int j = (n - 1) / 16 * 16; j >= 0; j -= 16) {
            const __mmask16 m = tail(j);
            const __m512i c = _mm512_maskz_loadu_epi32(m, fg + j), d = _mm512_maskz_loadu_epi32(m, rg + j);
            const unsigned hit = _mm512_mask_cmpeq_epi32_mask(m, _mm512_add_epi32(c, d), want);
            if (hit) {
                p.midh = bestJoined;
                p.midj = j + 31 - __builtin_clz(hit);
                p.type = 2;
                return p;
            }
        }
    }
    const __m512i want = _mm512_set1_epi32(best);
    int first = 0, tie = -1;
    for (int j = 0; j < n; j += 16) {
        const __mmask16 m = tail(j);
        const __m512i a = _mm512_maskz_loadu_epi32(m, fs + j), b = _mm512_maskz_loadu_epi32(m, rs + j);
        const unsigned hit = _mm512_mask_cmpeq_epi32_mask(m, _mm512_add_epi32(a, b), want);
        if (hit) {
            first = j + __builtin_ctz(hit);
            break;
        }
    }
    for (int j = (n - 1) / 16 * 16; j > first - 16 && j >= 0; j -= 16) {
        const __mmask16 m = tail(j);
        const __m512i a = _mm512_maskz_loadu_epi32(m, fs + j), b = _mm512_maskz_loadu_epi32(m, rs + j);
        const __m512i c = _mm512_maskz_loadu_epi32(m, fg + j), d = _mm512_maskz_loadu_epi32(m, rg + j);
        __mmask16 hit = _mm512_mask_cmpeq_epi32_mask(m, _mm512_add_epi32(a, b), want);
        hit = _mm512_mask_cmpneq_epi32_mask(hit, a, c);
        hit = _mm512_mask_cmpeq_epi32_mask(hit, b, d);
        if (hit) {
            tie = j + 31 - __builtin_clz(static_cast<unsigned>(hit));
            break;
        }
    }
    p.midh = best;
    p.midj = std::max(first, tie);
    return p;
}

} // namespace lanes512

// ------------------------------------------------------------------------------------------------------
// AVX-512 on 16-bit lanes: 32 lanes, saturating add and subtract, a 32-entry table row looked up by one
// word permute. The kernels say when these values are exact; the dispatchers below send the rest to
// the 32-bit lanes.
// ------------------------------------------------------------------------------------------------------
namespace lanes512narrow {

struct Lanes {
    using Vec = __m512i;
    using Mask = __mmask32;
    using Elem = std::int16_t;
    static constexpr int L = 32, kBand = 4;
    static constexpr unsigned kAllBits = 0xFFFFFFFFu;
    static constexpr bool kNarrow = true;
    static constexpr int kLevel = -32767, kLowest = -32768, kHighest = 32767, kMaxIndex = kNarrowMaxIndex;
    struct Row {
        Vec v;
    };
    struct Gathered {}; // narrow lanes never gather
    static Gathered gathered(const int *, const int *) { return {}; }
    static Vec load(const Elem *p) { return _mm512_loadu_si512(p); }
    /// 32 ints, saturated to 16 bits.
    static Vec loadInts(const int *p) {
        const __m256i lo = _mm512_maskz_cvtsepi32_epi16(0xFFFF, _mm512_loadu_si512(p));
        const __m256i hi = _mm512_maskz_cvtsepi32_epi16(0xFFFF, _mm512_loadu_si512(p + 16));
        return _mm512_shuffle_i64x2(_mm512_zextsi256_si512(lo), _mm512_zextsi256_si512(hi), 0x44);
    }
    static void store(Elem *p, Vec x) { _mm512_storeu_si512(p, x); }
    static Vec zero() { return _mm512_setzero_si512(); }
    static Vec set1(int x) { return _mm512_set1_epi16(static_cast<short>(x)); }
    static Vec add(Vec a, Vec b) { return _mm512_adds_epi16(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm512_subs_epi16(a, b); }
    static Vec max(Vec a, Vec b) { return _mm512_max_epi16(a, b); }
    static Vec codes(const unsigned char *p) {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
    }
    static Row row(const int *scores) { return {loadInts(scores)}; }
    static Vec lookup(const Row &r, Vec idx) { return _mm512_permutexvar_epi16(idx, r.v); }
    static Mask gt(Vec a, Vec b) { return _mm512_cmpgt_epi16_mask(a, b); }
    static Mask ge(Vec a, Vec b) { return _mm512_cmpge_epi16_mask(a, b); }
    static Mask le(Vec a, Vec b) { return _mm512_cmple_epi16_mask(a, b); }
    static Mask eq(Vec a, Vec b) { return _mm512_cmpeq_epi16_mask(a, b); }
    static Mask none() { return 0; }
    static Mask both(Mask a, Mask b) { return a & b; }
    static Mask either(Mask a, Mask b) { return a | b; }
    static Mask butNot(Mask a, Mask b) { return a & ~b; }
    static bool any(Mask m) { return m != 0; }
    static unsigned bits(Mask m) { return m; }
    static Vec select(Mask m, Vec whereFalse, Vec whereTrue) { return _mm512_mask_mov_epi16(whereFalse, m, whereTrue); }
};

#include "core/align/PairLaneKernels.inc"

} // namespace lanes512narrow
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

// ------------------------------------------------------------------------------------------------------
// AVX2: 8 lanes, masks as whole-lane compare results, a 32-entry row looked up with four in-lane permutes
// chosen by bits 3 and 4 of the code. Bands of four rows too: their table rows do not all fit in the
// sixteen registers, but reloading them is cheaper than reading the work rows more often.
// ------------------------------------------------------------------------------------------------------
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace lanes256 {

struct Lanes {
    using Vec = __m256i;
    using Mask = __m256i;
    using Elem = int;
    static constexpr int L = 8, kBand = 4;
    static constexpr unsigned kAllBits = 0xFF;
    static constexpr bool kNarrow = false;
    static constexpr int kLevel = 0, kLowest = std::numeric_limits<int>::min();
    static constexpr int kHighest = std::numeric_limits<int>::max(), kMaxIndex = kHighest;
    struct Row {
        Vec q[4];
    };
    struct Gathered {
        Vec base;
        const int *flat;
    };
    static Vec load(const int *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
    static Vec loadInts(const int *p) { return load(p); }
    static void store(int *p, Vec x) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), x); }
    static Vec zero() { return _mm256_setzero_si256(); }
    static Vec set1(int x) { return _mm256_set1_epi32(x); }
    static Vec add(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi32(a, b); }
    static Vec max(Vec a, Vec b) { return _mm256_max_epi32(a, b); }
    static Vec codes(const unsigned char *p) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
    }
    static Row row(const int *scores) {
        Row r;
        for (int q = 0; q < 4; ++q)
            r.q[q] = load(scores + 8 * q);
        return r;
    }
    static Vec lookup(const Row &r, Vec idx) {
        const __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 28));
        const __m256 bit4 = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 27));
        const __m256 low = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(r.q[0], idx)),
                                            _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(r.q[1], idx)), bit3);
        const __m256 high = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(r.q[2], idx)),
                                             _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(r.q[3], idx)), bit3);
        return _mm256_castps_si256(_mm256_blendv_ps(low, high, bit4));
    }
    static Vec lookup(const Gathered &g, Vec idx) {
        return _mm256_i32gather_epi32(g.flat, _mm256_add_epi32(g.base, idx), 4);
    }
    static Gathered gathered(const int *rowIndex, const int *flat) { return {load(rowIndex), flat}; }
    static Mask gt(Vec a, Vec b) { return _mm256_cmpgt_epi32(a, b); }
    static Mask ge(Vec a, Vec b) { return butNot(set1(-1), _mm256_cmpgt_epi32(b, a)); }
    static Mask le(Vec a, Vec b) { return butNot(set1(-1), _mm256_cmpgt_epi32(a, b)); }
    static Mask eq(Vec a, Vec b) { return _mm256_cmpeq_epi32(a, b); }
    static Mask none() { return zero(); }
    static Mask both(Mask a, Mask b) { return _mm256_and_si256(a, b); }
    static Mask either(Mask a, Mask b) { return _mm256_or_si256(a, b); }
    static Mask butNot(Mask a, Mask b) { return _mm256_andnot_si256(b, a); }
    static bool any(Mask m) { return !_mm256_testz_si256(m, m); }
    static unsigned bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m))); }
    static Vec select(Mask m, Vec whereFalse, Vec whereTrue) { return _mm256_blendv_epi8(whereFalse, whereTrue, m); }
};

#include "core/align/PairLaneKernels.inc"

} // namespace lanes256
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif // __x86_64__

} // namespace

int pairKernelLanes(PairKernel kernel) {
    switch (kernel) {
    case PairKernel::avx512:
        return 16;
    case PairKernel::avx2:
        return 8;
    case PairKernel::scalar:
        break;
    }
    return 1;
}

int pairBatchLanes(PairKernel kernel) { return kernel == PairKernel::avx512 ? 32 : pairKernelLanes(kernel); }

std::vector<PairKernel> availablePairKernels() {
    std::vector<PairKernel> kernels{PairKernel::scalar};
    if (haveAvx2())
        kernels.push_back(PairKernel::avx2);
    if (haveAvx512())
        kernels.push_back(PairKernel::avx512);
    return kernels;
}

PairKernel widestPairKernel(int maxLanes) {
    if (maxLanes >= 16 && haveAvx512())
        return PairKernel::avx512;
    if (maxLanes >= 8 && haveAvx2())
        return PairKernel::avx2;
    return PairKernel::scalar;
}

namespace {

/// Runs `pass` over the lanes of `batch` in `which`, at most `width` of them at a time, each part a
/// batch of its own with its lanes' regions.
template <class Pass>
void forLaneParts(const PairBatch &batch, unsigned which, int width, PairRegion *regions, Pass pass) {
    PairBatch part = batch;
    std::array<int, kMaxPairLanes> from{};
    std::array<PairRegion, kMaxPairLanes> partRegions{};
    part.count = 0;
    auto flush = [&] {
        if (part.count == 0)
            return;
        pass(part, partRegions.data());
        for (int k = 0; k < part.count; ++k)
            regions[from[static_cast<size_t>(k)]] = partRegions[static_cast<size_t>(k)];
        part.count = 0;
    };
    for (int l = 0; l < batch.count; ++l) {
        if (!(which & (1u << l)))
            continue;
        const auto k = static_cast<size_t>(part.count++);
        part.b[k] = batch.b[static_cast<size_t>(l)];
        part.lenB[k] = batch.lenB[static_cast<size_t>(l)];
        part.gOpen[k] = batch.gOpen[static_cast<size_t>(l)];
        part.gExt[k] = batch.gExt[static_cast<size_t>(l)];
        from[k] = l;
        partRegions[k] = regions[l];
        if (part.count == width)
            flush();
    }
    flush();
}

bool tableFitsNarrow(const ScoreTable &table, PairKernelRows &rows) {
    if (rows.narrowTable == &table)
        return true;
    if (!tableFitsNarrow(table))
        return false;
    rows.narrowTable = &table;
    return true;
}

/// The lanes of a batch that narrow lanes can take at all.
unsigned narrowLanes(const ScoreTable &table, const PairBatch &batch, PairKernelRows &rows) {
    if (batch.lenA > kNarrowMaxIndex || !tableFitsNarrow(table, rows))
        return 0;
    unsigned lanes = 0;
    for (int l = 0; l < batch.count; ++l)
        if (batch.lenB[static_cast<size_t>(l)] <= kNarrowMaxIndex &&
            penaltiesFitNarrow(batch.gOpen[static_cast<size_t>(l)], batch.gExt[static_cast<size_t>(l)]))
            lanes |= 1u << l;
    return lanes;
}

/// Whether the forward pass of a batch goes on narrow lanes: more than 16 pairs, all of which fit.
bool narrowForwardTakes(const ScoreTable &table, const PairBatch &batch, PairKernelRows &rows) {
    return batch.count > 16 && batch.count <= 32 && narrowLanes(table, batch, rows) == laneBits(batch.count);
}

} // namespace

void forwardRegions(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                    PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && batch.count <= 32) {
        // Pairs that overflow the narrow lanes run again on 32-bit lanes.
        const unsigned wide = narrowForwardTakes(table, batch, rows)
                                  ? lanes512narrow::forwardPass(table, batch, regions, rows)
                                  : laneBits(batch.count);
        if (wide == laneBits(batch.count) && batch.count <= 16)
            return (void)lanes512::forwardPass(table, batch, regions, rows);
        return forLaneParts(batch, wide, 16, regions, [&](const PairBatch &part, PairRegion *out) {
            lanes512::forwardPass(table, part, out, rows);
        });
    }
    if (kernel == PairKernel::avx2 && batch.count <= 8)
        return (void)lanes256::forwardPass(table, batch, regions, rows);
#endif
    size_t longest = 0;
    for (int l = 0; l < batch.count; ++l)
        longest = std::max(longest, static_cast<size_t>(batch.lenB[static_cast<size_t>(l)]) + 1);
    auto [fs, fg] = workRows<int>(rows, longest);
    for (int l = 0; l < batch.count; ++l) {
        const auto k = static_cast<size_t>(l);
        scalarForwardPass(table, batch.a, batch.lenA, batch.b[k], batch.lenB[k], batch.gOpen[k], batch.gExt[k], fs, fg,
                          regions[l]);
    }
}

unsigned forwardRegionsNarrow(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                              PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && narrowForwardTakes(table, batch, rows))
        return lanes512narrow::forwardPass(table, batch, regions, rows);
#endif
    forwardRegions(kernel, table, batch, regions, rows);
    return 0;
}

SplitPoint findSplit(PairKernel kernel, const int *fs, int *fg, const int *rs, int *rg, int N, int gOpen) {
    fg[0] = fs[0];
    rg[N] = rs[N];
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && N >= 16)
        return lanes512::split512(fs, fg, rs, rg, N, gOpen);
#else
    (void)kernel;
#endif
    SplitPoint p;
    int midh = fs[0] + rs[0], midj = 0, type = 1;
    for (int j = 0; j <= N; ++j) {
        int hh = fs[j] + rs[j];
        if (hh > midh || (hh == midh && fs[j] != fg[j] && rs[j] == rg[j])) {
            midh = hh;
            midj = j;
        }
    }
    for (int j = N; j >= 0; --j) {
        int hh = fg[j] + rg[j] + gOpen;
        if (hh > midh) {
            midh = hh;
            midj = j;
            type = 2;
        }
    }
    p.midh = midh;
    p.midj = midj;
    p.type = type;
    return p;
}

void runHalfJobs(PairKernel kernel, const ScoreTable &table, const HalfJob *jobs, int count, PairKernelRows &rows) {
#if defined(__x86_64__)
    // Jobs at one place of the recursion of pairs with one first sequence share their rows: then a
    // row's scores are one table row permuted, as in the passes above, else each is gathered.
    bool shared = true;
    for (int l = 1; l < count; ++l)
        shared = shared && jobs[l].rowSeq == jobs[0].rowSeq && jobs[l].rowStep == jobs[0].rowStep;
    if (shared)
        return runSweptHalfJobs(kernel, table, jobs, count, rows);
    if (kernel == PairKernel::avx512 && count <= 16)
        return (void)lanes512::sweepHalves<true>(table, jobs, count, rows);
    if (kernel == PairKernel::avx2 && count <= 8)
        return (void)lanes256::sweepHalves<true>(table, jobs, count, rows);
#endif
    for (int l = 0; l < count; ++l)
        jobs[l].reversed ? scalarHalf<true>(table, jobs[l]) : scalarHalf<false>(table, jobs[l]);
}

void runSweptHalfJobs(PairKernel kernel, const ScoreTable &table, const HalfJob *jobs, int count,
                      PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && count <= 32) {
        // More than 16 jobs go on narrow lanes where they fit; the rest, and those whose scores reach
        // the top of the narrow range, sweep on 32-bit lanes, 16 at a time.
        std::array<HalfJob, kMaxPairLanes> part;
        int n = 0;
        unsigned wide = laneBits(count);
        if (count > 16 && tableFitsNarrow(table, rows)) {
            std::array<int, kMaxPairLanes> from{};
            for (int l = 0; l < count; ++l)
                if (halfFitsNarrow(jobs[l])) {
                    from[static_cast<size_t>(n)] = l;
                    part[static_cast<size_t>(n++)] = jobs[l];
                    wide &= ~(1u << l);
                }
            if (n > 16) {
                const unsigned again = lanes512narrow::sweepHalves<false>(table, part.data(), n, rows);
                for (int k = 0; k < n; ++k)
                    if (again & (1u << k))
                        wide |= 1u << from[static_cast<size_t>(k)];
            } else
                wide = laneBits(count);
        }
        if (wide == laneBits(count) && count <= 16)
            return (void)lanes512::sweepHalves<false>(table, jobs, count, rows);
        n = 0;
        for (int l = 0; l < count; ++l) {
            if (!(wide & (1u << l)))
                continue;
            part[static_cast<size_t>(n++)] = jobs[l];
            if (n == 16) {
                lanes512::sweepHalves<false>(table, part.data(), n, rows);
                n = 0;
            }
        }
        if (n > 0)
            lanes512::sweepHalves<false>(table, part.data(), n, rows);
        return;
    }
    if (kernel == PairKernel::avx2 && count <= 8)
        return (void)lanes256::sweepHalves<false>(table, jobs, count, rows);
#endif
    for (int l = 0; l < count; ++l)
        jobs[l].reversed ? scalarHalf<true>(table, jobs[l]) : scalarHalf<false>(table, jobs[l]);
}

void reverseRegions(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                    PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && batch.count <= 32) {
        // Pairs whose best score is at most kNarrowBestLimit go on narrow lanes when more than 16 of them do.
        unsigned narrow = 0;
        if (batch.count > 16) {
            narrow = narrowLanes(table, batch, rows);
            for (int l = 0; l < batch.count; ++l)
                if (regions[l].best > kNarrowBestLimit)
                    narrow &= ~(1u << l);
            if (std::popcount(narrow) <= 16)
                narrow = 0;
        }
        if (narrow != 0)
            forLaneParts(batch, narrow, 32, regions, [&](const PairBatch &part, PairRegion *out) {
                lanes512narrow::reversePass(table, part, out, rows);
            });
        const unsigned wide = laneBits(batch.count) & ~narrow;
        if (wide == laneBits(batch.count) && batch.count <= 16)
            return lanes512::reversePass(table, batch, regions, rows);
        return forLaneParts(batch, wide, 16, regions, [&](const PairBatch &part, PairRegion *out) {
            lanes512::reversePass(table, part, out, rows);
        });
    }
    if (kernel == PairKernel::avx2 && batch.count <= 8)
        return lanes256::reversePass(table, batch, regions, rows);
#endif
    size_t longest = 0;
    for (int l = 0; l < batch.count; ++l)
        longest = std::max(longest, static_cast<size_t>(regions[l].end2) + 1);
    auto [fs, fg] = workRows<int>(rows, longest);
    for (int l = 0; l < batch.count; ++l) {
        const auto k = static_cast<size_t>(l);
        scalarReversePass(table, batch.a, batch.b[k], batch.gOpen[k], batch.gExt[k], fs, fg, regions[l]);
    }
}

} // namespace basepad::align
