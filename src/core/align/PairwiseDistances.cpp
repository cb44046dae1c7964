// Full pairwise alignments: a local pass finds the best-scoring region of each pair, a linear-space
// global alignment of that region gives the path, and the identities along the path give the distance
// that the guide tree is built from.
#include "core/align/PairwiseDistances.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <tuple>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/align/Engine.h"
#include "core/align/PairKernels.h"

namespace basepad::align {

namespace {

std::atomic<int> pairwiseThreadSetting{0};
std::atomic<int> vectorWidthSetting{16};

int max3(int a, int b, int c) { return std::max(std::max(a, b), c); }

} // namespace

void setPairwiseThreads(int threads) { pairwiseThreadSetting = std::max(0, threads); }

void setPairwiseVectorWidth(int lanes) { vectorWidthSetting = lanes; }

// ---------------------------------------------------------------------------------------------------------
// Striped rows: eight columns at a time. Column q (0-based) lives in lane
// q / segLen, segment q % segLen. Every value is the one the scalar recurrences give (integer max and
// add are exact); only the order of work changes. The horizontal gap chain is first run within each
// lane; since it is a max-plus chain (f' = max(f - gExt, h - gOpen - gExt) with h >= f and gOpen >= 0
// reduces to max(f - gExt, rest)), what enters each lane from the left is then one value per lane,
// found in eight steps and applied in one pass that stops as soon as it no longer raises a cell.
// ---------------------------------------------------------------------------------------------------------

namespace {

constexpr int kNegative = -0x20000000; // far below any score, far above int's limit

bool haveAvx2() {
#if defined(__x86_64__)
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
}

} // namespace

class StripedRows {
public:
    /// Prepares columns b[1..N] (read as b[step * (k - 1) + base] for column k).
    void setColumns(const ScoreTable &table, const signed char *b, int base, int step, int N) {
        N_ = N;
        segLen_ = (N + 7) / 8;
        size_t cells = static_cast<size_t>(segLen_) * 8;
        H_.resize(cells);
        E_.resize(cells);
        F_.resize(cells);
        profile_.resize(32 * cells);
        columnCodes_.resize(cells);
        for (int lane = 0; lane < 8; ++lane)
            for (int s = 0; s < segLen_; ++s) {
                int q = lane * segLen_ + s;
                columnCodes_[static_cast<size_t>(s) * 8 + lane] =
                    q < N ? static_cast<unsigned char>(b[step * q + base] & 31) : 32;
            }
        table_ = &table;
        built_ = 0;
    }
    /// Every column of row 0 gets H = h and E = e.
    void setFirstRow(int h, int e) {
        std::fill(H_.begin(), H_.end(), h);
        std::fill(E_.begin(), E_.end(), e);
    }
    /// Row 0 of a global alignment: H = -startGap - k * gExt, E = H - gOpen.
    void setLinearRow(int startGap, int gOpen, int gExt);
    /// One row for residue code `code`: diag0 is the diagonal of column 1, h0 and f0 the cell left of
    /// column 1 and its horizontal gap score; floor0 adds the local floor at 0. Returns the row's
    /// largest H, padding included (padding never exceeds a real column's best so far).
    int row(int code, int diag0, int h0, int f0, int gOpen, int gExt, bool floor0);
    /// The first column (1-based) whose H is at least value; 0 when none.
    int firstColumnAtLeast(int value) const;
    /// H and E of columns 1..N into h[k], e[k]; reversed writes column k to index N - k.
    void exportRow(int *h, int *e, bool reversed) const;

private:
    const int *profileFor(int code) {
        code &= 31;
        int *p = profile_.data() + static_cast<size_t>(code) * segLen_ * 8;
        if (!(built_ & (1u << code))) {
            // One score row with a 33rd entry for the padding columns.
            std::array<int, 33> row;
            std::copy((*table_)[code].begin(), (*table_)[code].end(), row.begin());
            row[32] = kNegative;
            const unsigned char *cols = columnCodes_.data();
            for (size_t k = 0, n = columnCodes_.size(); k < n; ++k)
                p[k] = row[cols[k]];
            built_ |= 1u << code;
        }
        return p;
    }

    int N_ = 0, segLen_ = 0;
    const ScoreTable *table_ = nullptr;
    unsigned built_ = 0;
    std::vector<int> H_, E_, F_, profile_;
    std::vector<unsigned char> columnCodes_; ///< residue code of each striped column, 32 for padding
};

#if defined(__x86_64__)
namespace {

__attribute__((target("avx2"))) inline __m256i shiftUp(__m256i v, int first) {
    __m256i moved = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6));
    return _mm256_blend_epi32(moved, _mm256_set1_epi32(first), 1);
}

__attribute__((target("avx2"))) inline int horizontalMax(__m256i v) {
    __m128i m = _mm_max_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_max_epi32(m, _mm_shuffle_epi32(m, 0x4E));
    m = _mm_max_epi32(m, _mm_shuffle_epi32(m, 0xB1));
    return _mm_cvtsi128_si32(m);
}

/// Returns the largest H of the row.
__attribute__((target("avx2"))) int stripedRowAvx2(const int *prof, int *H, int *E, int *F, int segLen, int diag0,
                                                   int h0, int f0, int gOpen, int gExt, bool floor0) {
    const __m256i vOpenExt = _mm256_set1_epi32(gOpen + gExt), vExt = _mm256_set1_epi32(gExt);
    const __m256i vFloor = _mm256_set1_epi32(floor0 ? 0 : kNegative);
    auto at = [](int *p, int s) { return reinterpret_cast<__m256i *>(p + static_cast<size_t>(s) * 8); };

    __m256i vDiag = shiftUp(_mm256_loadu_si256(at(H, segLen - 1)), diag0);
    __m256i vF = shiftUp(_mm256_set1_epi32(kNegative), std::max(f0 - gExt, h0 - gOpen - gExt));
    __m256i vMax = _mm256_set1_epi32(kNegative);
    for (int s = 0; s < segLen; ++s) {
        __m256i vOld = _mm256_loadu_si256(at(H, s));
        __m256i vE = _mm256_max_epi32(_mm256_sub_epi32(_mm256_loadu_si256(at(E, s)), vExt),
                                      _mm256_sub_epi32(vOld, vOpenExt));
        _mm256_storeu_si256(at(E, s), vE);
        __m256i vH = _mm256_add_epi32(vDiag, _mm256_loadu_si256(reinterpret_cast<const __m256i *>(prof + s * 8)));
        vH = _mm256_max_epi32(_mm256_max_epi32(vH, vE), _mm256_max_epi32(vF, vFloor));
        _mm256_storeu_si256(at(F, s), vF);
        _mm256_storeu_si256(at(H, s), vH);
        vMax = _mm256_max_epi32(vMax, vH);
        vF = _mm256_max_epi32(_mm256_sub_epi32(vF, vExt), _mm256_sub_epi32(vH, vOpenExt));
        vDiag = vOld;
    }
    // What enters lane t from the left: the chain's end in lane t-1, or what entered that lane, carried
    // over its segLen columns. Lane 0 started from the true value.
    alignas(32) int ends[8], carry[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(ends), vF);
    carry[0] = kNegative;
    for (int lane = 1; lane < 8; ++lane)
        carry[lane] = std::max(ends[lane - 1], std::max(carry[lane - 1] - segLen * gExt, kNegative));
    __m256i vCarry = _mm256_load_si256(reinterpret_cast<const __m256i *>(carry));
    for (int s = 0; s < segLen; ++s) {
        __m256i vFs = _mm256_loadu_si256(at(F, s));
        __m256i vRaise = _mm256_cmpgt_epi32(vCarry, vFs);
        if (_mm256_movemask_epi8(vRaise) == 0)
            break; // the carried chain falls as fast as any chain: it stays below from here on
        __m256i vH = _mm256_max_epi32(_mm256_loadu_si256(at(H, s)), vCarry);
        _mm256_storeu_si256(at(H, s), vH);
        vMax = _mm256_max_epi32(vMax, vH);
        vCarry = _mm256_sub_epi32(vCarry, vExt);
    }
    return horizontalMax(vMax);
}

/// Bit t set when lane t holds a value of at least `value` in some segment.
__attribute__((target("avx2"))) unsigned lanesAtLeast(const int *H, int segLen, int value) {
    const __m256i vLimit = _mm256_set1_epi32(value - 1);
    __m256i hit = _mm256_setzero_si256();
    for (int s = 0; s < segLen; ++s)
        hit = _mm256_or_si256(hit, _mm256_cmpgt_epi32(
                                       _mm256_loadu_si256(reinterpret_cast<const __m256i *>(H + s * 8)), vLimit));
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(hit)));
}

} // namespace
#endif

int StripedRows::row(int code, int diag0, int h0, int f0, int gOpen, int gExt, bool floor0) {
#if defined(__x86_64__)
    return stripedRowAvx2(profileFor(code), H_.data(), E_.data(), F_.data(), segLen_, diag0, h0, f0, gOpen, gExt,
                          floor0);
#else
    (void)code, (void)diag0, (void)h0, (void)f0, (void)gOpen, (void)gExt, (void)floor0;
    return 0;
#endif
}

int StripedRows::firstColumnAtLeast(int value) const {
    // Lanes hold consecutive runs of columns, so the first hit lies in the lowest lane that has one.
    unsigned lanesHit = 0;
#if defined(__x86_64__)
    lanesHit = lanesAtLeast(H_.data(), segLen_, value);
#endif
    for (int lane = 0; lane < 8; ++lane) {
        if (!(lanesHit & (1u << lane)))
            continue;
        for (int s = 0; s < segLen_; ++s)
            if (H_[static_cast<size_t>(s) * 8 + lane] >= value) {
                int q = lane * segLen_ + s;
                return q < N_ ? q + 1 : 0;
            }
    }
    return 0;
}

void StripedRows::setLinearRow(int startGap, int gOpen, int gExt) {
    for (int lane = 0; lane < 8; ++lane)
        for (int s = 0; s < segLen_; ++s) {
            int k = lane * segLen_ + s + 1;
            size_t at = static_cast<size_t>(s) * 8 + lane;
            H_[at] = -startGap - k * gExt;
            E_[at] = H_[at] - gOpen;
        }
}

void StripedRows::exportRow(int *h, int *e, bool reversed) const {
    for (int lane = 0; lane < 8; ++lane)
        for (int s = 0; s < segLen_; ++s) {
            int q = lane * segLen_ + s;
            if (q >= N_)
                return;
            size_t at = static_cast<size_t>(s) * 8 + lane;
            int k = reversed ? N_ - 1 - q : q + 1;
            h[k] = H_[at];
            e[k] = E_[at];
        }
}

PairScoring setUpPairScoring(Engine &engine) {
    PairScoring s;
    const AlignParameters &p = engine.params;
    if (!engine.sequences.isDna) {
        const char *name = "blosum30";
        if (p.pwMatrix == "pam")
            name = "pam350";
        else if (p.pwMatrix == "gonnet") {
            name = "gonnet5";
            s.pwScale = 10; // the Gonnet tables already hold ten times the published scores
        } else if (p.pwMatrix == "id")
            name = "identity";
        expandMatrix(builtinMatrix(name).values, engine.tables.protMatrixIndex, s.pairTable, true, s.pwScale,
                     engine.penalties.matAverage);
    } else {
        const char *name = "iub";
        if (p.pwDnaMatrix == "plain") {
            name = "plain";
            s.pwGapOpenScale = 0.6667f;
            s.pwGapExtScale = 0.751f;
        }
        expandMatrix(builtinMatrix(name).values, engine.tables.dnaMatrixIndex, s.pairTable, true, s.pwScale,
                     engine.penalties.matAverage);
        // Six fixed cells, by residue code (A/E, C/M, C/N), score a fraction of a match.
        int transition = static_cast<int>(s.pairTable[0][0] * static_cast<double>(p.transitionWeight));
        for (auto [x, y] : {std::pair{0, 4}, {2, 11}, {2, 12}}) {
            s.pairTable[x][y] = transition;
            s.pairTable[y][x] = transition;
        }
    }
    return s;
}

PairGapPenalties pairGapPenalties(const Engine &engine, const PairScoring &s, int len1, int len2) {
    PairGapPenalties g;
    if (engine.sequences.isDna) {
        g.gOpen = static_cast<int>(2.0L * engine.penalties.pwGapOpen * s.pwScale * s.pwGapOpenScale);
        g.gExt = static_cast<int>(static_cast<long double>(s.pwScale) * engine.penalties.pwGapExt * s.pwGapExtScale);
    } else {
        // An empty sequence has no logarithm; its pair aligns nothing, so any finite opening does.
        int shorter = std::min(len1, len2);
        long double L = shorter > 0 ? std::log(static_cast<long double>(shorter)) : 0.0L;
        if (engine.penalties.matAverage > 0)
            g.gOpen = static_cast<int>((L + engine.penalties.pwGapOpen) * (2.0L * engine.penalties.matAverage));
        else
            g.gOpen = static_cast<int>((L + engine.penalties.pwGapOpen) * 2 * s.pwScale);
        g.gExt = static_cast<int>(static_cast<long double>(s.pwScale) * engine.penalties.pwGapExt);
    }
    return g;
}

PairAligner::PairAligner(const ScoreTable &table, int maxAlnLength)
    : table_(table), fwdScore_(static_cast<size_t>(maxAlnLength) + 2), fwdGap_(fwdScore_.size()),
      revScore_(fwdScore_.size()), revGap_(fwdScore_.size()), alnPath_(2 * static_cast<size_t>(maxAlnLength) + 2),
      striped_(std::make_unique<StripedRows>()) {}

PairAligner::~PairAligner() = default;

bool PairAligner::vectorised() const { return vectorWidthSetting.load() >= 8 && haveAvx2() && lenB_ >= 16; }

void PairAligner::forwardPassStriped(PairResult &r) {
    StripedRows &rows = *striped_;
    rows.setColumns(table_, b_, 1, 1, lenB_);
    rows.setFirstRow(0, -gOpen_);
    int best = 0;
    r.end1 = r.end2 = 0;
    for (int i = 1; i <= lenA_; ++i) {
        int rowBest = rows.row(a_[i], 0, 0, -gOpen_, gOpen_, gExt_, true);
        if (rowBest > best) {
            // The end cell is the first cell, in row order, holding the overall best score.
            if (int j = rows.firstColumnAtLeast(rowBest)) {
                best = rowBest;
                r.end1 = i;
                r.end2 = j;
            }
        }
    }
    r.best = best;
}

void PairAligner::reversePassStriped(PairResult &r) {
    // Rows and columns run backwards from the end cell: column k is b[end2 - k + 1].
    StripedRows &rows = *striped_;
    rows.setColumns(table_, b_, r.end2, -1, r.end2);
    rows.setFirstRow(-1, -1);
    int revBest = 0;
    r.start1 = r.end1 + 1;
    r.start2 = r.end2 + 1;
    for (int i = r.end1; i >= 1; --i) {
        int rowBest = rows.row(a_[i], i == r.end1 ? 0 : -1, -1, -1, gOpen_, gExt_, false);
        // Cells are met right to left: the first one reaching the forward best ends the pass.
        if (rowBest >= r.best) {
            if (int k = rows.firstColumnAtLeast(r.best)) {
                r.start1 = i;
                r.start2 = r.end2 - k + 1;
                return;
            }
        }
        if (rowBest > revBest) {
            if (int k = rows.firstColumnAtLeast(rowBest)) {
                revBest = rowBest;
                r.start1 = i;
                r.start2 = r.end2 - k + 1;
            }
        }
    }
}

void PairAligner::forwardPass(PairResult &r) {
    if (vectorised())
        return forwardPassStriped(r);
    PairRegion g;
    scalarForwardPass(table_, a_, lenA_, b_, lenB_, gOpen_, gExt_, fwdScore_.data(), fwdGap_.data(), g);
    r.best = g.best;
    r.end1 = g.end1;
    r.end2 = g.end2;
}

void PairAligner::reversePass(PairResult &r) {
    if (vectorised() && r.end2 >= 16)
        return reversePassStriped(r);
    PairRegion g;
    g.best = r.best;
    g.end1 = r.end1;
    g.end2 = r.end2;
    scalarReversePass(table_, a_, b_, gOpen_, gExt_, fwdScore_.data(), fwdGap_.data(), g);
    r.start1 = g.start1;
    r.start2 = g.start2;
}

void PairAligner::recordReplace() { alnPath_[++pathCount_] = lastEntry_ = 0; }

void PairAligner::recordInsert(int k) {
    if (lastEntry_ < 0) {
        // An insertion after a deletion goes before it, so that runs of deletions stay one entry.
        alnPath_[pathCount_] = k;
        alnPath_[++pathCount_] = lastEntry_;
    } else
        alnPath_[++pathCount_] = lastEntry_ = k;
}

void PairAligner::recordDelete(int k) {
    if (lastEntry_ < 0)
        lastEntry_ = alnPath_[pathCount_] -= k;
    else
        alnPath_[++pathCount_] = lastEntry_ = -k;
}

void PairAligner::halves(int off1, int off2, int M, int N, int midi, int startGap, int endGap) {
    const int gOpen = gOpen_, gExt = gExt_;
    int *fs = fwdScore_.data(), *fg = fwdGap_.data(), *rs = revScore_.data(), *rg = revGap_.data();
    const signed char *bb = b_ + off2;
    {
        fs[0] = 0;
        int t = -startGap;
        for (int j = 1; j <= N; ++j) {
            t -= gExt;
            fs[j] = t;
            fg[j] = t - gOpen;
        }
        t = -startGap;
        for (int i = 1; i <= midi; ++i) {
            const int *row = table_[a_[off1 + i]].data();
            int s = fs[0];
            t -= gExt;
            int h = t;
            fs[0] = t;
            int e = t - gOpen;
            for (int j = 1; j <= N; ++j) {
                e = std::max(e - gExt, h - gOpen - gExt);
                int c = std::max(fs[j] - gOpen - gExt, fg[j] - gExt);
                h = max3(s + row[bb[j]], e, c);
                s = fs[j];
                fs[j] = h;
                fg[j] = c;
            }
        }
    }
    {
        rs[N] = 0;
        int t = -endGap;
        for (int j = N - 1; j >= 0; --j) {
            t -= gExt;
            rs[j] = t;
            rg[j] = t - gOpen;
        }
        t = -endGap;
        for (int i = M - 1; i >= midi; --i) {
            const int *row = table_[a_[off1 + i + 1]].data();
            int s = rs[N];
            t -= gExt;
            int h = t;
            rs[N] = t;
            int e = t - gOpen;
            for (int j = N - 1; j >= 0; --j) {
                e = std::max(e - gExt, h - gOpen - gExt);
                int c = std::max(rs[j] - gOpen - gExt, rg[j] - gExt);
                h = max3(s + row[bb[j + 1]], e, c);
                s = rs[j];
                rs[j] = h;
                rg[j] = c;
            }
        }
    }
}

void PairAligner::halvesStriped(int off1, int off2, int M, int N, int midi, int startGap, int endGap) {
    const int gOpen = gOpen_, gExt = gExt_;
    StripedRows &rows = *striped_;
    rows.setColumns(table_, b_, off2 + 1, 1, N);
    rows.setLinearRow(startGap, gOpen, gExt);
    int left = 0, t = -startGap;
    for (int i = 1; i <= midi; ++i) {
        t -= gExt;
        rows.row(a_[off1 + i], left, t, t - gOpen, gOpen, gExt, false);
        left = t;
    }
    rows.exportRow(fwdScore_.data(), fwdGap_.data(), false);
    fwdScore_[0] = left;

    // The reverse half runs the same rows on the columns taken from the right.
    rows.setColumns(table_, b_, off2 + N, -1, N);
    rows.setLinearRow(endGap, gOpen, gExt);
    left = 0;
    t = -endGap;
    for (int i = M - 1; i >= midi; --i) {
        t -= gExt;
        rows.row(a_[off1 + i + 1], left, t, t - gOpen, gOpen, gExt, false);
        left = t;
    }
    rows.exportRow(revScore_.data(), revGap_.data(), true);
    revScore_[N] = left;
}

bool PairAligner::diffLeaf(int off1, int off2, int M, int N, int startGap, int endGap, int &result) {
    const int gExt = gExt_;
    if (N <= 0) {
        if (M > 0) {
            recordDelete(M);
            result = -(startGap + M * gExt);
            return true;
        }
        result = 0;
        return true;
    }
    if (M <= 0) {
        recordInsert(N);
        result = -(startGap + N * gExt);
        return true;
    }
    if (M == 1) {
        auto gapStart = [&](int k) { return k < 1 ? 0 : startGap + k * gExt; };
        auto gapEnd = [&](int k) { return k < 1 ? 0 : endGap + k * gExt; };
        int best = std::max(-(startGap + gExt) - (N * gExt + endGap), -(endGap + gExt) - (N * gExt + startGap));
        int bestJ = 0;
        for (int j = 1; j <= N; ++j) {
            int hh = score(off1, 1, off2, j) - gapEnd(N - j) - gapStart(j - 1);
            if (hh > best) {
                best = hh;
                bestJ = j;
            }
        }
        if (bestJ == 0) {
            recordDelete(1);
            recordInsert(N);
        } else {
            if (bestJ > 1)
                recordInsert(bestJ - 1);
            recordReplace();
            if (bestJ < N)
                recordInsert(N - bestJ);
        }
        result = best;
        return true;
    }
    return false;
}

namespace {

struct SplitChoice {
    int midh, midj, type;
};

/// Where the middle row is crossed, from the two halves' rows (fg[0] and rg[N] are set here).
SplitChoice chooseSplit(const int *fs, int *fg, const int *rs, int *rg, int N, int gOpen) {
    fg[0] = fs[0];
    rg[N] = rs[N];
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
    return {midh, midj, type};
}

} // namespace

int PairAligner::diff(int off1, int off2, int M, int N, int startGap, int endGap) {
    const int gOpen = gOpen_;
    if (int leaf = 0; diffLeaf(off1, off2, M, N, startGap, endGap, leaf))
        return leaf;

    int *fs = fwdScore_.data(), *fg = fwdGap_.data(), *rs = revScore_.data(), *rg = revGap_.data();
    const int midi = M / 2;
    if (vectorWidthSetting.load() >= 8 && haveAvx2() && N >= 32 && M >= 16)
        halvesStriped(off1, off2, M, N, midi, startGap, endGap);
    else
        halves(off1, off2, M, N, midi, startGap, endGap);
    auto [midh, midj, type] = chooseSplit(fs, fg, rs, rg, N, gOpen);

    if (type == 1) {
        diff(off1, off2, midi, midj, startGap, gOpen);
        diff(off1 + midi, off2 + midj, M - midi, N - midj, gOpen, endGap);
    } else {
        diff(off1, off2, midi - 1, midj, startGap, 0);
        recordDelete(2);
        diff(off1 + midi + 1, off2 + midj, M - midi - 1, N - midj, 0, endGap);
    }
    return midh;
}

void PairAligner::replay(int node) {
    const SplitNode &n = nodes_[static_cast<size_t>(node)];
    if (n.left < 0) {
        int unused = 0;
        diffLeaf(n.off1, n.off2, n.M, n.N, n.startGap, n.endGap, unused);
        return;
    }
    int type = n.type, right = n.right;
    replay(n.left);
    if (type == 2)
        recordDelete(2);
    replay(right);
}

void PairAligner::alignBatch(PairKernel kernel, PairKernelRows &rows, const PairJob *jobs, int count,
                             PairResult *out, std::vector<int> *paths) {
    // The splits of all pairs run level by level: every node of a level is two independent half jobs,
    // and those of similar width go through the vectors together. The choices are kept as a tree per
    // pair and the path is then read off it in the order the recursion gives.
    nodes_.clear();
    std::array<int, kMaxPairLanes> roots{};
    std::vector<int> &frontier = splitFrontier_, &next = splitNext_, &internal = splitInternal_;
    std::vector<size_t> &at = splitAt_;
    std::vector<HalfJob> &halfJobs = halfJobs_;
    frontier.clear();
    for (int p = 0; p < count; ++p) {
        const PairRegion &r = jobs[p].region;
        roots[static_cast<size_t>(p)] = static_cast<int>(nodes_.size());
        frontier.push_back(static_cast<int>(nodes_.size()));
        nodes_.push_back({p, r.start1 - 1, r.start2 - 1, r.end1 - r.start1 + 1, r.end2 - r.start2 + 1, 0, 0});
    }
    const int lanes = pairKernelLanes(kernel);
    const long kFewCells = lanes > 1 ? 256 : 0;
    while (!frontier.empty()) {
        internal.clear();
        at.clear();
        size_t total = 0;
        for (int n : frontier) {
            const SplitNode &x = nodes_[static_cast<size_t>(n)];
            if (x.N <= 0 || x.M <= 1)
                continue;
            internal.push_back(n);
            at.push_back(total);
            total += 4 * (static_cast<size_t>(x.N) + 1);
        }
        if (splitRows_.size() < total)
            splitRows_.resize(total);
        halfJobs.clear();
        for (size_t q = 0; q < internal.size(); ++q) {
            const SplitNode &x = nodes_[static_cast<size_t>(internal[q])];
            const PairJob &pj = jobs[x.pair];
            int *base = splitRows_.data() + at[q];
            const size_t w = static_cast<size_t>(x.N) + 1;
            const int midi = x.M / 2;
            HalfJob f;
            f.rowSeq = pj.a + x.off1;
            f.colSeq = pj.b + x.off2;
            f.rows = midi;
            f.cols = x.N;
            f.startGap = x.startGap;
            f.gOpen = pj.gaps.gOpen;
            f.gExt = pj.gaps.gExt;
            f.score = base;
            f.gap = base + w;
            HalfJob r = f;
            r.rowSeq = pj.a + x.off1 + x.M + 1;
            r.rowStep = -1;
            r.colSeq = pj.b + x.off2 + x.N + 1;
            r.colStep = -1;
            r.rows = x.M - midi;
            r.startGap = x.endGap;
            r.score = base + 2 * w;
            r.gap = base + 3 * w;
            r.reversed = true;
            if (static_cast<long>(x.M) * x.N < kFewCells) {
                // Small corners of the recursion are quicker one by one than sorted into lanes.
                runHalfJobs(PairKernel::scalar, table_, &f, 1, rows);
                runHalfJobs(PairKernel::scalar, table_, &r, 1, rows);
                continue;
            }
            halfJobs.push_back(f);
            halfJobs.push_back(r);
        }
        // Jobs with the same rows (one place in the recursion of several pairs) run together, their
        // scores permuted from one table row; the few left over go together with gathered scores.
        // Within either, lanes run to the widest and tallest job, so jobs of like size go together.
        auto key = [](const HalfJob &x) { return std::tuple(x.rowSeq, x.rowStep, x.cols, x.rows); };
        std::sort(halfJobs.begin(), halfJobs.end(),
                  [&](const HalfJob &x, const HalfJob &y) { return key(x) < key(y); });
        const size_t width = static_cast<size_t>(lanes), fewest = std::max<size_t>(2, width / 4);
        std::vector<HalfJob> &mixed = mixedJobs_;
        mixed.clear();
        for (size_t q = 0; q < halfJobs.size();) {
            size_t end = q;
            while (end < halfJobs.size() && halfJobs[end].rowSeq == halfJobs[q].rowSeq &&
                   halfJobs[end].rowStep == halfJobs[q].rowStep)
                ++end;
            for (size_t n = 0; q < end; q += n) {
                n = std::min(end - q, width);
                if (n < fewest)
                    mixed.insert(mixed.end(), halfJobs.begin() + static_cast<std::ptrdiff_t>(q),
                                 halfJobs.begin() + static_cast<std::ptrdiff_t>(q + n));
                else
                    runHalfJobs(kernel, table_, halfJobs.data() + q, static_cast<int>(n), rows);
            }
        }
        std::sort(mixed.begin(), mixed.end(), [](const HalfJob &x, const HalfJob &y) {
            return std::pair(x.cols, x.rows) < std::pair(y.cols, y.rows);
        });
        for (size_t q = 0; q < mixed.size(); q += width) {
            int n = static_cast<int>(std::min(mixed.size() - q, width));
            runHalfJobs(kernel, table_, mixed.data() + q, n, rows);
        }
        next.clear();
        for (size_t q = 0; q < internal.size(); ++q) {
            const int id = internal[q];
            const SplitNode x = nodes_[static_cast<size_t>(id)];
            const int gOpen = jobs[x.pair].gaps.gOpen;
            int *base = splitRows_.data() + at[q];
            const size_t w = static_cast<size_t>(x.N) + 1;
            SplitChoice c = chooseSplit(base, base + w, base + 2 * w, base + 3 * w, x.N, gOpen);
            const int midi = x.M / 2;
            SplitNode l{x.pair, x.off1, x.off2, midi, c.midj, x.startGap, gOpen};
            SplitNode r{x.pair, x.off1 + midi, x.off2 + c.midj, x.M - midi, x.N - c.midj, gOpen, x.endGap};
            if (c.type == 2) {
                l = {x.pair, x.off1, x.off2, midi - 1, c.midj, x.startGap, 0};
                r = {x.pair, x.off1 + midi + 1, x.off2 + c.midj, x.M - midi - 1, x.N - c.midj, 0, x.endGap};
            }
            const int first = static_cast<int>(nodes_.size());
            SplitNode &node = nodes_[static_cast<size_t>(id)];
            node.type = c.type;
            node.left = first;
            node.right = first + 1;
            nodes_.push_back(l);
            nodes_.push_back(r);
            next.push_back(first);
            next.push_back(first + 1);
        }
        frontier.swap(next);
    }

    for (int p = 0; p < count; ++p) {
        const PairJob &pj = jobs[p];
        a_ = pj.a;
        b_ = pj.b;
        lenA_ = pj.lenA;
        lenB_ = pj.lenB;
        gOpen_ = pj.gaps.gOpen;
        gExt_ = pj.gaps.gExt;
        pathCount_ = 0;
        lastEntry_ = 0;
        replay(roots[static_cast<size_t>(p)]);
        PairResult r;
        r.best = pj.region.best;
        r.start1 = pj.region.start1;
        r.start2 = pj.region.start2;
        r.end1 = pj.region.end1;
        r.end2 = pj.region.end2;
        out[p] = countIdentities(r, pj.resCount1, pj.resCount2);
        if (paths)
            paths[p].assign(alnPath_.begin() + 1, alnPath_.begin() + 1 + pathCount_);
    }
}

PairResult PairAligner::align(const signed char *a, int lenA, const signed char *b, int lenB, int resCount1,
                              int resCount2, PairGapPenalties gaps) {
    a_ = a;
    b_ = b;
    lenA_ = lenA;
    lenB_ = lenB;
    gOpen_ = gaps.gOpen;
    gExt_ = gaps.gExt;

    PairResult r;
    forwardPass(r);
    reversePass(r);
    return finish(r, resCount1, resCount2);
}

PairResult PairAligner::alignRegion(const signed char *a, int lenA, const signed char *b, int lenB, int resCount1,
                                    int resCount2, PairGapPenalties gaps, const PairRegion &region) {
    a_ = a;
    b_ = b;
    lenA_ = lenA;
    lenB_ = lenB;
    gOpen_ = gaps.gOpen;
    gExt_ = gaps.gExt;

    PairResult r;
    r.best = region.best;
    r.start1 = region.start1;
    r.start2 = region.start2;
    r.end1 = region.end1;
    r.end2 = region.end2;
    return finish(r, resCount1, resCount2);
}

PairResult PairAligner::finish(PairResult r, int resCount1, int resCount2) {
    pathCount_ = 0;
    lastEntry_ = 0;
    diff(r.start1 - 1, r.start2 - 1, r.end1 - r.start1 + 1, r.end2 - r.start2 + 1, 0, 0);
    return countIdentities(r, resCount1, resCount2);
}

PairResult PairAligner::countIdentities(PairResult r, int resCount1, int resCount2) const {
    const signed char *a = a_, *b = b_;

    int c = 0, x = r.start1, y = r.start2;
    for (int k = 1; k <= pathCount_; ++k) {
        int op = alnPath_[k];
        if (op == 0) {
            if (a[x] == b[y] && a[x] != kGapCode1 && a[x] != kGapCode2)
                ++c;
            ++x;
            ++y;
        } else if (op > 0) {
            y += op;
            --c;
        } else {
            x -= op;
            --c;
        }
    }
    if (c < 1)
        c = 1;
    r.identities = c;
    int score = c * 100;
    if (resCount1 > 0 && resCount2 > 0)
        r.percentIdentity = static_cast<float>(score) / static_cast<float>(std::min(resCount1, resCount2));
    r.distance = (100.0 - r.percentIdentity) * 0.01;
    return r;
}

namespace {

int residueCount(const std::vector<signed char> &s, int length) {
    int n = 0;
    for (int k = 1; k <= length; ++k)
        if (s[k] != kGapCode1 && s[k] != kGapCode2)
            ++n;
    return n;
}

} // namespace

void Engine::pairwiseDistances(int first1, int last1, int first2, int last2) {
    PairScoring scoring = setUpPairScoring(*this);

    // Codes outside the 32 x 32 table (an unknown character is held as -1) are folded into it, so a
    // stray byte can never index past the table.
    std::vector<std::vector<signed char>> seqs(static_cast<size_t>(sequences.count) + 1);
    std::vector<int> resCount(static_cast<size_t>(sequences.count) + 1);
    for (int i = 1; i <= sequences.count; ++i) {
        auto &s = seqs[i];
        s.assign(static_cast<size_t>(sequences.lengths[i]) + 2, 0);
        for (int k = 1; k <= sequences.lengths[i]; ++k)
            s[k] = static_cast<signed char>(static_cast<unsigned char>(sequences.residues[i][k]) & 31);
        resCount[i] = residueCount(sequences.residues[i], sequences.lengths[i]);
    }

    struct Pair {
        int i, j;
    };
    std::vector<Pair> pairs;
    for (int i = std::max(0, first1); i < std::min(last1, sequences.count); ++i)
        for (int j = std::max(i + 1, first2); j < std::min(last2, sequences.count); ++j)
            pairs.push_back({i + 1, j + 1});
    if (pairs.empty())
        return;

    int workLength = 0;
    for (int i = 1; i <= sequences.count; ++i)
        workLength = std::max(workLength, sequences.lengths[i]);
    workLength = std::max(workLength, sequences.maxAlnLength);

    // Batches: the pairs of one first sequence, ordered by the length of the second so that the lanes
    // of a batch end close together.
    const PairKernel kernel = widestPairKernel(vectorWidthSetting.load());
    const PairKernel smallKernel = widestPairKernel(std::min(8, pairKernelLanes(kernel)));
    const size_t lanes = static_cast<size_t>(pairKernelLanes(kernel));
    std::vector<std::vector<size_t>> batches;
    for (size_t first = 0; first < pairs.size();) {
        size_t last = first;
        while (last < pairs.size() && pairs[last].i == pairs[first].i)
            ++last;
        std::vector<size_t> order(last - first);
        for (size_t k = 0; k < order.size(); ++k)
            order[k] = first + k;
        std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return sequences.lengths[pairs[x].j] < sequences.lengths[pairs[y].j];
        });
        for (size_t k = 0; k < order.size(); k += lanes)
            batches.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(k),
                                 order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), k + lanes)));
        first = last;
    }

    std::vector<PairResult> results(pairs.size());
    std::vector<std::atomic<bool>> done(pairs.size());
    std::atomic<size_t> nextBatch{0};

    struct Worker {
        PairAligner aligner;
        PairKernelRows rows;
    };
    auto work = [&](Worker &worker) -> bool {
        size_t k = nextBatch.fetch_add(1);
        if (k >= batches.size())
            return false;
        const std::vector<size_t> &members = batches[k];
        const int i = pairs[members[0]].i;
        PairBatch batch;
        batch.a = seqs[i].data();
        batch.lenA = sequences.lengths[i];
        batch.count = static_cast<int>(members.size());
        std::array<PairGapPenalties, kMaxPairLanes> gaps;
        for (int l = 0; l < batch.count; ++l) {
            int j = pairs[members[l]].j;
            gaps[l] = pairGapPenalties(*this, scoring, sequences.lengths[i], sequences.lengths[j]);
            batch.b[l] = seqs[j].data();
            batch.lenB[l] = sequences.lengths[j];
            batch.gOpen[l] = gaps[l].gOpen;
            batch.gExt[l] = gaps[l].gExt;
        }
        // A short last batch runs on the narrower vectors where there are some.
        PairKernel use = batch.count <= 8 ? smallKernel : kernel;
        std::array<PairRegion, kMaxPairLanes> regions;
        forwardRegions(use, scoring.pairTable, batch, regions.data(), worker.rows);
        reverseRegions(use, scoring.pairTable, batch, regions.data(), worker.rows);
        std::array<PairJob, kMaxPairLanes> jobs;
        for (int l = 0; l < batch.count; ++l) {
            int j = pairs[members[l]].j;
            jobs[l] = {seqs[i].data(), seqs[j].data(), sequences.lengths[i], sequences.lengths[j],
                       resCount[i],    resCount[j],    gaps[l],            regions[l]};
        }
        std::array<PairResult, kMaxPairLanes> out;
        worker.aligner.alignBatch(use, worker.rows, jobs.data(), batch.count, out.data());
        for (int l = 0; l < batch.count; ++l) {
            results[members[l]] = out[l];
            done[members[l]].store(true, std::memory_order_release);
        }
        return true;
    };

    // Distances and status lines are handed on strictly in pair order, by this thread only.
    size_t reported = 0;
    auto report = [&] {
        while (reported < pairs.size() && done[reported].load(std::memory_order_acquire)) {
            auto [i, j] = pairs[reported];
            const PairResult &r = results[reported];
            result.distances[i][j] = r.distance;
            result.distances[j][i] = r.distance;
            showStatus("Sequences (%d:%d) Aligned. Score:  %d", i, j, static_cast<int>(r.percentIdentity));
            ++reported;
        }
    };

    int threads = pairwiseThreadSetting.load();
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), batches.size()));

    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&] {
                Worker worker{PairAligner(scoring.pairTable, workLength), {}};
                while (work(worker)) {
                }
            });
        } catch (...) {
            break; // fewer helpers only make the stage slower
        }
    }
    {
        Worker worker{PairAligner(scoring.pairTable, workLength), {}};
        while (work(worker))
            report();
    }
    for (auto &h : helpers)
        h.join();
    report();
}

} // namespace basepad::align
