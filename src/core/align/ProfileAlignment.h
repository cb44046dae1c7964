#pragma once
#include <vector>

#include "core/align/GapPenalties.h"
#include "core/align/Engine.h"
#include "core/align/ScoreMatrices.h"

namespace basepad::align {

/// The built-in matrix and the float scale of a protein step, chosen by the similarity of the two
/// profiles (pcid, percent). Without branch lengths in the guide tree BLOSUM40 is used.
struct MatrixChoice {
    const char *name;
    float scale;
};
MatrixChoice proteinMatrixFor(bool treeHasDistances, double pcid);

/// Rounds the length-difference factor: a fractional part above 0.5 goes up, 0.5 and below goes down.
double roundLogdiff(double logdiff);
/// The length-difference factor of two residue extents: 1 + ln(larger / smaller), rounded; 1 when
/// either is 0.
double logdiffFor(int res1, int res2);

/// Gap opening and extension penalties of both profiles of a step.
struct StepPenalties {
    int gapOpen1 = 0, gapExt1 = 0, gapOpen2 = 0, gapExt2 = 0;
};
StepPenalties stepGapPenalties(bool isDna, float curGapOpen, float curGapExt, int matAverage, float scale, int res1,
                               int res2);

/// Edit script of a profile alignment: 0 aligns one column of each profile, +k puts k columns of the
/// second profile against gaps, -k k columns of the first. Entry 0 is never used.
struct EditScript {
    std::vector<int> ops{0};
    int lastOp = 0;

    void clear() {
        ops.assign(1, 0);
        lastOp = 0;
    }
    void editMatch();
    void editInsert(int k);
    void editDelete(int k);
};

/// Turns a script into the two column paths (2 = take the profile's next column, 1 = gap column);
/// returns the alignment length.
int scriptToPaths(const EditScript &script, std::vector<unsigned char> &path1, std::vector<unsigned char> &path2);
/// Rebuilds rows first..last-1 along path (alignment length columns; inserted gaps are gapCode1),
/// each ended by kRowEnd.
void applyPaths(StepRows &rows, int first, int last, const std::vector<unsigned char> &path, int length);

/// Linear-space alignment of two built profiles with position-dependent affine gaps and free end gaps.
class ProfileAligner {
public:
    ProfileAligner(const Profile &profile1, int len1, const Profile &profile2, int len2);
    /// Aligns the whole of both profiles; returns the best path score and leaves the edit script.
    int alignAll();
    const EditScript &script() const { return script_; }

    int columnScore(int i, int j) const;
    int alignRange(int A, int B, int M, int N, int go1, int go2);
    /// The rows the two half passes of alignRange leave in its middle (after row M / 2), side by side:
    /// forward scores and gaps, then reverse scores, gaps and openings, each over columns 0..N.
    std::vector<int> middleRows(int A, int B, int M, int N, int go1, int go2);

private:
    /// The best crossing of a path between the two halves of a range.
    struct Crossing {
        int score;
        int midj;
        bool gapCrosses; ///< a deletion gap spans the two middle rows
    };
    int alignOneColumn(int A, int B, int N, int go1, int go2);
    void forwardHalf(int A, int B, int N, int midi, int go1);
    void reverseHalf(int A, int B, int M, int N, int midi, int go2);
    Crossing bestCrossing(int N) const;

    int openPenalty1(int i, int j) const;
    int extPenalty1(int i, int j) const;
    int gapPenalty1(int i, int j, int k) const;
    int openPenalty2(int i, int j) const;
    int extPenalty2(int i, int j) const;
    int gapPenalty2(int i, int j, int k) const;

    const Profile &p1_;
    const Profile &p2_;
    int len1_, len2_;
    std::vector<int> fwdScore_, fwdGap_, revScore_, revGap_, revOpen_;
    std::vector<int> packed1_;  ///< the scored entries of each first-profile row, side by side
    std::vector<int> columns2_; ///< the second profile by entry: columns2_[k * (len2 + 2) + j]
    std::vector<int> nzStart_, nzEntry_, nzValue_; ///< non-zero entries of each second-profile column
    std::vector<int> rowScore_; ///< columnScore of one first-profile row against a range of columns
    std::vector<int> open1_, ext1_, open2_, ext2_; ///< the profiles' gap penalty entries by column
    std::vector<int> inner2_; ///< all ones where the second profile's penalties apply, else 0
    std::vector<int> best_, diag_; ///< a row's best of diagonal and vertical gap; scratch vertical gaps

    int lanes_ = 1; ///< lanes of the vector kernels in use (1: column by column)
    /// A range's extension sums for the block-wise gap chains.
    std::vector<int> chainA_, chainB_, chainC_;
    /// The non-zero entries of the second profile slot by slot (slot s of column j at s * slotStride_ + j,
    /// value 0 where a column has fewer), so that whole blocks of columns are scored at once.
    std::size_t slotStride_ = 0;
    std::vector<int> slotEntry_, slotValue_;
    /// Slots to multiply in each block of columns of the range slotsB_ + 1 .. slotsB_ + slotsN_.
    std::vector<int> blockSlots_;
    int slotsB_ = -1, slotsN_ = -1;

    /// Fills rowScore_[j] = columnScore(i, B + j) for j = 1..N.
    void scoreRow(int i, int B, int N);
    EditScript script_;
};

/// What a profile step needs beside the engine state.
struct StepContext {
    bool treeHasDistances = true;
};

/// How a profile step ended.
enum class StepStatus {
    aligned,      ///< the two profiles are aligned; score holds the best path score / 100
    emptySide,    ///< one side had no aligned sequence: nothing was done
    noScoreTable, ///< no score table could be set up: nothing was done
};
struct StepResult {
    StepStatus status = StepStatus::aligned;
    int score = 0; ///< 0 unless aligned
};

/// Aligns the sequences marked 1 in groupVector (as one profile) with those marked 2, in place in the
/// engine's rows. Sequences not yet aligned are cleared from groupVector first; the larger profile
/// becomes the first one.
StepResult alignProfiles(Engine &engine, std::vector<int> &groupVector, const std::vector<int> &aligned,
                         const StepContext &context);
/// The same, leaving the matrix average of the step's score table in matAverage instead of in the engine
/// (matAverage is left alone when the step sets up no table), so that steps on disjoint sequences can
/// run at the same time. The step reads and writes only its member rows.
StepResult alignProfileStep(Engine &engine, std::vector<int> &groupVector, const std::vector<int> &aligned,
                            const StepContext &context, int &matAverage);
/// Whether the parameters name score tables that exist; otherwise every step with two sides ends with
/// noScoreTable.
bool stepTablesExist(const Engine &engine);

} // namespace basepad::align
