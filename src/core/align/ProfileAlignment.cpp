#include "core/align/ProfileAlignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/align/PairwiseDistances.h"
#include "core/align/Profiles.h"

namespace basepad::align {

namespace {

// Profile entries that take part in a column score, packed side by side for the inner loops.
constexpr int kScored = kMaxResidueCode + 3;

int scoredEntry(int k) { return k <= kMaxResidueCode ? k : (k == kMaxResidueCode + 1 ? kGapCode1 : kGapCode2); }

// The column-wise parts of a row of the recurrences, written so that they vectorise: every column's
// vertical gap and its best of diagonal and vertical gap depend only on the previous row. Integer max
// and add are exact, so the values are those of the column-by-column loop.
//
// The horizontal gap chain runs along the row, f[j] = max(f[j-1], u[j]) - ext[j]. Within a block of
// lanes it is a running maximum once each candidate is shifted by the extensions summed from the block's
// start, f[j] = max(carry, max over k <= j of (u[k] + sum ext up to k-1)) - sum ext up to j, so a block
// costs a few shifts and maxima and only its last value carries on. The sums stay within a block, so
// no value strays far from the ones the column-by-column loop computes, and the results are the same.

/// Lanes of the vector kernels the processor has and the engine allows: 16 (AVX-512), 8 (AVX2) or 1.
int profileLanes() {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    const int allowed = pairwiseVectorWidth();
    if (allowed >= 16 && avx512)
        return 16;
    if (allowed >= 8 && avx2)
        return 8;
#endif
    return 1;
}

/// e[c] = max(gap[c] - ext[c], score[c] - open[c] - ext[c]); best[c] = max(diag[c] + match[c], e[c]).
/// open and ext are masked per column (mask[c] is 0 where the penalty is 0, else all ones).
inline void verticalPassBody(int count, const int *score, int *gap, const int *diag, const int *match, const int *open2,
                             const int *mask, int rowOpen, int rowExt, int *best) {
    for (int c = 0; c < count; ++c) {
        const int op = (rowOpen + open2[c]) & mask[c], ex = rowExt & mask[c];
        const int e = std::max(gap[c] - ex, score[c] - op - ex);
        gap[c] = e;
        best[c] = std::max(diag[c] + match[c], e);
    }
}

/// out[c] += factor * column[c].
void scaledAdd(int count, int factor, const int *column, int *out) {
    for (int c = 0; c < count; ++c)
        out[c] += factor * column[c];
}

/// Swaps the opening a vertical gap was charged last row (prevOpen) for this row's (rowOpen), both plus
/// open2[c] and masked; ro[c] keeps this row's.
inline void reopenBody(int count, int rowOpen, int prevOpen, const int *open2, const int *mask, int *gap, int *ro) {
    for (int c = 0; c < count; ++c) {
        const int g = (rowOpen + open2[c]) & mask[c];
        gap[c] = gap[c] + ((prevOpen + open2[c]) & mask[c]) - g;
        ro[c] = g;
    }
}

/// The forward gap chain from column `from` on, one column at a time (best[from - 1] is the cell the
/// first gap opens after); returns the last f.
int forwardChainBody(int from, int N, int f, const int *best, const int *open2, const int *ext2, int rowOpen, int *fs) {
    for (int j = from; j <= N; ++j) {
        f = std::max(f, best[j - 1] - (rowOpen + open2[j])) - ext2[j];
        fs[j] = std::max(best[j], f);
    }
    return f;
}

/// The reverse gap chain from column `from` down to 0 (q is the chain's value at from + 1).
void reverseChainBody(int from, int q, const int *best, const int *open2, const int *ext2, int rowOpen, int *rs) {
    for (int j = from; j >= 0; --j) {
        q = std::max(q, best[j + 1]) - ext2[j + 1];
        rs[j] = std::max(best[j], q - (rowOpen + open2[j + 1]));
    }
}

#if defined(__x86_64__)
#define BP_AVX2 __attribute__((target("avx2")))
#define BP_AVX512 __attribute__((target("avx512f")))

// GCC's own headers fill the unused source of some AVX-512 instructions with a self-initialised value
// and then warn about it.
#pragma GCC diagnostic push
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

BP_AVX2 inline __m256i load(const int *p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)); }
BP_AVX2 inline void store(int *p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v); }
BP_AVX512 inline __m512i load16(const int *p) { return _mm512_loadu_si512(p); }
BP_AVX512 inline void store16(int *p, __m512i v) { _mm512_storeu_si512(p, v); }

// x / 10 rounded toward zero, as C divides: the high half of x * ceil(2^34 / 10), corrected for x < 0.
BP_AVX2 inline __m256i divideBy10(__m256i x) {
    const __m256i magic = _mm256_set1_epi32(0x66666667);
    const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(x, magic), 32);
    const __m256i odd = _mm256_mul_epi32(_mm256_srli_epi64(x, 32), magic);
    const __m256i high = _mm256_blend_epi32(even, odd, 0xAA);
    return _mm256_sub_epi32(_mm256_srai_epi32(high, 2), _mm256_srai_epi32(x, 31));
}

BP_AVX512 inline __m512i divideBy10(__m512i x) {
    const __m512i magic = _mm512_set1_epi32(0x66666667);
    const __m512i even = _mm512_srai_epi64(_mm512_mul_epi32(x, magic), 34);
    const __m512i odd = _mm512_srai_epi64(_mm512_mul_epi32(_mm512_srli_epi64(x, 32), magic), 2);
    const __m512i quotient = _mm512_mask_blend_epi32(0xAAAA, even, odd);
    return _mm512_sub_epi32(quotient, _mm512_srai_epi32(x, 31));
}

BP_AVX2 void verticalPassAvx2(int count, const int *score, int *gap, const int *diag, const int *match,
                              const int *open2, const int *mask, int rowOpen, int rowExt, int *best) {
    int c = 0;
    const __m256i vOpen = _mm256_set1_epi32(rowOpen), vExt = _mm256_set1_epi32(rowExt);
    for (; c + 8 <= count; c += 8) {
        const __m256i m = load(mask + c);
        const __m256i op = _mm256_and_si256(_mm256_add_epi32(vOpen, load(open2 + c)), m);
        const __m256i ex = _mm256_and_si256(vExt, m);
        const __m256i e = _mm256_max_epi32(_mm256_sub_epi32(load(gap + c), ex),
                                           _mm256_sub_epi32(_mm256_sub_epi32(load(score + c), op), ex));
        store(gap + c, e);
        store(best + c, _mm256_max_epi32(_mm256_add_epi32(load(diag + c), load(match + c)), e));
    }
    verticalPassBody(count - c, score + c, gap + c, diag + c, match + c, open2 + c, mask + c, rowOpen, rowExt,
                     best + c);
}

BP_AVX512 void verticalPassAvx512(int count, const int *score, int *gap, const int *diag, const int *match,
                                  const int *open2, const int *mask, int rowOpen, int rowExt, int *best) {
    int c = 0;
    const __m512i vOpen = _mm512_set1_epi32(rowOpen), vExt = _mm512_set1_epi32(rowExt);
    for (; c + 16 <= count; c += 16) {
        const __m512i m = load16(mask + c);
        const __m512i op = _mm512_and_si512(_mm512_add_epi32(vOpen, load16(open2 + c)), m);
        const __m512i ex = _mm512_and_si512(vExt, m);
        const __m512i e = _mm512_max_epi32(_mm512_sub_epi32(load16(gap + c), ex),
                                           _mm512_sub_epi32(_mm512_sub_epi32(load16(score + c), op), ex));
        store16(gap + c, e);
        store16(best + c, _mm512_max_epi32(_mm512_add_epi32(load16(diag + c), load16(match + c)), e));
    }
    verticalPassBody(count - c, score + c, gap + c, diag + c, match + c, open2 + c, mask + c, rowOpen, rowExt,
                     best + c);
}

BP_AVX2 void reopenAvx2(int count, int rowOpen, int prevOpen, const int *open2, const int *mask, int *gap, int *ro) {
    int c = 0;
    const __m256i vRow = _mm256_set1_epi32(rowOpen), vPrev = _mm256_set1_epi32(prevOpen);
    for (; c + 8 <= count; c += 8) {
        const __m256i o = load(open2 + c), m = load(mask + c);
        const __m256i g = _mm256_and_si256(_mm256_add_epi32(vRow, o), m);
        const __m256i before = _mm256_and_si256(_mm256_add_epi32(vPrev, o), m);
        store(gap + c, _mm256_sub_epi32(_mm256_add_epi32(load(gap + c), before), g));
        store(ro + c, g);
    }
    reopenBody(count - c, rowOpen, prevOpen, open2 + c, mask + c, gap + c, ro + c);
}

BP_AVX512 void reopenAvx512(int count, int rowOpen, int prevOpen, const int *open2, const int *mask, int *gap,
                            int *ro) {
    int c = 0;
    const __m512i vRow = _mm512_set1_epi32(rowOpen), vPrev = _mm512_set1_epi32(prevOpen);
    for (; c + 16 <= count; c += 16) {
        const __m512i o = load16(open2 + c), m = load16(mask + c);
        const __m512i g = _mm512_and_si512(_mm512_add_epi32(vRow, o), m);
        const __m512i before = _mm512_and_si512(_mm512_add_epi32(vPrev, o), m);
        store16(gap + c, _mm512_sub_epi32(_mm512_add_epi32(load16(gap + c), before), g));
        store16(ro + c, g);
    }
    reopenBody(count - c, rowOpen, prevOpen, open2 + c, mask + c, gap + c, ro + c);
}

// Column scores of whole blocks from the second profile's entries laid out slot by slot (slot s of
// column j at entry[s * stride + j], unused slots with value 0): the first-profile row is looked up by
// entry code in registers. out[b * lanes + c] = sum / 10 for the blocks' columns.
BP_AVX2 void slotScoresAvx2(int blocks, const int *slots, const int *a, const int *entry, const int *value,
                            std::size_t stride, int *out) {
    for (int b = 0; b < blocks; ++b) {
        __m256i sum = _mm256_setzero_si256();
        const std::size_t at = static_cast<std::size_t>(b) * 8;
        for (int s = 0; s < slots[b]; ++s) {
            const std::size_t k = static_cast<std::size_t>(s) * stride + at;
            const __m256i looked = _mm256_i32gather_epi32(a, load(entry + k), 4);
            sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(looked, load(value + k)));
        }
        store(out + at, divideBy10(sum));
    }
}

BP_AVX512 void slotScoresAvx512(int blocks, const int *slots, const int *a, const int *entry, const int *value,
                                std::size_t stride, int *out) {
    static_assert(kScored > 16 && kScored <= 32, "a first-profile row fills two registers");
    const __m512i low = load16(a);
    const __m512i high = _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << (kScored - 16)) - 1), a + 16);
    for (int b = 0; b < blocks; ++b) {
        __m512i sum = _mm512_setzero_si512();
        const std::size_t at = static_cast<std::size_t>(b) * 16;
        for (int s = 0; s < slots[b]; ++s) {
            const std::size_t k = static_cast<std::size_t>(s) * stride + at;
            const __m512i looked = _mm512_permutex2var_epi32(low, load16(entry + k), high);
            sum = _mm512_add_epi32(sum, _mm512_mullo_epi32(looked, load16(value + k)));
        }
        store16(out + at, divideBy10(sum));
    }
}

// The forward chain over whole blocks from column 1: w[j] is the extension sum of the block's columns
// before j less open2[j], e[j] the sum up to j. best[0] holds the cell the first gap opens after.
// Returns the chain's value at the last column done.
BP_AVX2 int forwardChainAvx2(int blocks, int f, const int *best, const int *w, const int *e, int rowOpen, int *fs) {
    const __m256i none = _mm256_set1_epi32(std::numeric_limits<int>::min());
    const __m256i vOpen = _mm256_set1_epi32(rowOpen), last = _mm256_set1_epi32(7);
    __m256i carry = _mm256_set1_epi32(f);
    for (int b = 0; b < blocks; ++b) {
        const int j = 1 + 8 * b;
        __m256i v = _mm256_sub_epi32(_mm256_add_epi32(load(best + j - 1), load(w + j)), vOpen);
        // Running maximum toward higher lanes: shift by 1, 2 and 4 lanes, filling with `none`.
        __m256i lower = _mm256_permute2x128_si256(v, none, 0x02);
        v = _mm256_max_epi32(v, _mm256_alignr_epi8(v, lower, 12));
        lower = _mm256_permute2x128_si256(v, none, 0x02);
        v = _mm256_max_epi32(v, _mm256_alignr_epi8(v, lower, 8));
        v = _mm256_max_epi32(v, _mm256_permute2x128_si256(v, none, 0x02));
        const __m256i chain = _mm256_sub_epi32(_mm256_max_epi32(v, carry), load(e + j));
        store(fs + j, _mm256_max_epi32(load(best + j), chain));
        carry = _mm256_permutevar8x32_epi32(chain, last);
    }
    return _mm256_cvtsi256_si32(carry);
}

BP_AVX512 int forwardChainAvx512(int blocks, int f, const int *best, const int *w, const int *e, int rowOpen, int *fs) {
    const __m512i none = _mm512_set1_epi32(std::numeric_limits<int>::min());
    const __m512i vOpen = _mm512_set1_epi32(rowOpen), last = _mm512_set1_epi32(15);
    __m512i carry = _mm512_set1_epi32(f);
    for (int b = 0; b < blocks; ++b) {
        const int j = 1 + 16 * b;
        __m512i v = _mm512_sub_epi32(_mm512_add_epi32(load16(best + j - 1), load16(w + j)), vOpen);
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(v, none, 15));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(v, none, 14));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(v, none, 12));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(v, none, 8));
        const __m512i chain = _mm512_sub_epi32(_mm512_max_epi32(v, carry), load16(e + j));
        store16(fs + j, _mm512_max_epi32(load16(best + j), chain));
        carry = _mm512_permutexvar_epi32(last, chain);
    }
    return _mm_cvtsi128_si32(_mm512_castsi512_si128(carry));
}

// The reverse chain over whole blocks from column N - 1 down: a block's columns are jl..jl + lanes - 1.
// v[j] = best[j + 1] + next[j] (next: the block's extensions after column j + 1), the running maximum
// goes toward lower lanes, and the chain's value is that maximum less sum[j]; rs[j] takes it less
// open[j] (sum[j] + open2[j + 1]) and the row's opening. q is the chain's value above the first block.
BP_AVX2 int reverseChainAvx2(int N, int blocks, int q, const int *best, const int *next, const int *sum,
                             const int *open, int rowOpen, int *rs) {
    const __m256i none = _mm256_set1_epi32(std::numeric_limits<int>::min());
    const __m256i vOpen = _mm256_set1_epi32(rowOpen);
    __m256i carry = _mm256_set1_epi32(q);
    for (int b = 0; b < blocks; ++b) {
        const int jl = N - 8 * (b + 1);
        __m256i v = _mm256_add_epi32(load(best + jl + 1), load(next + jl));
        // Running maximum toward lower lanes.
        __m256i upper = _mm256_permute2x128_si256(v, none, 0x21);
        v = _mm256_max_epi32(v, _mm256_alignr_epi8(upper, v, 4));
        upper = _mm256_permute2x128_si256(v, none, 0x21);
        v = _mm256_max_epi32(v, _mm256_alignr_epi8(upper, v, 8));
        v = _mm256_max_epi32(v, _mm256_permute2x128_si256(v, none, 0x21));
        v = _mm256_max_epi32(v, carry);
        store(rs + jl,
              _mm256_max_epi32(load(best + jl), _mm256_sub_epi32(_mm256_sub_epi32(v, load(open + jl)), vOpen)));
        carry = _mm256_broadcastd_epi32(_mm256_castsi256_si128(_mm256_sub_epi32(v, load(sum + jl))));
    }
    return _mm256_cvtsi256_si32(carry);
}

BP_AVX512 int reverseChainAvx512(int N, int blocks, int q, const int *best, const int *next, const int *sum,
                                 const int *open, int rowOpen, int *rs) {
    const __m512i none = _mm512_set1_epi32(std::numeric_limits<int>::min());
    const __m512i vOpen = _mm512_set1_epi32(rowOpen);
    __m512i carry = _mm512_set1_epi32(q);
    for (int b = 0; b < blocks; ++b) {
        const int jl = N - 16 * (b + 1);
        __m512i v = _mm512_add_epi32(load16(best + jl + 1), load16(next + jl));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(none, v, 1));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(none, v, 2));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(none, v, 4));
        v = _mm512_max_epi32(v, _mm512_alignr_epi32(none, v, 8));
        v = _mm512_max_epi32(v, carry);
        store16(rs + jl,
                _mm512_max_epi32(load16(best + jl), _mm512_sub_epi32(_mm512_sub_epi32(v, load16(open + jl)), vOpen)));
        carry = _mm512_broadcastd_epi32(_mm512_castsi512_si128(_mm512_sub_epi32(v, load16(sum + jl))));
    }
    return _mm_cvtsi128_si32(_mm512_castsi512_si128(carry));
}
#pragma GCC diagnostic pop
#endif

void verticalPass(int lanes, int count, const int *score, int *gap, const int *diag, const int *match, const int *open2,
                  const int *mask, int rowOpen, int rowExt, int *best) {
#if defined(__x86_64__)
    if (lanes == 16)
        return verticalPassAvx512(count, score, gap, diag, match, open2, mask, rowOpen, rowExt, best);
    if (lanes == 8)
        return verticalPassAvx2(count, score, gap, diag, match, open2, mask, rowOpen, rowExt, best);
#endif
    verticalPassBody(count, score, gap, diag, match, open2, mask, rowOpen, rowExt, best);
}

void reopen(int lanes, int count, int rowOpen, int prevOpen, const int *open2, const int *mask, int *gap, int *ro) {
#if defined(__x86_64__)
    if (lanes == 16)
        return reopenAvx512(count, rowOpen, prevOpen, open2, mask, gap, ro);
    if (lanes == 8)
        return reopenAvx2(count, rowOpen, prevOpen, open2, mask, gap, ro);
#endif
    reopenBody(count, rowOpen, prevOpen, open2, mask, gap, ro);
}

int forwardChain(int lanes, int blocks, int f, const int *best, const int *w, const int *e, int rowOpen, int *fs) {
#if defined(__x86_64__)
    if (lanes == 16)
        return forwardChainAvx512(blocks, f, best, w, e, rowOpen, fs);
    if (lanes == 8)
        return forwardChainAvx2(blocks, f, best, w, e, rowOpen, fs);
#endif
    (void)lanes, (void)blocks, (void)best, (void)w, (void)e, (void)rowOpen, (void)fs;
    return f;
}

int reverseChain(int lanes, int N, int blocks, int q, const int *best, const int *next, const int *sum, const int *open,
                 int rowOpen, int *rs) {
#if defined(__x86_64__)
    if (lanes == 16)
        return reverseChainAvx512(N, blocks, q, best, next, sum, open, rowOpen, rs);
    if (lanes == 8)
        return reverseChainAvx2(N, blocks, q, best, next, sum, open, rowOpen, rs);
#endif
    (void)lanes, (void)N, (void)blocks, (void)best, (void)next, (void)sum, (void)open, (void)rowOpen, (void)rs;
    return q;
}

} // namespace

MatrixChoice proteinMatrixFor(bool treeHasDistances, double pcid) {
    if (!treeHasDistances)
        return {"blosum40", 0.75f};
    if (pcid > 80.0)
        return {"blosum80", static_cast<float>((0.05 * pcid - 3.5) * 0.5)};
    if (pcid > 60.0)
        return {"blosum62x2", static_cast<float>((0.05 * pcid - 2.5) * 0.5)};
    if (pcid > 30.0)
        return {"blosum45", static_cast<float>((pcid / 30.0 - 0.4) * 0.5)};
    if (pcid > 10.0)
        return {"blosum30", static_cast<float>(0.05 * pcid * 0.75f)};
    return {"blosum30", static_cast<float>(0.75f * 0.5)};
}

double roundLogdiff(double logdiff) {
    const double whole = std::trunc(logdiff);
    return logdiff - whole > 0.5 ? whole + 1.0 : whole;
}

double logdiffFor(int res1, int res2) {
    if (res1 == 0 || res2 == 0)
        return 1.0;
    const double smaller = std::min(res1, res2), larger = std::max(res1, res2);
    return roundLogdiff(1.0 - std::log(smaller / larger));
}

StepPenalties stepGapPenalties(bool isDna, float curGapOpen, float curGapExt, int matAverage, float scale, int res1,
                               int res2) {
    StepPenalties p;
    if (isDna) {
        p.gapOpen1 = p.gapOpen2 = static_cast<int>(100.0 * curGapOpen * scale);
        p.gapExt1 = p.gapExt2 = static_cast<int>(100.0 * curGapExt * scale);
        return p;
    }
    const double logdiff = logdiffFor(res1, res2);
    const int open = matAverage <= 0
                         ? static_cast<int>(curGapOpen * 100.0)
                         : static_cast<int>(static_cast<double>(curGapOpen) *
                                            (static_cast<double>(matAverage) * static_cast<double>(scale)));
    const int ext = static_cast<int>(100.0 * curGapExt);
    p.gapOpen1 = p.gapOpen2 = open;
    p.gapExt1 = p.gapExt2 = ext;
    if (res1 >= res2) {
        p.gapOpen1 = static_cast<int>(p.gapOpen1 * logdiff);
        p.gapExt1 = static_cast<int>(p.gapExt1 * (logdiff * 15.0));
    } else {
        p.gapOpen2 = static_cast<int>(p.gapOpen2 * logdiff);
        p.gapExt2 = static_cast<int>(p.gapExt2 * (logdiff * 15.0));
    }
    return p;
}

// --- edit script ---

void EditScript::editMatch() {
    ops.push_back(0);
    lastOp = 0;
}

void EditScript::editInsert(int k) {
    if (lastOp < 0) {
        // An insertion next to a deletion is recorded before it.
        ops.back() = k;
        ops.push_back(lastOp);
    } else {
        ops.push_back(k);
        lastOp = k;
    }
}

void EditScript::editDelete(int k) {
    if (lastOp < 0) {
        ops.back() -= k;
        lastOp = ops.back();
    } else {
        ops.push_back(-k);
        lastOp = -k;
    }
}

int scriptToPaths(const EditScript &script, std::vector<unsigned char> &path1, std::vector<unsigned char> &path2) {
    path1.clear();
    path2.clear();
    for (std::size_t e = 1; e < script.ops.size(); ++e) {
        const int op = script.ops[e];
        if (op == 0) {
            path1.push_back(2);
            path2.push_back(2);
        } else if (op > 0) {
            path1.insert(path1.end(), static_cast<std::size_t>(op), 1);
            path2.insert(path2.end(), static_cast<std::size_t>(op), 2);
        } else {
            path1.insert(path1.end(), static_cast<std::size_t>(-op), 2);
            path2.insert(path2.end(), static_cast<std::size_t>(-op), 1);
        }
    }
    return static_cast<int>(path1.size());
}

void applyPaths(StepRows &rows, int first, int last, const std::vector<unsigned char> &path, int length) {
    for (int r = first; r < last; ++r) {
        std::vector<signed char> rebuilt(static_cast<std::size_t>(length) + 2, 0);
        int next = 0;
        for (int k = 0; k < length; ++k) {
            if (path[k] == 2) {
                rebuilt[k] = static_cast<signed char>(rows.codeAt(r, next));
                ++next;
            } else if (path[k] == 1) {
                rebuilt[k] = static_cast<signed char>(kGapCode1);
            } else {
                std::fputs("Error in aln_path\n", stdout);
            }
        }
        rebuilt[length] = kRowEnd;
        rows.rows[r] = std::move(rebuilt);
        rows.lengths[r] = length;
    }
}

// --- the aligner ---

ProfileAligner::ProfileAligner(const Profile &profile1, int len1, const Profile &profile2, int len2)
    : p1_(profile1), p2_(profile2), len1_(len1), len2_(len2) {
    const auto work = static_cast<std::size_t>(len1 + len2 + 2) + 1;
    fwdScore_.assign(work, 0);
    fwdGap_.assign(work, 0);
    revScore_.assign(work, 0);
    revGap_.assign(work, 0);
    revOpen_.assign(work, 0);
    packed1_.resize(static_cast<std::size_t>(len1 + 2) * kScored);
    const auto stride = static_cast<std::size_t>(len2 + 2);
    columns2_.resize(stride * kScored);
    rowScore_.assign(work, 0);
    for (int i = 0; i <= len1 + 1; ++i)
        for (int k = 0; k < kScored; ++k)
            packed1_[static_cast<std::size_t>(i) * kScored + k] = p1_[i][scoredEntry(k)];
    for (int j = 0; j <= len2 + 1; ++j)
        for (int k = 0; k < kScored; ++k)
            columns2_[static_cast<std::size_t>(k) * stride + static_cast<std::size_t>(j)] = p2_[j][scoredEntry(k)];
    nzStart_.assign(stride + 1, 0);
    for (int j = 0; j <= len2 + 1; ++j) {
        nzStart_[j] = static_cast<int>(nzEntry_.size());
        for (int k = 0; k < kScored; ++k)
            if (const int v = p2_[j][scoredEntry(k)]; v != 0) {
                nzEntry_.push_back(k);
                nzValue_.push_back(v);
            }
    }
    nzStart_[stride] = static_cast<int>(nzEntry_.size());
    open1_.resize(static_cast<std::size_t>(len1) + 2);
    ext1_.resize(open1_.size());
    for (int i = 0; i <= len1 + 1; ++i) {
        open1_[i] = p1_[i][kGapOpenEntry];
        ext1_[i] = p1_[i][kGapExtEntry];
    }
    open2_.resize(stride);
    ext2_.resize(stride);
    inner2_.resize(stride);
    for (int j = 0; j <= len2 + 1; ++j) {
        open2_[j] = p2_[j][kGapOpenEntry];
        ext2_[j] = p2_[j][kGapExtEntry];
        inner2_[j] = j == 0 || j == len2 ? 0 : -1; // where the second profile's penalties apply
    }
    best_.assign(work, 0);
    diag_.assign(work, 0);
    lanes_ = profileLanes();
    if (lanes_ > 1) {
        chainA_.assign(work, 0);
        chainB_.assign(work, 0);
        chainC_.assign(work, 0);
        // The non-zero entries again, slot by slot, for scoring whole blocks of columns.
        int slots = 0;
        for (std::size_t j = 0; j < stride; ++j)
            slots = std::max(slots, nzStart_[j + 1] - nzStart_[j]);
        slotStride_ = stride;
        slotEntry_.assign(static_cast<std::size_t>(slots) * slotStride_, 0);
        slotValue_.assign(slotEntry_.size(), 0);
        for (std::size_t j = 0; j < stride; ++j)
            for (int e = nzStart_[j]; e < nzStart_[j + 1]; ++e) {
                const auto at = static_cast<std::size_t>(e - nzStart_[j]) * slotStride_ + j;
                slotEntry_[at] = nzEntry_[e];
                slotValue_[at] = nzValue_[e];
            }
    }
}

int ProfileAligner::columnScore(int i, int j) const {
    const int *a = &packed1_[static_cast<std::size_t>(i) * kScored];
    const auto stride = static_cast<std::size_t>(len2_ + 2);
    int sum = 0;
    for (int k = 0; k < kScored; ++k)
        sum += a[k] * columns2_[static_cast<std::size_t>(k) * stride + static_cast<std::size_t>(j)];
    return sum / 10;
}

void ProfileAligner::scoreRow(int i, int B, int N) {
    // A frequency-profile column holds few non-zero entries (one for a single sequence), so only those
    // are multiplied; where the columns hold many, whole rows of the second profile are added, several
    // columns at a time. The vector kernels multiply a block's entries slot by slot, never more slots
    // than there are entries. The sums are the same as columnScore's either way.
    const int *a = &packed1_[static_cast<std::size_t>(i) * kScored];
    int *out = rowScore_.data();
    if (lanes_ == 1 && nzStart_[B + N + 1] - nzStart_[B + 1] > 6 * N) {
        const auto stride = static_cast<std::size_t>(len2_ + 2);
        std::fill(out + 1, out + N + 1, 0);
        for (int k = 0; k < kScored; ++k)
            if (a[k] != 0)
                scaledAdd(N, a[k], &columns2_[static_cast<std::size_t>(k) * stride + static_cast<std::size_t>(B + 1)],
                          out + 1);
        for (int j = 1; j <= N; ++j)
            out[j] /= 10;
        return;
    }
    int done = 0;
#if defined(__x86_64__)
    if (lanes_ > 1) {
        const int blocks = N / lanes_;
        if (B != slotsB_ || N != slotsN_) {
            // Each block multiplies as many slots as its fullest column has.
            slotsB_ = B;
            slotsN_ = N;
            blockSlots_.assign(static_cast<std::size_t>(blocks), 0);
            for (int b = 0; b < blocks; ++b)
                for (int col = B + 1 + b * lanes_; col < B + 1 + (b + 1) * lanes_; ++col)
                    blockSlots_[b] = std::max(blockSlots_[b], nzStart_[col + 1] - nzStart_[col]);
        }
        const auto first = static_cast<std::size_t>(B + 1);
        if (lanes_ == 16)
            slotScoresAvx512(blocks, blockSlots_.data(), a, slotEntry_.data() + first, slotValue_.data() + first,
                             slotStride_, out + 1);
        else
            slotScoresAvx2(blocks, blockSlots_.data(), a, slotEntry_.data() + first, slotValue_.data() + first,
                           slotStride_, out + 1);
        done = blocks * lanes_;
    }
#endif
    for (int j = done + 1; j <= N; ++j) {
        const int col = B + j;
        int sum = 0;
        for (int e = nzStart_[col]; e < nzStart_[col + 1]; ++e)
            sum += a[nzEntry_[e]] * nzValue_[e];
        out[j] = sum / 10;
    }
}

int ProfileAligner::openPenalty1(int i, int j) const {
    if (i == 0 || i == len1_)
        return 0;
    return p1_[i][kGapOpenEntry] + p2_[j][kGapOpenEntry];
}

int ProfileAligner::extPenalty1(int i, int j) const {
    if (i == 0 || i == len1_)
        return 0;
    return p2_[j][kGapExtEntry];
}

int ProfileAligner::gapPenalty1(int i, int j, int k) const {
    if (k <= 0 || i == 0 || i == len1_)
        return 0;
    const int g = p1_[i][kGapOpenEntry] + p2_[j][kGapOpenEntry];
    int h = 0;
    if (j < len2_)
        h = p2_[std::min(j + k - 1, len2_ - 1)][kGapExtEntry];
    return g + h * k;
}

int ProfileAligner::openPenalty2(int i, int j) const {
    if (j == 0 || j == len2_)
        return 0;
    return p1_[i][kGapOpenEntry] + p2_[j][kGapOpenEntry];
}

int ProfileAligner::extPenalty2(int i, int j) const {
    if (j == 0 || j == len2_)
        return 0;
    return p1_[i][kGapExtEntry];
}

int ProfileAligner::gapPenalty2(int i, int j, int k) const {
    if (k < 1 || j == 0 || j == len2_)
        return 0;
    const int g = p2_[j][kGapOpenEntry] + p1_[i][kGapOpenEntry];
    int h = 0;
    if (i < len1_)
        h = p1_[std::min(i + k - 1, len1_ - 1)][kGapExtEntry];
    return g + h * k;
}

int ProfileAligner::alignAll() {
    script_.clear();
    return alignRange(0, 0, len1_, len2_, p1_[0][kGapOpenEntry], p1_[len1_][kGapOpenEntry]);
}

// A range of one first-profile column: either it is deleted and the second range inserted, or it
// aligns with the best column midj of the second range.
int ProfileAligner::alignOneColumn(int A, int B, int N, int go1, int go2) {
    int best = -gapPenalty1(A + 1, B + 1, N);
    if (go1)
        best -= gapPenalty2(A + 1, B, 1);
    int alt = -gapPenalty1(A, B + 1, N);
    if (go2)
        alt -= gapPenalty2(A + 1, B + N, 1);
    if (alt > best)
        best = alt;
    int midj = 0;
    for (int j = 1; j <= N; ++j) {
        const int h = -gapPenalty1(A, B + 1, j - 1) + columnScore(A + 1, B + j) - gapPenalty1(A + 1, B + j + 1, N - j);
        if (h > best) {
            best = h;
            midj = j;
        }
    }
    if (midj == 0) {
        script_.editDelete(1);
        script_.editInsert(N);
    } else {
        if (midj > 1)
            script_.editInsert(midj - 1);
        script_.editMatch();
        if (midj < N)
            script_.editInsert(N - midj);
    }
    return best;
}

// Forward pass over rows 1..midi: fwdScore_ and fwdGap_ end as the best scores into row midi.
void ProfileAligner::forwardHalf(int A, int B, int N, int midi, int go1) {
    int *fs = fwdScore_.data(), *fg = fwdGap_.data();
    fs[0] = 0;
    int t = -openPenalty1(A, B + 1);
    int tl = -extPenalty1(A, B + 1);
    for (int j = 1; j <= N; ++j) {
        t += tl;
        fs[j] = t;
        fg[j] = t - openPenalty2(A + 1, B + j);
    }
    t = go1 ? -openPenalty2(A + 1, B) : 0;
    tl = -extPenalty2(A + 1, B);
    int *best = best_.data();
    const int *open2 = open2_.data() + B, *ext2 = ext2_.data() + B, *inner2 = inner2_.data() + B;
    const int minOpen2 = *std::min_element(open2 + 1, open2 + N + 1);
    const int blocks = lanes_ > 1 ? N / lanes_ : 0;
    int *w = chainA_.data(), *e = chainB_.data();
    for (int j = 1, sum = 0; j <= blocks * lanes_; ++j) {
        if ((j - 1) % lanes_ == 0)
            sum = 0;
        w[j] = sum - open2[j];
        sum += ext2[j];
        e[j] = sum;
    }
    for (int i = 1; i <= midi; ++i) {
        const int row = A + i;
        t += tl;
        int hh = t;
        int f = t - openPenalty1(row, B + 1);
        scoreRow(row, B, N);
        // Columns first (fs still holds the previous row, fs[0] included), then the row's gap chain.
        verticalPass(lanes_, N, fs + 1, fg + 1, fs, rowScore_.data() + 1, open2 + 1, inner2 + 1, open1_[row],
                     ext1_[row], best + 1);
        fs[0] = t;
        if (row != 0 && row != len1_ && open1_[row] + minOpen2 >= 0) {
            // With no negative opening, a gap that opens after another gap's cell is never better than
            // that gap going on, so the chain needs only the previous column's best of the other moves.
            const int rowOpen = open1_[row];
            if (lanes_ > 1) {
                best[0] = hh; // the first gap opens after the row's first cell
                f = forwardChain(lanes_, blocks, f, best, w, e, rowOpen, fs);
                forwardChainBody(blocks * lanes_ + 1, N, f, best, open2, ext2, rowOpen, fs);
            } else {
                f = std::max(f - ext2[1], hh - (rowOpen + open2[1]) - ext2[1]);
                fs[1] = std::max(best[1], f);
                for (int j = 2; j <= N; ++j) {
                    f = std::max(f, best[j - 1] - (rowOpen + open2[j])) - ext2[j];
                    fs[j] = std::max(best[j], f);
                }
            }
        } else if (row != 0 && row != len1_) {
            const int rowOpen = open1_[row];
            for (int j = 1; j <= N; ++j) {
                const int ex1 = ext2[j];
                hh = hh - (rowOpen + open2[j]) - ex1;
                f = std::max(f - ex1, hh);
                hh = std::max(best[j], f);
                fs[j] = hh;
            }
        } else {
            for (int j = 1; j <= N; ++j) {
                f = std::max(f, hh);
                hh = std::max(best[j], f);
                fs[j] = hh;
            }
        }
    }
    fg[0] = fs[0];
}

// Reverse pass over rows M..midi + 1: revScore_, revGap_ and revOpen_ end as the best scores out of row
// midi.
void ProfileAligner::reverseHalf(int A, int B, int M, int N, int midi, int go2) {
    int *rs = revScore_.data(), *rg = revGap_.data(), *ro = revOpen_.data();
    int t = 0, tl = 0;
    rs[N] = 0;
    for (int j = N - 1; j >= 0; --j) {
        tl -= extPenalty1(A + M, B + j + 1);
        rs[j] = -openPenalty1(A + M, B + j + 1) + tl;
        rg[j] = rs[j] - openPenalty2(A + M, B + j);
        ro[j] = openPenalty2(A + M, B + j);
    }
    tl = 0;
    int *best = best_.data(), *diag = diag_.data();
    const int *open2 = open2_.data() + B, *ext2 = ext2_.data() + B, *inner2 = inner2_.data() + B;
    const int minOpen2 = *std::min_element(open2 + 1, open2 + N + 1);
    const int blocks = lanes_ > 1 ? N / lanes_ : 0;
    int *next = chainA_.data(), *sum = chainB_.data(), *open = chainC_.data();
    for (int b = 0; b < blocks; ++b) {
        int total = 0;
        for (int j = N - 1 - b * lanes_; j > N - 1 - (b + 1) * lanes_; --j) {
            next[j] = total;
            total += ext2[j + 1];
            sum[j] = total;
            open[j] = total + open2[j + 1];
        }
    }
    for (int i = M - 1; i >= midi; --i) {
        const int row = A + i, below = A + i + 1;
        scoreRow(below, B, N);
        // Columns first, while rs still holds the previous row (rs[N] included); then the row's gap chain.
        // The vertical gap of a column that is not the first row's comes in with the opening it was
        // charged last row, which is then replaced by this row's (ro).
        if (i == M - 1) {
            verticalPass(lanes_, N, rs, rg, rs + 1, rowScore_.data() + 1, open2, inner2, open1_[below], ext1_[below],
                         best);
        } else if (lanes_ > 1) {
            reopen(lanes_, N, open1_[below], open1_[below + 1], open2, inner2, rg, ro);
            verticalPass(lanes_, N, rs, rg, rs + 1, rowScore_.data() + 1, open2, inner2, open1_[below], ext1_[below],
                         best);
        } else {
            for (int j = 0; j < N; ++j) {
                const int g = (open1_[below] + open2[j]) & inner2[j];
                diag[j] = rg[j] + ((open1_[below + 1] + open2[j]) & inner2[j]) - g; // undo the last opening
                ro[j] = g;
            }
            verticalPass(lanes_, N, rs, diag, rs + 1, rowScore_.data() + 1, open2, inner2, open1_[below], ext1_[below],
                         best);
            std::copy(diag, diag + N, rg);
        }
        tl -= extPenalty2(below, B + N);
        int hh = rs[N] = (go2 ? -openPenalty2(below, B + N) : 0) + tl;
        t = openPenalty1(row, B + N);
        int f = rs[N] - t;
        if (row != 0 && row != len1_ && open1_[row] + minOpen2 >= 0) {
            // As in the forward half; phi is the gap score with the opening of the column it came from
            // given back, so that the chain is one max and one subtraction per column.
            const int rowOpen = open1_[row];
            if (lanes_ > 1) {
                best[N] = hh; // the chain starts in the row's last cell
                const int q = reverseChain(lanes_, N, blocks, hh, best, next, sum, open, rowOpen, rs);
                reverseChainBody(N - 1 - blocks * lanes_, q, best, open2, ext2, rowOpen, rs);
            } else {
                int phi = hh - ext2[N];
                rs[N - 1] = std::max(best[N - 1], phi - (rowOpen + open2[N]));
                for (int j = N - 2; j >= 0; --j) {
                    phi = std::max(phi, best[j + 1]) - ext2[j + 1];
                    rs[j] = std::max(best[j], phi - (rowOpen + open2[j + 1]));
                }
            }
        } else if (row != 0 && row != len1_) {
            const int rowOpen = open1_[row];
            for (int j = N - 1; j >= 0; --j) {
                const int g = rowOpen + open2[j + 1], h = ext2[j + 1];
                hh = hh - g - h;
                f = std::max(f - h - g + t, hh);
                t = g;
                hh = std::max(best[j], f);
                rs[j] = hh;
            }
        } else {
            for (int j = N - 1; j >= 0; --j) {
                f = std::max(f + t, hh); // g and h are 0 on the profile's first and last rows
                t = 0;
                hh = std::max(best[j], f);
                rs[j] = hh;
            }
        }
    }
    rg[N] = rs[N];
    ro[N] = go2 ? openPenalty2(A + midi + 1, B + N) : 0;
}

// Where the best path crosses between the halves: through a column pair, or (gapCrosses) inside a
// deletion gap that spans the two middle rows.
ProfileAligner::Crossing ProfileAligner::bestCrossing(int N) const {
    const int *fs = fwdScore_.data(), *fg = fwdGap_.data();
    const int *rs = revScore_.data(), *rg = revGap_.data(), *ro = revOpen_.data();
    int splitScore = fs[0] + rs[0], midj = 0;
    bool gapCrosses = false;
    for (int j = 0; j <= N; ++j) {
        const int h = fs[j] + rs[j];
        if (h > splitScore || (h == splitScore && fs[j] != fg[j] && rs[j] == rg[j])) {
            splitScore = h;
            midj = j;
        }
    }
    for (int j = N; j >= 0; --j) {
        const int h = fg[j] + rg[j] + ro[j];
        if (h > splitScore) {
            splitScore = h;
            midj = j;
            gapCrosses = true;
        }
    }
    return {splitScore, midj, gapCrosses};
}

std::vector<int> ProfileAligner::middleRows(int A, int B, int M, int N, int go1, int go2) {
    forwardHalf(A, B, N, M / 2, go1);
    reverseHalf(A, B, M, N, M / 2, go2);
    std::vector<int> rows;
    for (const auto *row : {&fwdScore_, &fwdGap_, &revScore_, &revGap_, &revOpen_})
        rows.insert(rows.end(), row->begin(), row->begin() + N + 1);
    return rows;
}

int ProfileAligner::alignRange(int A, int B, int M, int N, int go1, int go2) {
    if (N <= 0) {
        if (M > 0)
            script_.editDelete(M);
        return -gapPenalty1(A, B, M);
    }
    if (M <= 0) {
        script_.editInsert(N);
        return -gapPenalty2(A, B, N);
    }
    if (M == 1)
        return alignOneColumn(A, B, N, go1, go2);

    const int midi = M / 2;
    forwardHalf(A, B, N, midi, go1);
    reverseHalf(A, B, M, N, midi, go2);
    const Crossing crossing = bestCrossing(N);
    const int midj = crossing.midj;
    if (!crossing.gapCrosses) {
        alignRange(A, B, midi, midj, 1, 1);
        alignRange(A + midi, B + midj, M - midi, N - midj, 1, 1);
    } else {
        // A deletion gap crosses the two middle rows.
        alignRange(A, B, midi - 1, midj, 1, 0);
        script_.editDelete(2);
        alignRange(A + midi + 1, B + midj, M - midi - 1, N - midj, 0, 1);
    }
    return crossing.score;
}

// --- one profile step ---

namespace {

// Fills table with the step's matrix; returns the float scale, or nothing when the matrix is unknown.
bool setUpScoreTable(const Engine &engine, double pcid, const StepContext &context, ScoreTable &table, float &scale,
                     int &matAverage) {
    const AlignParameters &params = engine.params;
    try {
        if (engine.sequences.isDna) {
            if (params.dnaMatrix != "iub")
                return false;
            scale = 1.0f;
            if (expandMatrix(builtinMatrix("iub").values, engine.tables.dnaMatrixIndex, table, params.negative, 100,
                             matAverage) == 0)
                return false;
            // Transitions score a share of a match.
            const int transition = static_cast<int>(static_cast<float>(table[0][0]) * params.transitionWeight);
            table[0][4] = table[4][0] = transition;
            table[2][11] = table[11][2] = transition;
            table[2][12] = table[12][2] = transition;
            return true;
        }
        if (params.matrix != "blosum") {
            std::printf("Error: matrix %s not found\n", params.matrix.c_str());
            return false;
        }
        const MatrixChoice choice = proteinMatrixFor(context.treeHasDistances, pcid);
        scale = choice.scale;
        if (expandMatrix(builtinMatrix(choice.name).values, engine.tables.protMatrixIndex, table, params.negative, 100,
                         matAverage) == 0) {
            std::printf("Error: matrix %s not found\n", params.matrix.c_str());
            return false;
        }
        return true;
    } catch (const std::out_of_range &) {
        return false;
    }
}

int residueExtent(const StepRows &rows, int first, int last, int len) {
    int most = 0;
    for (int r = first; r < last; ++r) {
        int count = 0;
        const int upTo = std::min(len, rows.lengths[r]);
        for (int c = 0; c < upTo; ++c) {
            const int code = rows.rows[r][c];
            if (code != kGapCode1 && code != kGapCode2)
                ++count;
        }
        most = std::max(most, count);
    }
    return most;
}

} // namespace

bool stepTablesExist(const Engine &engine) {
    // Every table a step picks by similarity is built in; only the names in the parameters can be missing.
    return engine.sequences.isDna ? engine.params.dnaMatrix == "iub" : engine.params.matrix == "blosum";
}

StepResult alignProfiles(Engine &engine, std::vector<int> &groupVector, const std::vector<int> &aligned,
                         const StepContext &context) {
    return alignProfileStep(engine, groupVector, aligned, context, engine.penalties.matAverage);
}

StepResult alignProfileStep(Engine &engine, std::vector<int> &groupVector, const std::vector<int> &aligned,
                            const StepContext &context, int &matAverage) {
    const int n = engine.sequences.count;
    int count1 = 0, count2 = 0;
    for (int i = 1; i <= n; ++i) {
        if (aligned[i] == 0)
            groupVector[i] = 0;
        if (groupVector[i] == 1)
            ++count1;
        else if (groupVector[i] == 2)
            ++count2;
    }
    if (count1 == 0 || count2 == 0)
        return {StepStatus::emptySide, 0};
    if (count1 < count2) {
        for (int i = 1; i <= n; ++i)
            if (groupVector[i] == 1)
                groupVector[i] = 2;
            else if (groupVector[i] == 2)
                groupVector[i] = 1;
        std::swap(count1, count2);
    }

    double pcid = 0;
    if (!engine.sequences.isDna)
        for (int i = 1; i <= n; ++i)
            if (groupVector[i] == 1)
                for (int j = 1; j <= n; ++j)
                    if (groupVector[j] == 2 && engine.result.distances[i][j] > pcid)
                        pcid = engine.result.distances[i][j];

    ScoreTable table{};
    float scale = 0.75f;
    if (!setUpScoreTable(engine, pcid, context, table, scale, matAverage))
        return {StepStatus::noScoreTable, 0};

    // The member sequences, first profile then second, each in index order.
    std::vector<int> members;
    members.reserve(static_cast<std::size_t>(count1 + count2));
    for (int side : {1, 2})
        for (int i = 1; i <= n; ++i)
            if (groupVector[i] == side)
                members.push_back(i);
    StepRows rows;
    int len1 = 0, len2 = 0;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const int i = members[k];
        const int length = engine.sequences.lengths[i];
        std::vector<signed char> row(static_cast<std::size_t>(length) + 2, 0);
        std::copy(engine.sequences.residues[i].begin() + 1, engine.sequences.residues[i].begin() + 1 + length,
                  row.begin());
        row[length] = kRowEnd;
        rows.rows.push_back(std::move(row));
        rows.lengths.push_back(length);
        rows.weights.push_back(engine.result.weights[i - 1]);
        if (static_cast<int>(k) < count1)
            len1 = std::max(len1, length);
        else
            len2 = std::max(len2, length);
    }
    const int total = count1 + count2;
    const int workLength = len1 + len2 + 2;

    const int res1 = residueExtent(rows, 0, count1, len1);
    const int res2 = residueExtent(rows, count1, total, len2);
    const StepPenalties pen = stepGapPenalties(engine.sequences.isDna, engine.penalties.gapOpen,
                                               engine.penalties.gapExt, matAverage, scale, res1, res2);

    const GapRules rules = GapRules::from(engine.params, engine.sequences.isDna);
    Profile profile1(static_cast<std::size_t>(len1) + 2, ProfileRow{});
    Profile profile2(static_cast<std::size_t>(len2) + 2, ProfileRow{});
    std::vector<int> gaps(static_cast<std::size_t>(workLength) + 1, 0);
    columnGapPenalties(rules, rows, 0, count1, len1, pen.gapOpen1, pen.gapExt1, gaps, profile1);
    buildScoreProfile(profile1, rows, 0, count1, len1, gaps, table);
    columnGapPenalties(rules, rows, count1, total, len2, pen.gapOpen2, pen.gapExt2, gaps, profile2);
    buildFrequencyProfile(profile2, rows, count1, total, len2);

    ProfileAligner aligner(profile1, len1, profile2, len2);
    const int score = aligner.alignAll();

    std::vector<unsigned char> path1, path2;
    const int length = scriptToPaths(aligner.script(), path1, path2);
    applyPaths(rows, 0, count1, path1, length);
    applyPaths(rows, count1, total, path2, length);

    for (std::size_t k = 0; k < members.size(); ++k) {
        const int i = members[k];
        engine.sequences.lengths[i] = length;
        engine.reallocResidues(i, length);
        std::copy(rows.rows[k].begin(), rows.rows[k].begin() + length, engine.sequences.residues[i].begin() + 1);
        engine.sequences.residues[i][static_cast<std::size_t>(length) + 1] = kEndMarker;
    }
    return {StepStatus::aligned, score / 100};
}

} // namespace basepad::align
