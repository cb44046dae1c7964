#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/align/ScoreMatrices.h"

namespace basepad::align {

/// The local region of one pair: what the forward pass (best, end cell) and the reverse pass (start
/// cell) find.
struct PairRegion {
    int best = 0;               ///< best local score
    int start1 = 1, start2 = 1; ///< first cell of the local region
    int end1 = 0, end2 = 0;     ///< last cell of the local region
};

/// How the forward and reverse passes run: one pair at a time, or one pair per 32-bit lane of a vector
/// (8 lanes with AVX2, 16 with AVX-512). With AVX-512, batches of more than 16 go on 32 lanes of 16 bits
/// as far as their scores stay in that range, and on 32-bit lanes where they do not. Every kernel gives
/// exactly the scalar path's values.
enum class PairKernel { scalar, avx2, avx512 };

inline constexpr int kMaxPairLanes = 32;

/// Pairs processed at once on 32-bit lanes: 1, 8 or 16.
int pairKernelLanes(PairKernel kernel);

/// The most pairs (or swept split halves) one call takes: 32 with AVX-512, else pairKernelLanes.
int pairBatchLanes(PairKernel kernel);

/// The kernels this processor runs, the scalar one first.
std::vector<PairKernel> availablePairKernels();

/// The widest kernel available with at most maxLanes lanes (scalar below 8).
PairKernel widestPairKernel(int maxLanes);

/// Up to kMaxPairLanes pairs that share their first sequence. Sequences are 1-based residue codes in
/// 0..31; b[k], lenB[k], gOpen[k], gExt[k] describe pair k < count.
struct PairBatch {
    const signed char *a = nullptr;
    int lenA = 0;
    int count = 0;
    std::array<const signed char *, kMaxPairLanes> b{};
    std::array<int, kMaxPairLanes> lenB{}, gOpen{}, gExt{};
};

/// Work rows of the batched passes, reused from batch to batch (one per thread).
struct PairKernelRows {
    std::vector<int> score, gap;
    std::vector<std::int16_t> narrowScore, narrowGap;
    /// A table known to fit narrow lanes (rows serve one table at a time).
    const ScoreTable *narrowTable = nullptr;
    std::vector<unsigned char> codes;
    std::vector<int> rowIndex;
};

/// The forward pass of every pair of the batch (count at most pairBatchLanes): best, end1, end2 of
/// regions[0..count).
void forwardRegions(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                    PairKernelRows &rows);

/// The forward pass as forwardRegions, except that with narrow lanes it returns the lanes (bits) whose
/// scores left the narrow range, with their regions unset, for forwardRegions to run on 32-bit lanes.
unsigned forwardRegionsNarrow(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                              PairKernelRows &rows);

/// Pairs whose best score is at most this take narrow lanes in the reverse pass.
inline constexpr int kNarrowBestLimit = 65534;

/// The reverse pass of every pair of the batch (count at most pairBatchLanes): start1, start2 from the
/// forward pass's results.
void reverseRegions(PairKernel kernel, const ScoreTable &table, const PairBatch &batch, PairRegion *regions,
                    PairKernelRows &rows);

/// One half of a linear-space split: `rows` rows of the global recurrences below a first row of
/// H = -startGap - k * gExt, over `cols` columns. Row r (1-based) has residue rowSeq[rowStep * r] and
/// column k has colSeq[colStep * k] (step 1 or -1). Gives score[k] and gap[k] (H and the vertical gap
/// score of column k after the last row) for k = 1..cols, and score[0] the row's left border; with
/// reversed set column k goes to index cols - k and the border to index cols.
struct HalfJob {
    const signed char *rowSeq = nullptr, *colSeq = nullptr;
    int rowStep = 1, colStep = 1;
    int rows = 0, cols = 0;
    int startGap = 0, gOpen = 0, gExt = 0;
    int *score = nullptr, *gap = nullptr;
    bool reversed = false;
};

/// Runs jobs[0..count), count at most the kernel's lanes.
void runHalfJobs(PairKernel kernel, const ScoreTable &table, const HalfJob *jobs, int count, PairKernelRows &rows);

/// Runs jobs[0..count) whose rows all come from one sequence in one direction (rowSeq points into the
/// same array and rowStep is the same), each job from its own place in it; count at most
/// pairBatchLanes. The rows are swept once over all the jobs' ranges, so jobs at nearby places go well together.
void runSweptHalfJobs(PairKernel kernel, const ScoreTable &table, const HalfJob *jobs, int count,
                      PairKernelRows &rows);

/// Where a linear-space split crosses its middle row, from the rows of its two halves (fs, fg from the
/// forward half, rs, rg from the reverse half, N + 1 entries each; fg[0] and rg[N] are set here): the
/// best of H + H through a cell (type 1) or of two vertical gaps joined (type 2, preferred only when
/// strictly better). Ties go to the first best cell, or a later one that the forward half enters other
/// than by a gap and the reverse half leaves by one; the joined gaps go to the last best cell.
struct SplitPoint {
    int midh = 0, midj = 0, type = 1;
};
SplitPoint findSplit(PairKernel kernel, const int *fs, int *fg, const int *rs, int *rg, int N, int gOpen);

/// The scalar passes of one pair; fs and fg hold at least lenB + 1 entries.
void scalarForwardPass(const ScoreTable &table, const signed char *a, int lenA, const signed char *b, int lenB,
                       int gOpen, int gExt, int *fs, int *fg, PairRegion &r);
void scalarReversePass(const ScoreTable &table, const signed char *a, const signed char *b, int gOpen, int gExt,
                       int *fs, int *fg, PairRegion &r);

} // namespace basepad::align
