#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/align/PairKernels.h"
#include "core/align/ScoreMatrices.h"

namespace basepad::align {

class Engine;

/// The pairwise stage's score table with its scale factors.
struct PairScoring {
    ScoreTable pairTable{};
    int pwScale = 100;
    float pwGapOpenScale = 1.0f;
    float pwGapExtScale = 1.0f;
};

/// Distances of the pairs (i, j), first1 < i <= last1, first2 < j <= last2, i < j, into
/// engine.result.distances, with a status line per pair in pair order; the guide tree and the
/// progressive stage read them there.
/// Errors: none. Complexity: O(L^2) time per pair.
/// Threads: the pairs are shared among the pairwise threads (setPairwiseThreads); distances and
/// status lines are handed on by the calling thread only.
void pairwiseDistances(Engine &engine, int first1, int last1, int first2, int last2);

/// Chooses and expands the pairwise matrix for the engine's sequence type (sets engine.penalties.matAverage).
PairScoring setUpPairScoring(Engine &engine);

struct PairGapPenalties {
    int gOpen = 0;
    int gExt = 0;
};

/// Gap penalties of one pair whose stored lengths are len1 and len2.
PairGapPenalties pairGapPenalties(const Engine &engine, const PairScoring &scoring, int len1, int len2);

/// What the full alignment of one pair gives.
struct PairResult {
    int best = 0;               ///< best local score
    int start1 = 1, start2 = 1; ///< first cell of the local region
    int end1 = 0, end2 = 0;     ///< last cell of the local region
    int identities = 0;         ///< c after the floor at 1
    float percentIdentity = 0;
    double distance = 0;
};

/// One pair whose local region is known, for PairAligner::alignBatch.
struct PairJob {
    const signed char *a = nullptr, *b = nullptr;
    int resCount1 = 0, resCount2 = 0;
    PairGapPenalties gaps;
    PairRegion region;
};

/// Aligns pairs of sequences with one set of work rows (one aligner per thread). Sequences are
/// 1-based code arrays as the engine holds them.
class PairAligner {
public:
    PairAligner(const ScoreTable &table, int maxAlnLength);

    /// One pair on the widest kernel allowed (setPairwiseVectorWidth).
    PairResult align(const signed char *a, int lenA, const signed char *b, int lenB, int resCount1, int resCount2,
                     PairGapPenalties gaps);

    /// The paths and distances of pairs whose regions are known; the levels of their linear-space
    /// splits run together on `kernel`. The same results as align, pair by pair; paths, when
    /// given, receive each pair's path entries.
    void alignBatch(PairKernel kernel, PairKernelRows &rows, const PairJob *jobs, int count, PairResult *out,
                    std::vector<int> *paths = nullptr);

    /// The path of the last global alignment: entries 1..pathCount (0 aligned pair, k > 0 residues of
    /// the second sequence against gaps, -k residues of the first).
    const std::vector<int> &path() const { return alnPath_; }
    int pathCount() const { return pathCount_; }

private:
    PairResult countIdentities(PairResult r, int resCount1, int resCount2) const;
    bool diffLeaf(int off1, int off2, int M, int N, int startGap, int endGap, int &result);
    void replay(int node, int off1, int off2, int M, int N, int startGap, int endGap);
    /// A sub-alignment too small for the vectors, split depth first one half at a time.
    void splitSmall(int off1, int off2, int M, int N, int startGap, int endGap);
    void recordReplace();
    void recordInsert(int k);
    void recordDelete(int k);
    int score(int off1, int i, int off2, int j) const { return table_[a_[off1 + i]][b_[off2 + j]]; }

    const ScoreTable &table_;
    std::vector<int> alnPath_;
    int pathCount_ = 0, lastEntry_ = 0;
    const signed char *a_ = nullptr, *b_ = nullptr;
    int gOpen_ = 0, gExt_ = 0;
    PairKernel kernel_ = PairKernel::scalar;
    PairKernelRows rows_;

public:
    /// Where a split crosses its middle row, and its split children (negative where a child is a leaf
    /// or small enough to be split depth first).
    struct SplitChoice {
        int midh, midj, type, left, right;
    };

private:
    /// One sub-alignment of a level of a batched split: its pair, cell range and end gaps.
    struct SplitNode {
        int pair, off1, off2, M, N, startGap, endGap, id;
    };
    std::vector<SplitChoice> choices_;
    std::vector<SplitNode> splitFrontier_, splitNext_;
    std::vector<int> splitRows_, splitRoots_;
    std::vector<size_t> splitAt_;
    std::vector<HalfJob> halfJobs_, mixedJobs_, groupJobs_;
    /// The sequence each half job's rows come from, and its number among the batch's sequences.
    std::vector<std::pair<const signed char *, int>> halfSeq_;
    std::vector<const signed char *> seqRanks_;
    struct HalfOrder {
        std::uint64_t key; ///< sequence number, direction and place of row 1
        std::uint32_t cols, job;
    };
    std::vector<HalfOrder> halfOrder_;
    std::vector<int> smallRows_; ///< the four rows of a small split
};

/// The widest vectors the pairwise stage may use, in 32-bit lanes: 16 (the default: AVX-512 where the
/// processor has it, else AVX2), 8 (AVX2 at most) or 0 for none; the profile aligner follows the same
/// setting. The results are the same either way.
void setPairwiseVectorWidth(int lanes);
int pairwiseVectorWidth();

/// Number of threads the pairwise stage uses (the hardware's, at least 1); 0 restores that default.
void setPairwiseThreads(int threads);
/// Threads for `tasks` independent pieces of work under that setting: at most one per task, at least 1.
int pairwiseThreadsFor(std::size_t tasks);
/// Runs work on that many threads, this one included, and returns when all have returned. work shares
/// the tasks out itself; a thread that cannot be started leaves its share to the others.
void runOnPairwiseThreads(std::size_t tasks, const std::function<void()> &work);

} // namespace basepad::align
