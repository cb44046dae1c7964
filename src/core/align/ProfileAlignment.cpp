#include "core/align/ProfileAlignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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
// and add are exact, so the values are those of the column-by-column loop; only the horizontal gap
// chain, which runs along the row, stays a scalar loop.

/// e[c] = max(gap[c] - ext[c], score[c] - open[c] - ext[c]); best[c] = max(diag[c] + match[c], e[c]).
/// open and ext are masked per column (mask[c] is 0 where the penalty is 0, else all ones).
inline void verticalPassBody(int count, const int *score, int *gap, const int *diag, const int *match,
                             const int *open2, const int *mask, int rowOpen, int rowExt, int *best) {
    for (int c = 0; c < count; ++c) {
        const int op = (rowOpen + open2[c]) & mask[c], ex = rowExt & mask[c];
        const int e = std::max(gap[c] - ex, score[c] - op - ex);
        gap[c] = e;
        best[c] = std::max(diag[c] + match[c], e);
    }
}

/// out[c] += factor * column[c].
inline void scaledAddBody(int count, int factor, const int *column, int *out) {
    for (int c = 0; c < count; ++c)
        out[c] += factor * column[c];
}

#if defined(__x86_64__)
bool haveAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes && pairwiseVectorWidth() >= 8;
}

__attribute__((target("avx2"))) inline __m256i load(const int *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

__attribute__((target("avx2"))) void verticalPassAvx2(int count, const int *score, int *gap, const int *diag,
                                                      const int *match, const int *open2, const int *mask,
                                                      int rowOpen, int rowExt, int *best) {
    int c = 0;
    const __m256i vOpen = _mm256_set1_epi32(rowOpen), vExt = _mm256_set1_epi32(rowExt);
    for (; c + 8 <= count; c += 8) {
        const __m256i m = load(mask + c);
        const __m256i op = _mm256_and_si256(_mm256_add_epi32(vOpen, load(open2 + c)), m);
        const __m256i ex = _mm256_and_si256(vExt, m);
        const __m256i e = _mm256_max_epi32(_mm256_sub_epi32(load(gap + c), ex),
                                           _mm256_sub_epi32(_mm256_sub_epi32(load(score + c), op), ex));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(gap + c), e);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(best + c),
                            _mm256_max_epi32(_mm256_add_epi32(load(diag + c), load(match + c)), e));
    }
    verticalPassBody(count - c, score + c, gap + c, diag + c, match + c, open2 + c, mask + c, rowOpen, rowExt,
                     best + c);
}

__attribute__((target("avx2"))) void scaledAddAvx2(int count, int factor, const int *column, int *out) {
    int c = 0;
    const __m256i f = _mm256_set1_epi32(factor);
    for (; c + 8 <= count; c += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(column + c));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(out + c));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + c), _mm256_add_epi32(o, _mm256_mullo_epi32(f, v)));
    }
    scaledAddBody(count - c, factor, column + c, out + c);
}
#endif

void verticalPass(int count, const int *score, int *gap, const int *diag, const int *match, const int *open2,
                  const int *mask, int rowOpen, int rowExt, int *best) {
#if defined(__x86_64__)
    if (haveAvx2())
        return verticalPassAvx2(count, score, gap, diag, match, open2, mask, rowOpen, rowExt, best);
#endif
    verticalPassBody(count, score, gap, diag, match, open2, mask, rowOpen, rowExt, best);
}

void scaledAdd(int count, int factor, const int *column, int *out) {
#if defined(__x86_64__)
    if (haveAvx2())
        return scaledAddAvx2(count, factor, column, out);
#endif
    scaledAddBody(count, factor, column, out);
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
    // columns at a time. The sums are the same as columnScore's either way.
    const int *a = &packed1_[static_cast<std::size_t>(i) * kScored];
    int *out = rowScore_.data();
    if (nzStart_[B + N + 1] - nzStart_[B + 1] > 6 * N) {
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
    for (int j = 1; j <= N; ++j) {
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
    for (int i = 1; i <= midi; ++i) {
        const int row = A + i;
        t += tl;
        int hh = t;
        int f = t - openPenalty1(row, B + 1);
        scoreRow(row, B, N);
        // Columns first (fs still holds the previous row, fs[0] included), then the row's gap chain.
        verticalPass(N, fs + 1, fg + 1, fs, rowScore_.data() + 1, open2 + 1, inner2 + 1, open1_[row], ext1_[row],
                     best + 1);
        fs[0] = t;
        if (row != 0 && row != len1_ && open1_[row] + minOpen2 >= 0) {
            // With no negative opening, a gap that opens after another gap's cell is never better than
            // that gap going on, so the chain needs only the previous column's best of the other moves.
            const int rowOpen = open1_[row];
            f = std::max(f - ext2[1], hh - (rowOpen + open2[1]) - ext2[1]);
            fs[1] = std::max(best[1], f);
            for (int j = 2; j <= N; ++j) {
                f = std::max(f, best[j - 1] - (rowOpen + open2[j])) - ext2[j];
                fs[j] = std::max(best[j], f);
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
    for (int i = M - 1; i >= midi; --i) {
        const int row = A + i, below = A + i + 1;
        scoreRow(below, B, N);
        // Columns first, while rs still holds the previous row (rs[N] included); then the row's gap chain.
        // The vertical gap of a column that is not the first row's comes in with the opening it was
        // charged last row, which is then replaced by this row's (ro).
        if (i == M - 1) {
            verticalPass(N, rs, rg, rs + 1, rowScore_.data() + 1, open2, inner2, open1_[below], ext1_[below], best);
        } else {
            for (int j = 0; j < N; ++j) {
                const int g = (open1_[below] + open2[j]) & inner2[j];
                diag[j] = rg[j] + ((open1_[below + 1] + open2[j]) & inner2[j]) - g; // undo the last opening
                ro[j] = g;
            }
            verticalPass(N, rs, diag, rs + 1, rowScore_.data() + 1, open2, inner2, open1_[below], ext1_[below],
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
            int phi = hh - ext2[N];
            rs[N - 1] = std::max(best[N - 1], phi - (rowOpen + open2[N]));
            for (int j = N - 2; j >= 0; --j) {
                phi = std::max(phi, best[j + 1]) - ext2[j + 1];
                rs[j] = std::max(best[j], phi - (rowOpen + open2[j + 1]));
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

int alignProfiles(Engine &engine, std::vector<int> &groupVector, const std::vector<int> &aligned,
                  const StepContext &context) {
    return alignProfileStep(engine, groupVector, aligned, context, engine.penalties.matAverage);
}

int alignProfileStep(Engine &engine, std::vector<int> &groupVector, const std::vector<int> &aligned,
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
        return 0;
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
        return -1;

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
    return score / 100;
}

} // namespace basepad::align
