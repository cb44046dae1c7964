// The forward and reverse local passes of the pairwise stage, one pair per 32-bit vector lane. The
// pairs of a batch share their first sequence, so a row's scores are one table row, permuted by each
// lane's residue code of the column. Integer add and max are exact, and each lane keeps the scalar
// path's order of cells for its ties, so every lane gives exactly what the scalar passes give.
#include "core/align/PairKernels.h"

#include <algorithm>
#include <limits>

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
    size_t cells = static_cast<size_t>(longest) * static_cast<size_t>(lanes);
    rows.codes.assign(cells, 0);
    if (rows.score.size() < cells) {
        rows.score.resize(cells);
        rows.gap.resize(cells);
    }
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
    size_t cells = static_cast<size_t>(widest) * static_cast<size_t>(lanes);
    rows.codes.assign(cells, 0);
    if (rows.score.size() < cells) {
        rows.score.resize(cells);
        rows.gap.resize(cells);
    }
    if (rowIndices)
        rows.rowIndex.assign(static_cast<size_t>(tallest) * static_cast<size_t>(lanes), 0);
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

/// Copies lane l's row out to its job's arrays; left is the row's left border.
void exportHalf(const HalfJob &job, const int *H, const int *E, int lanes, int l, int left) {
    const int N = job.cols;
    for (int k = 1; k <= N; ++k) {
        int at = job.reversed ? N - k : k;
        job.score[at] = H[(k - 1) * lanes + l];
        job.gap[at] = E[(k - 1) * lanes + l];
    }
    job.score[job.reversed ? N : 0] = left;
}

#if defined(__x86_64__)

// ------------------------------------------------------------------------------------------------------
// AVX-512: 16 lanes.
// ------------------------------------------------------------------------------------------------------

#define BP_AVX512 __attribute__((target("avx512f,avx512bw")))

// GCC's own headers fill the unused source of some AVX-512 instructions with a self-initialised value
// and then warn about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

/// B rows of the forward pass over every column, their cells kept in registers from row to row. Each
/// row's maximum over its lane's columns starts from the best before the band and moves only on a
/// strictly greater cell, so its argument is the first cell of the row's maximum.
template <int B>
BP_AVX512 inline void forwardBand512(const __m512i (&lo)[B], const __m512i (&hi)[B], __m512i (&rowMax)[B],
                                     __m512i (&rowArg)[B], int longest, const unsigned char *codes, int *H, int *E,
                                     __m512i vExt, __m512i vOpenExt, __m512i vNegOpen, __m512i vLen) {
    constexpr int L = 16;
    const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi32(1);
    __m512i h[B], f[B], p[B];
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b) {
        h[b] = zero;
        f[b] = vNegOpen;
        p[b] = zero;
    }
    __m512i vj = zero;
    for (int k = 0; k < longest; ++k) {
        vj = _mm512_add_epi32(vj, one);
        const __m512i idx = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(codes + k * L)));
        const __mmask16 active = _mm512_cmple_epi32_mask(vj, vLen);
        __m512i up = _mm512_loadu_si512(H + k * L), upGap = _mm512_loadu_si512(E + k * L);
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b) {
            const __m512i sc = _mm512_permutex2var_epi32(lo[b], idx, hi[b]);
            f[b] = _mm512_max_epi32(_mm512_sub_epi32(f[b], vExt), _mm512_sub_epi32(h[b], vOpenExt));
            const __m512i g = _mm512_max_epi32(_mm512_sub_epi32(upGap, vExt), _mm512_sub_epi32(up, vOpenExt));
            const __m512i x =
                _mm512_max_epi32(_mm512_max_epi32(_mm512_add_epi32(p[b], sc), f[b]), _mm512_max_epi32(g, zero));
            p[b] = up;
            h[b] = x;
            up = x;
            upGap = g;
            const __mmask16 m = _mm512_mask_cmpgt_epi32_mask(active, x, rowMax[b]);
            rowMax[b] = _mm512_mask_mov_epi32(rowMax[b], m, x);
            rowArg[b] = _mm512_mask_mov_epi32(rowArg[b], m, vj);
        }
        _mm512_storeu_si512(H + k * L, up);
        _mm512_storeu_si512(E + k * L, upGap);
    }
}

BP_AVX512 void forward512(const ScoreTable &table, const PairBatch &batch, PairRegion *regions, PairKernelRows &rows) {
    constexpr int L = 16;
    LaneValues v;
    const int longest = laneColumns(batch, regions, false, L, rows, v);
    const __m512i vOpen = _mm512_load_si512(v.gOpen), vExt = _mm512_load_si512(v.gExt);
    const __m512i vOpenExt = _mm512_add_epi32(vOpen, vExt), vLen = _mm512_load_si512(v.length);
    const __m512i zero = _mm512_setzero_si512();
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    const __m512i vNegOpen = _mm512_sub_epi32(zero, vOpen);
    for (int k = 0; k < longest; ++k) {
        _mm512_storeu_si512(H + k * L, zero);
        _mm512_storeu_si512(E + k * L, vNegOpen);
    }
    __m512i vBest = zero, vEnd1 = zero, vEnd2 = zero;
    constexpr int kBand = 4;
    for (int i = 1; i <= batch.lenA;) {
        const int band = std::min(kBand, batch.lenA - i + 1);
        __m512i lo[kBand], hi[kBand], rowMax[kBand], rowArg[kBand];
        for (int b = 0; b < kBand; ++b) {
            const int *row = table[batch.a[std::min(i + b, batch.lenA)]].data();
            lo[b] = _mm512_loadu_si512(row);
            hi[b] = _mm512_loadu_si512(row + 16);
            rowMax[b] = vBest;
            rowArg[b] = zero;
        }
        if (band == kBand)
            forwardBand512<kBand>(lo, hi, rowMax, rowArg, longest, codes, H, E, vExt, vOpenExt, vNegOpen, vLen);
        else
            for (int b = 0; b < band; ++b) {
                const __m512i lo1[1] = {lo[b]}, hi1[1] = {hi[b]};
                __m512i max1[1] = {rowMax[b]}, arg1[1] = {rowArg[b]};
                forwardBand512<1>(lo1, hi1, max1, arg1, longest, codes, H, E, vExt, vOpenExt, vNegOpen, vLen);
                rowMax[b] = max1[0];
                rowArg[b] = arg1[0];
            }
        for (int b = 0; b < band; ++b) {
            const __mmask16 up = _mm512_cmpgt_epi32_mask(rowMax[b], vBest);
            vBest = _mm512_mask_mov_epi32(vBest, up, rowMax[b]);
            vEnd1 = _mm512_mask_mov_epi32(vEnd1, up, _mm512_set1_epi32(i + b));
            vEnd2 = _mm512_mask_mov_epi32(vEnd2, up, rowArg[b]);
        }
        i += band;
    }
    alignas(64) int best[L], end1[L], end2[L];
    _mm512_store_si512(best, vBest);
    _mm512_store_si512(end1, vEnd1);
    _mm512_store_si512(end2, vEnd2);
    for (int l = 0; l < batch.count; ++l) {
        regions[l].best = best[l];
        regions[l].end1 = end1[l];
        regions[l].end2 = end2[l];
    }
}

/// B rows of the reverse pass over every column, as forwardBand512; a lane's cells stay -1 in rows
/// before its pass has begun (started[b]), and only live lanes' maxima move.
template <int B>
BP_AVX512 inline void reverseBand512(const __m512i (&lo)[B], const __m512i (&hi)[B], const __mmask16 (&started)[B],
                                     const __mmask16 (&live)[B], const __m512i (&diag0)[B], __m512i (&rowMax)[B],
                                     __m512i (&rowArg)[B], int longest, const unsigned char *codes, int *H, int *E,
                                     __m512i vExt, __m512i vOpenExt, __m512i vLen) {
    constexpr int L = 16;
    const __m512i zero = _mm512_setzero_si512(), one = _mm512_set1_epi32(1), minus1 = _mm512_set1_epi32(-1);
    __m512i h[B], f[B], p[B];
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b) {
        h[b] = minus1;
        f[b] = minus1;
        p[b] = diag0[b];
    }
    __m512i vk = zero;
    for (int k = 0; k < longest; ++k) {
        vk = _mm512_add_epi32(vk, one);
        const __m512i idx = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(codes + k * L)));
        const __mmask16 inside = _mm512_cmple_epi32_mask(vk, vLen);
        __m512i up = _mm512_loadu_si512(H + k * L), upGap = _mm512_loadu_si512(E + k * L);
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b) {
            const __m512i sc = _mm512_permutex2var_epi32(lo[b], idx, hi[b]);
            f[b] = _mm512_max_epi32(_mm512_sub_epi32(f[b], vExt), _mm512_sub_epi32(h[b], vOpenExt));
            __m512i g = _mm512_max_epi32(_mm512_sub_epi32(upGap, vExt), _mm512_sub_epi32(up, vOpenExt));
            __m512i x = _mm512_max_epi32(_mm512_max_epi32(_mm512_add_epi32(p[b], sc), f[b]), g);
            x = _mm512_mask_mov_epi32(minus1, started[b], x);
            g = _mm512_mask_mov_epi32(minus1, started[b], g);
            p[b] = up;
            h[b] = x;
            up = x;
            upGap = g;
            const __mmask16 m = _mm512_mask_cmpgt_epi32_mask(inside & live[b], x, rowMax[b]);
            rowMax[b] = _mm512_mask_mov_epi32(rowMax[b], m, x);
            rowArg[b] = _mm512_mask_mov_epi32(rowArg[b], m, vk);
        }
        _mm512_storeu_si512(H + k * L, up);
        _mm512_storeu_si512(E + k * L, upGap);
    }
}

BP_AVX512 void reverse512(const ScoreTable &table, const PairBatch &batch, PairRegion *regions, PairKernelRows &rows) {
    constexpr int L = 16;
    LaneValues v;
    const int longest = laneColumns(batch, regions, true, L, rows, v);
    int tallest = 0;
    for (int l = 0; l < batch.count; ++l) {
        regions[l].start1 = regions[l].end1 + 1;
        regions[l].start2 = regions[l].end2 + 1;
        tallest = std::max(tallest, regions[l].end1);
    }
    if (tallest == 0)
        return;
    const __m512i vExt = _mm512_load_si512(v.gExt);
    const __m512i vOpenExt = _mm512_add_epi32(_mm512_load_si512(v.gOpen), vExt);
    const __m512i vLen = _mm512_load_si512(v.length), vEnd1 = _mm512_load_si512(v.end1);
    const __m512i vForward = _mm512_load_si512(v.best);
    const __m512i zero = _mm512_setzero_si512(), minus1 = _mm512_set1_epi32(-1);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    for (int k = 0; k < longest; ++k) {
        _mm512_storeu_si512(H + k * L, minus1);
        _mm512_storeu_si512(E + k * L, minus1);
    }
    // Lanes whose pass has ended (no region, or the forward best reached) take no further part. A row's
    // first cell reaching the forward best is its maximum's first cell: no cell passes the best.
    __mmask16 done = _mm512_cmpeq_epi32_mask(vEnd1, zero);
    __m512i vRevBest = zero, vStart1 = zero, vStartK = zero;
    __mmask16 moved = 0; // lanes whose start has been set
    __m512i vReachedStart1 = zero, vReachedK = zero;
    __mmask16 reachedAll = 0;
    constexpr int kBand = 4;
    for (int i = tallest; i >= 1 && done != 0xFFFF;) {
        // A lane's pass begins at its end row; before that its rows stay as they started.
        if ((_mm512_cmpge_epi32_mask(vEnd1, _mm512_set1_epi32(i)) & ~done) == 0) {
            --i;
            continue;
        }
        const int band = std::min(kBand, i);
        __m512i lo[kBand], hi[kBand], diag0[kBand], rowMax[kBand], rowArg[kBand];
        __mmask16 started[kBand], live[kBand];
        for (int b = 0; b < kBand; ++b) {
            const int row = std::max(i - b, 1);
            const __m512i vi = _mm512_set1_epi32(row);
            started[b] = _mm512_cmpge_epi32_mask(vEnd1, vi);
            live[b] = static_cast<__mmask16>(started[b] & ~done);
            const int *scores = table[batch.a[row]].data();
            lo[b] = _mm512_loadu_si512(scores);
            hi[b] = _mm512_loadu_si512(scores + 16);
            diag0[b] = _mm512_mask_mov_epi32(minus1, _mm512_cmpeq_epi32_mask(vEnd1, vi), zero);
            rowMax[b] = vRevBest;
            rowArg[b] = zero;
        }
        if (band == kBand)
            reverseBand512<kBand>(lo, hi, started, live, diag0, rowMax, rowArg, longest, codes, H, E, vExt, vOpenExt,
                                  vLen);
        else
            for (int b = 0; b < band; ++b) {
                const __m512i lo1[1] = {lo[b]}, hi1[1] = {hi[b]}, d1[1] = {diag0[b]};
                const __mmask16 s1[1] = {started[b]}, l1[1] = {live[b]};
                __m512i max1[1] = {rowMax[b]}, arg1[1] = {rowArg[b]};
                reverseBand512<1>(lo1, hi1, s1, l1, d1, max1, arg1, longest, codes, H, E, vExt, vOpenExt, vLen);
                rowMax[b] = max1[0];
                rowArg[b] = arg1[0];
            }
        for (int b = 0; b < band; ++b) {
            const __m512i vi = _mm512_set1_epi32(i - b);
            const __mmask16 up = _mm512_mask_cmpgt_epi32_mask(static_cast<__mmask16>(live[b] & ~done), rowMax[b], vRevBest);
            const __mmask16 reached = _mm512_mask_cmpge_epi32_mask(up, rowMax[b], vForward);
            const __mmask16 raised = static_cast<__mmask16>(up & ~reached);
            vRevBest = _mm512_mask_mov_epi32(vRevBest, raised, rowMax[b]);
            vStart1 = _mm512_mask_mov_epi32(vStart1, raised, vi);
            vStartK = _mm512_mask_mov_epi32(vStartK, raised, rowArg[b]);
            moved = static_cast<__mmask16>(moved | raised);
            vReachedStart1 = _mm512_mask_mov_epi32(vReachedStart1, reached, vi);
            vReachedK = _mm512_mask_mov_epi32(vReachedK, reached, rowArg[b]);
            reachedAll = static_cast<__mmask16>(reachedAll | reached);
            done = static_cast<__mmask16>(done | reached);
        }
        i -= band;
    }
    alignas(64) int start1[L], startK[L], reachedStart1[L], reachedK[L];
    _mm512_store_si512(start1, vStart1);
    _mm512_store_si512(startK, vStartK);
    _mm512_store_si512(reachedStart1, vReachedStart1);
    _mm512_store_si512(reachedK, vReachedK);
    for (int l = 0; l < batch.count; ++l) {
        if (reachedAll & (1u << l)) {
            start1[l] = reachedStart1[l];
            startK[l] = reachedK[l];
        } else if (!(moved & (1u << l)))
            continue;
        regions[l].start1 = start1[l];
        regions[l].start2 = regions[l].end2 - startK[l] + 1;
    }
}

/// The split halves of jobs with rows of their own: scores are gathered from the whole table.
BP_AVX512 void halves512(const ScoreTable &table, const HalfJob *jobs, int count, PairKernelRows &rows) {
    constexpr int L = 16;
    LaneValues v;
    int tallest = 0;
    const int widest = halfLanes(jobs, count, L, rows, v, tallest);
    const __m512i vOpen = _mm512_load_si512(v.gOpen), vExt = _mm512_load_si512(v.gExt);
    const __m512i vOpenExt = _mm512_add_epi32(vOpen, vExt);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    const int *rowIndex = rows.rowIndex.data();
    const int *flat = table[0].data();
    __m512i t = _mm512_sub_epi32(_mm512_setzero_si512(), _mm512_load_si512(v.best)); // -startGap
    {
        __m512i x = t;
        for (int k = 0; k < widest; ++k) {
            x = _mm512_sub_epi32(x, vExt);
            _mm512_storeu_si512(H + k * L, x);
            _mm512_storeu_si512(E + k * L, _mm512_sub_epi32(x, vOpen));
        }
    }
    __m512i left = _mm512_setzero_si512();
    for (int l = 0; l < count; ++l)
        if (jobs[l].rows == 0)
            exportHalf(jobs[l], H, E, L, l, 0);
    for (int r = 1; r <= tallest; ++r) {
        const __m512i base = _mm512_loadu_si512(rowIndex + (r - 1) * L);
        __m512i s = left;
        t = _mm512_sub_epi32(t, vExt);
        __m512i h = t, e = _mm512_sub_epi32(t, vOpen);
        left = t;
        for (int k = 0; k < widest; ++k) {
            __m512i col = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(codes + k * L)));
            __m512i sc = _mm512_i32gather_epi32(_mm512_add_epi32(base, col), flat, 4);
            e = _mm512_max_epi32(_mm512_sub_epi32(e, vExt), _mm512_sub_epi32(h, vOpenExt));
            __m512i hOld = _mm512_loadu_si512(H + k * L);
            __m512i c = _mm512_max_epi32(_mm512_sub_epi32(hOld, vOpenExt),
                                         _mm512_sub_epi32(_mm512_loadu_si512(E + k * L), vExt));
            h = _mm512_max_epi32(_mm512_max_epi32(_mm512_add_epi32(s, sc), e), c);
            s = hOld;
            _mm512_storeu_si512(H + k * L, h);
            _mm512_storeu_si512(E + k * L, c);
        }
        alignas(64) int borders[L];
        _mm512_store_si512(borders, left);
        for (int l = 0; l < count; ++l)
            if (jobs[l].rows == r)
                exportHalf(jobs[l], H, E, L, l, borders[l]);
    }
}

/// Sweep positions of jobs whose rows come from one sequence in one direction: job l's row r is residue
/// origin[step * (start[l] + r - 1)]. Lanes past count never start. Returns the sweep's end.
struct SweepLanes {
    const signed char *origin = nullptr;
    int step = 1, first = 0, end = 0;
    alignas(64) int start[kMaxPairLanes], stop[kMaxPairLanes];
};

SweepLanes sweepLanes(const HalfJob *jobs, int count) {
    SweepLanes w;
    w.step = jobs[0].rowStep;
    // Row 1 of every job, the one met first by the sweep going in the rows' direction.
    w.origin = jobs[0].rowSeq + w.step;
    for (int l = 1; l < count; ++l) {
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
        w.start[l] = static_cast<int>((jobs[l].rowSeq + w.step - w.origin) * w.step);
        w.stop[l] = w.start[l] + jobs[l].rows;
        w.first = std::min(w.first, w.start[l]);
        w.end = std::max(w.end, w.stop[l]);
    }
    if (w.first > w.end)
        w.first = w.end;
    return w;
}

/// One band of B sweep rows over every column: the band's cells stay in registers from row to row, so
/// the work rows are read and written once per band instead of once per row. A lane outside its rows
/// (masked) keeps its cells as they were.
template <int B, bool masked>
BP_AVX512 inline void sweepBand512(const __m512i (&lo)[B], const __m512i (&hi)[B], const __mmask16 (&active)[B],
                                   __m512i (&t)[B], const __m512i (&diag0)[B], int widest, const unsigned char *codes,
                                   int *H, int *E, __m512i vExt, __m512i vOpen, __m512i vOpenExt) {
    constexpr int L = 16;
    __m512i h[B], e[B], s[B];
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b) {
        h[b] = t[b];
        e[b] = _mm512_sub_epi32(t[b], vOpen);
        s[b] = diag0[b];
    }
    for (int k = 0; k < widest; ++k) {
        const __m512i col = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(codes + k * L)));
        __m512i up = _mm512_loadu_si512(H + k * L), upGap = _mm512_loadu_si512(E + k * L);
#pragma GCC unroll 4
        for (int b = 0; b < B; ++b) {
            const __m512i sc = _mm512_permutex2var_epi32(lo[b], col, hi[b]);
            e[b] = _mm512_max_epi32(_mm512_sub_epi32(e[b], vExt), _mm512_sub_epi32(h[b], vOpenExt));
            __m512i c = _mm512_max_epi32(_mm512_sub_epi32(up, vOpenExt), _mm512_sub_epi32(upGap, vExt));
            __m512i x = _mm512_max_epi32(_mm512_max_epi32(_mm512_add_epi32(s[b], sc), e[b]), c);
            s[b] = up;
            if constexpr (masked) {
                x = _mm512_mask_mov_epi32(up, active[b], x);
                c = _mm512_mask_mov_epi32(upGap, active[b], c);
            }
            h[b] = x;
            up = x;
            upGap = c;
        }
        _mm512_storeu_si512(H + k * L, up);
        _mm512_storeu_si512(E + k * L, upGap);
    }
}

/// The split halves of jobs whose rows come from one sequence in one direction, each from its own
/// place: the rows are swept once over all their ranges, each sweep row's scores one table row permuted,
/// and a lane's cells change only within its own rows. Rows go in bands of up to four that end where a
/// lane's last row is, so every lane's row can be copied out after its band.
BP_AVX512 void sweep512(const ScoreTable &table, const HalfJob *jobs, int count, PairKernelRows &rows) {
    constexpr int L = 16;
    LaneValues v;
    int tallest = 0;
    const int widest = halfLanes(jobs, count, L, rows, v, tallest, false);
    const SweepLanes w = sweepLanes(jobs, count);
    const __m512i vOpen = _mm512_load_si512(v.gOpen), vExt = _mm512_load_si512(v.gExt);
    const __m512i vOpenExt = _mm512_add_epi32(vOpen, vExt);
    const __m512i vStart = _mm512_load_si512(w.start), vStop = _mm512_load_si512(w.stop);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    __m512i t = _mm512_sub_epi32(_mm512_setzero_si512(), _mm512_load_si512(v.best)); // -startGap
    {
        __m512i x = t;
        for (int k = 0; k < widest; ++k) {
            x = _mm512_sub_epi32(x, vExt);
            _mm512_storeu_si512(H + k * L, x);
            _mm512_storeu_si512(E + k * L, _mm512_sub_epi32(x, vOpen));
        }
    }
    __m512i left = _mm512_setzero_si512();
    for (int l = 0; l < count; ++l)
        if (jobs[l].rows == 0)
            exportHalf(jobs[l], H, E, L, l, 0);
    constexpr int kBand = 4;
    for (int r = w.first; r < w.end;) {
        int band = std::min(kBand, w.end - r);
        for (int l = 0; l < count; ++l)
            if (w.stop[l] > r)
                band = std::min(band, w.stop[l] - r);
        __m512i lo[kBand], hi[kBand], rowT[kBand], diag0[kBand];
        __mmask16 active[kBand];
        bool all = true;
        for (int b = 0; b < kBand; ++b) {
            const int rr = std::min(r + b, w.end - 1);
            const __m512i vr = _mm512_set1_epi32(rr);
            active[b] = _mm512_cmple_epi32_mask(vStart, vr) & _mm512_cmpgt_epi32_mask(vStop, vr);
            const int *row = table[w.origin[w.step * rr] & 31].data();
            lo[b] = _mm512_loadu_si512(row);
            hi[b] = _mm512_loadu_si512(row + 16);
            if (b < band) {
                all = all && active[b] == static_cast<__mmask16>((1u << count) - 1);
                diag0[b] = left;
                t = _mm512_mask_sub_epi32(t, active[b], t, vExt);
                rowT[b] = t;
                left = _mm512_mask_mov_epi32(left, active[b], t);
            }
        }
        if (band == kBand) {
            if (all)
                sweepBand512<kBand, false>(lo, hi, active, rowT, diag0, widest, codes, H, E, vExt, vOpen, vOpenExt);
            else
                sweepBand512<kBand, true>(lo, hi, active, rowT, diag0, widest, codes, H, E, vExt, vOpen, vOpenExt);
        } else {
            for (int b = 0; b < band; ++b) {
                const __m512i lo1[1] = {lo[b]}, hi1[1] = {hi[b]}, t1[1] = {rowT[b]}, d1[1] = {diag0[b]};
                __m512i tb[1] = {t1[0]};
                const __mmask16 a1[1] = {active[b]};
                sweepBand512<1, true>(lo1, hi1, a1, tb, d1, widest, codes, H, E, vExt, vOpen, vOpenExt);
            }
        }
        r += band;
        const __mmask16 ending = _mm512_cmpeq_epi32_mask(vStop, _mm512_set1_epi32(r));
        if (ending) {
            alignas(64) int borders[L];
            _mm512_store_si512(borders, left);
            for (int l = 0; l < count; ++l)
                if (ending & (1u << l))
                    exportHalf(jobs[l], H, E, L, l, borders[l]);
        }
    }
}

/// findSplit over 16 cells at a time: the two maxima first, then where they are.
BP_AVX512 SplitPoint split512(const int *fs, const int *fg, const int *rs, const int *rg, int N, int gOpen) {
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

#pragma GCC diagnostic pop

// ------------------------------------------------------------------------------------------------------
// AVX2: 8 lanes. A 32-entry row is looked up with four in-lane permutes chosen by bits 3 and 4 of the
// code; lane masks are whole-lane compare results.
// ------------------------------------------------------------------------------------------------------

#define BP_AVX2 __attribute__((target("avx2")))

BP_AVX2 inline __m256i lookup8(const __m256i t[4], __m256i idx) {
    __m256 bit3 = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 28));
    __m256 bit4 = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 27));
    __m256 low = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(t[0], idx)),
                                  _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(t[1], idx)), bit3);
    __m256 high = _mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(t[2], idx)),
                                   _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(t[3], idx)), bit3);
    return _mm256_castps_si256(_mm256_blendv_ps(low, high, bit4));
}

BP_AVX2 inline __m256i select8(__m256i whereFalse, __m256i whereTrue, __m256i mask) {
    return _mm256_blendv_epi8(whereFalse, whereTrue, mask);
}

BP_AVX2 inline __m256i codes8(const unsigned char *p) {
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)));
}

BP_AVX2 inline void loadRow8(const int *row, __m256i t[4]) {
    for (int q = 0; q < 4; ++q)
        t[q] = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + 8 * q));
}

BP_AVX2 inline __m256i load8(const int *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
BP_AVX2 inline void store8(int *p, __m256i x) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), x); }

BP_AVX2 void forward256(const ScoreTable &table, const PairBatch &batch, PairRegion *regions, PairKernelRows &rows) {
    constexpr int L = 8;
    LaneValues v;
    const int longest = laneColumns(batch, regions, false, L, rows, v);
    const __m256i vOpen = load8(v.gOpen), vExt = load8(v.gExt);
    const __m256i vOpenExt = _mm256_add_epi32(vOpen, vExt), vLen = load8(v.length);
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const __m256i vNegOpen = _mm256_sub_epi32(zero, vOpen);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    for (int k = 0; k < longest; ++k) {
        store8(H + k * L, zero);
        store8(E + k * L, vNegOpen);
    }
    __m256i vBest = zero, vEnd1 = zero, vEnd2 = zero;
    __m256i t[4];
    for (int i = 1; i <= batch.lenA; ++i) {
        loadRow8(table[batch.a[i]].data(), t);
        __m256i h = zero, f = vNegOpen, p = zero, rowMax = vBest, rowArg = zero, vj = zero;
        for (int k = 0; k < longest; ++k) {
            __m256i active = _mm256_cmpgt_epi32(vLen, vj); // column k + 1 lies within the lane's sequence
            vj = _mm256_add_epi32(vj, one);
            __m256i s = lookup8(t, codes8(codes + k * L));
            f = _mm256_max_epi32(_mm256_sub_epi32(f, vExt), _mm256_sub_epi32(h, vOpenExt));
            __m256i hOld = load8(H + k * L);
            __m256i g = _mm256_max_epi32(_mm256_sub_epi32(load8(E + k * L), vExt), _mm256_sub_epi32(hOld, vOpenExt));
            h = _mm256_max_epi32(_mm256_max_epi32(_mm256_add_epi32(p, s), f), _mm256_max_epi32(g, zero));
            p = hOld;
            store8(H + k * L, h);
            store8(E + k * L, g);
            __m256i m = _mm256_and_si256(active, _mm256_cmpgt_epi32(h, rowMax));
            rowMax = select8(rowMax, h, m);
            rowArg = select8(rowArg, vj, m);
        }
        __m256i up = _mm256_cmpgt_epi32(rowMax, vBest);
        vBest = rowMax;
        vEnd1 = select8(vEnd1, _mm256_set1_epi32(i), up);
        vEnd2 = select8(vEnd2, rowArg, up);
    }
    alignas(32) int best[L], end1[L], end2[L];
    store8(best, vBest);
    store8(end1, vEnd1);
    store8(end2, vEnd2);
    for (int l = 0; l < batch.count; ++l) {
        regions[l].best = best[l];
        regions[l].end1 = end1[l];
        regions[l].end2 = end2[l];
    }
}

BP_AVX2 unsigned laneBits8(__m256i mask) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(mask)));
}

BP_AVX2 void reverse256(const ScoreTable &table, const PairBatch &batch, PairRegion *regions, PairKernelRows &rows) {
    constexpr int L = 8;
    LaneValues v;
    const int longest = laneColumns(batch, regions, true, L, rows, v);
    int tallest = 0;
    for (int l = 0; l < batch.count; ++l) {
        regions[l].start1 = regions[l].end1 + 1;
        regions[l].start2 = regions[l].end2 + 1;
        tallest = std::max(tallest, regions[l].end1);
    }
    if (tallest == 0)
        return;
    const __m256i vExt = load8(v.gExt);
    const __m256i vOpenExt = _mm256_add_epi32(load8(v.gOpen), vExt);
    const __m256i vLen = load8(v.length), vEnd1 = load8(v.end1), vForward = load8(v.best);
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1), minus1 = _mm256_set1_epi32(-1);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    for (int k = 0; k < longest; ++k) {
        store8(H + k * L, minus1);
        store8(E + k * L, minus1);
    }
    __m256i done = _mm256_cmpeq_epi32(vEnd1, zero);
    __m256i vRevBest = zero, vStart1 = zero, vStartK = zero, moved = zero, reachedAll = zero;
    alignas(32) int reachedStart1[L], reachedK[L];
    __m256i t[4];
    for (int i = tallest; i >= 1 && laneBits8(done) != 0xFF; --i) {
        const __m256i vi = _mm256_set1_epi32(i);
        const __m256i started = _mm256_cmpgt_epi32(vEnd1, _mm256_set1_epi32(i - 1));
        const __m256i live = _mm256_andnot_si256(done, started);
        if (laneBits8(live) == 0)
            continue;
        loadRow8(table[batch.a[i]].data(), t);
        __m256i p = select8(minus1, zero, _mm256_cmpeq_epi32(vEnd1, vi));
        __m256i h = minus1, f = minus1, rowMax = vRevBest, rowArg = zero, vk = zero;
        for (int k = 0; k < longest; ++k) {
            __m256i active = _mm256_and_si256(live, _mm256_cmpgt_epi32(vLen, vk));
            vk = _mm256_add_epi32(vk, one);
            __m256i s = lookup8(t, codes8(codes + k * L));
            f = _mm256_max_epi32(_mm256_sub_epi32(f, vExt), _mm256_sub_epi32(h, vOpenExt));
            __m256i hOld = load8(H + k * L);
            __m256i g = _mm256_max_epi32(_mm256_sub_epi32(load8(E + k * L), vExt), _mm256_sub_epi32(hOld, vOpenExt));
            h = _mm256_max_epi32(_mm256_max_epi32(_mm256_add_epi32(p, s), f), g);
            h = select8(minus1, h, started);
            g = select8(minus1, g, started);
            p = hOld;
            store8(H + k * L, h);
            store8(E + k * L, g);
            __m256i m = _mm256_and_si256(active, _mm256_cmpgt_epi32(h, rowMax));
            rowMax = select8(rowMax, h, m);
            rowArg = select8(rowArg, vk, m);
        }
        const __m256i up = _mm256_cmpgt_epi32(rowMax, vRevBest);
        // rowMax >= forward best, as not (forward best > rowMax)
        const __m256i reached = _mm256_andnot_si256(_mm256_cmpgt_epi32(vForward, rowMax), up);
        const __m256i raised = _mm256_andnot_si256(reached, up);
        vRevBest = select8(vRevBest, rowMax, raised);
        vStart1 = select8(vStart1, vi, raised);
        vStartK = select8(vStartK, rowArg, raised);
        moved = _mm256_or_si256(moved, raised);
        unsigned reachedBits = laneBits8(reached);
        for (int l = 0; l < L; ++l)
            if (reachedBits & (1u << l)) {
                int k = 1;
                while (H[(k - 1) * L + l] < v.best[l])
                    ++k;
                reachedStart1[l] = i;
                reachedK[l] = k;
            }
        reachedAll = _mm256_or_si256(reachedAll, reached);
        done = _mm256_or_si256(done, reached);
    }
    alignas(32) int start1[L], startK[L];
    store8(start1, vStart1);
    store8(startK, vStartK);
    unsigned movedBits = laneBits8(moved), reachedBits = laneBits8(reachedAll);
    for (int l = 0; l < batch.count; ++l) {
        if (reachedBits & (1u << l)) {
            start1[l] = reachedStart1[l];
            startK[l] = reachedK[l];
        } else if (!(movedBits & (1u << l)))
            continue;
        regions[l].start1 = start1[l];
        regions[l].start2 = regions[l].end2 - startK[l] + 1;
    }
}

BP_AVX2 void halves256(const ScoreTable &table, const HalfJob *jobs, int count, PairKernelRows &rows) {
    constexpr int L = 8;
    LaneValues v;
    int tallest = 0;
    const int widest = halfLanes(jobs, count, L, rows, v, tallest);
    const __m256i vOpen = load8(v.gOpen), vExt = load8(v.gExt);
    const __m256i vOpenExt = _mm256_add_epi32(vOpen, vExt);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    const int *rowIndex = rows.rowIndex.data();
    const int *flat = table[0].data();
    __m256i t = _mm256_sub_epi32(_mm256_setzero_si256(), load8(v.best)); // -startGap
    {
        __m256i x = t;
        for (int k = 0; k < widest; ++k) {
            x = _mm256_sub_epi32(x, vExt);
            store8(H + k * L, x);
            store8(E + k * L, _mm256_sub_epi32(x, vOpen));
        }
    }
    __m256i left = _mm256_setzero_si256();
    for (int l = 0; l < count; ++l)
        if (jobs[l].rows == 0)
            exportHalf(jobs[l], H, E, L, l, 0);
    for (int r = 1; r <= tallest; ++r) {
        const __m256i base = load8(rowIndex + (r - 1) * L);
        __m256i s = left;
        t = _mm256_sub_epi32(t, vExt);
        __m256i h = t, e = _mm256_sub_epi32(t, vOpen);
        left = t;
        for (int k = 0; k < widest; ++k) {
            __m256i col = codes8(codes + k * L);
            __m256i sc = _mm256_i32gather_epi32(flat, _mm256_add_epi32(base, col), 4);
            e = _mm256_max_epi32(_mm256_sub_epi32(e, vExt), _mm256_sub_epi32(h, vOpenExt));
            __m256i hOld = load8(H + k * L);
            __m256i c = _mm256_max_epi32(_mm256_sub_epi32(hOld, vOpenExt), _mm256_sub_epi32(load8(E + k * L), vExt));
            h = _mm256_max_epi32(_mm256_max_epi32(_mm256_add_epi32(s, sc), e), c);
            s = hOld;
            store8(H + k * L, h);
            store8(E + k * L, c);
        }
        alignas(32) int borders[L];
        store8(borders, left);
        for (int l = 0; l < count; ++l)
            if (jobs[l].rows == r)
                exportHalf(jobs[l], H, E, L, l, borders[l]);
    }
}

/// The sweep of sweep512 on 8 lanes: lanes outside their rows keep their cells by blending.
BP_AVX2 void sweep256(const ScoreTable &table, const HalfJob *jobs, int count, PairKernelRows &rows) {
    constexpr int L = 8;
    LaneValues v;
    int tallest = 0;
    const int widest = halfLanes(jobs, count, L, rows, v, tallest, false);
    const SweepLanes w = sweepLanes(jobs, count);
    const __m256i vOpen = load8(v.gOpen), vExt = load8(v.gExt);
    const __m256i vOpenExt = _mm256_add_epi32(vOpen, vExt);
    const __m256i vStart = load8(w.start), vStop = load8(w.stop);
    int *H = rows.score.data(), *E = rows.gap.data();
    const unsigned char *codes = rows.codes.data();
    __m256i t = _mm256_sub_epi32(_mm256_setzero_si256(), load8(v.best)); // -startGap
    {
        __m256i x = t;
        for (int k = 0; k < widest; ++k) {
            x = _mm256_sub_epi32(x, vExt);
            store8(H + k * L, x);
            store8(E + k * L, _mm256_sub_epi32(x, vOpen));
        }
    }
    __m256i left = _mm256_setzero_si256();
    for (int l = 0; l < count; ++l)
        if (jobs[l].rows == 0)
            exportHalf(jobs[l], H, E, L, l, 0);
    for (int r = w.first; r < w.end; ++r) {
        const __m256i vr = _mm256_set1_epi32(r);
        const __m256i active = _mm256_andnot_si256(_mm256_cmpgt_epi32(vStart, vr), _mm256_cmpgt_epi32(vStop, vr));
        __m256i shared[4];
        loadRow8(table[w.origin[w.step * r] & 31].data(), shared);
        __m256i s = left;
        t = _mm256_sub_epi32(t, _mm256_and_si256(vExt, active));
        __m256i h = t, e = _mm256_sub_epi32(t, vOpen);
        left = select8(left, t, active);
        for (int k = 0; k < widest; ++k) {
            __m256i sc = lookup8(shared, codes8(codes + k * L));
            e = _mm256_max_epi32(_mm256_sub_epi32(e, vExt), _mm256_sub_epi32(h, vOpenExt));
            __m256i hOld = load8(H + k * L), eOld = load8(E + k * L);
            __m256i c = _mm256_max_epi32(_mm256_sub_epi32(hOld, vOpenExt), _mm256_sub_epi32(eOld, vExt));
            h = _mm256_max_epi32(_mm256_max_epi32(_mm256_add_epi32(s, sc), e), c);
            s = hOld;
            store8(H + k * L, select8(hOld, h, active));
            store8(E + k * L, select8(eOld, c, active));
        }
        const int ending = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(vStop, _mm256_set1_epi32(r + 1))));
        if (ending) {
            alignas(32) int borders[L];
            store8(borders, left);
            for (int l = 0; l < count; ++l)
                if (ending & (1 << l))
                    exportHalf(jobs[l], H, E, L, l, borders[l]);
        }
    }
}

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

void forwardRegions(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                    PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && batch.count <= 16)
        return forward512(table, batch, regions, rows);
    if (kernel == PairKernel::avx2 && batch.count <= 8)
        return forward256(table, batch, regions, rows);
#endif
    for (int l = 0; l < batch.count; ++l) {
        size_t need = static_cast<size_t>(batch.lenB[l]) + 1;
        if (rows.score.size() < need) {
            rows.score.resize(need);
            rows.gap.resize(need);
        }
        scalarForwardPass(table, batch.a, batch.lenA, batch.b[l], batch.lenB[l], batch.gOpen[l], batch.gExt[l],
                          rows.score.data(), rows.gap.data(), regions[l]);
    }
}

void runScalarHalfJob(const ScoreTable &table, const HalfJob &job) {
    job.reversed ? scalarHalf<true>(table, job) : scalarHalf<false>(table, job);
}

SplitPoint findSplit(PairKernel kernel, const int *fs, int *fg, const int *rs, int *rg, int N, int gOpen) {
    fg[0] = fs[0];
    rg[N] = rs[N];
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && N >= 16)
        return split512(fs, fg, rs, rg, N, gOpen);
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
        return halves512(table, jobs, count, rows);
    if (kernel == PairKernel::avx2 && count <= 8)
        return halves256(table, jobs, count, rows);
#endif
    for (int l = 0; l < count; ++l)
        jobs[l].reversed ? scalarHalf<true>(table, jobs[l]) : scalarHalf<false>(table, jobs[l]);
}

void runSweptHalfJobs(PairKernel kernel, const ScoreTable &table, const HalfJob *jobs, int count,
                      PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && count <= 16)
        return sweep512(table, jobs, count, rows);
    if (kernel == PairKernel::avx2 && count <= 8)
        return sweep256(table, jobs, count, rows);
#endif
    for (int l = 0; l < count; ++l)
        jobs[l].reversed ? scalarHalf<true>(table, jobs[l]) : scalarHalf<false>(table, jobs[l]);
}

void reverseRegions(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                    PairKernelRows &rows) {
#if defined(__x86_64__)
    if (kernel == PairKernel::avx512 && batch.count <= 16)
        return reverse512(table, batch, regions, rows);
    if (kernel == PairKernel::avx2 && batch.count <= 8)
        return reverse256(table, batch, regions, rows);
#endif
    for (int l = 0; l < batch.count; ++l) {
        size_t need = static_cast<size_t>(regions[l].end2) + 1;
        if (rows.score.size() < need) {
            rows.score.resize(need);
            rows.gap.resize(need);
        }
        scalarReversePass(table, batch.a, batch.b[l], batch.gOpen[l], batch.gExt[l], rows.score.data(), rows.gap.data(),
                          regions[l]);
    }
}

} // namespace basepad::align
