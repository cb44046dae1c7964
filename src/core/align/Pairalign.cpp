// Full pairwise alignments: a local pass finds the best-scoring region of each pair, a linear-space
// global alignment of that region gives the path, and the identities along the path give the distance
// that the guide tree is built from.
#include "align/Pairalign.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "align/Interface.h"

namespace basepad::align {

namespace {

// Read once per call of pairwiseDistances; zero asks for one thread per hardware thread, as
// counted by std::thread::hardware_concurrency, with at least one.
std::atomic<int> pairwiseThreadSetting{0};

int max3(int a, int b, int c) { return std::max(std::max(a, b), c); }

} // namespace

// A negative count is clamped to 0, which selects the automatic count.
void setPairwiseThreads(int threads) { pairwiseThreadSetting = std::max(0, threads); }

// Protein runs default to blosum30 and DNA runs to iub, and the parameters pick another table.
// Choosing the plain DNA table also shrinks the gap penalties that pairGapPenalties derives.
PairScoring setUpPairScoring(Engine &engine) {
    PairScoring s;
    const AlignParameters &p = engine.params;
    if (!engine.isDna) {
        const char *name = "blosum30";
        if (p.pwmatrix == "pam")
            name = "pam350";
        else if (p.pwmatrix == "gonnet") {
            name = "gonnet5";
            s.pwScale = 10; // the Gonnet tables already hold ten times the published scores
        } else if (p.pwmatrix == "id")
            name = "identity";
        expandMatrix(builtinMatrix(name).values, engine.protMatrixIndex, s.pairTable, true, s.pwScale,
                     engine.matAverage);
    } else {
        const char *name = "iub";
        if (p.pwdnamatrix == "plain") {
            name = "plain";
            s.pwGapOpenScale = 0.6667f;
            s.pwGapExtScale = 0.751f;
        }
        expandMatrix(builtinMatrix(name).values, engine.dnaMatrixIndex, s.pairTable, true, s.pwScale,
                     engine.matAverage);
        // Transitions (A/G and C/T, and their ambiguity neighbours) score a fraction of a match.
        int transition = static_cast<int>(s.pairTable[0][0] * static_cast<double>(p.transweight));
        for (auto [x, y] : {std::pair{0, 4}, {2, 11}, {2, 12}}) {
            s.pairTable[x][y] = transition;
            s.pairTable[y][x] = transition;
        }
    }
    return s;
}

// Protein openings grow with the log of the shorter length. Shorter 100, opening 10, matAverage 5:
// (4.605 + 10) * 10 = 146.05, truncated to 146. Extensions are pwScale times the extension,
// truncated.
PairGapPenalties pairGapPenalties(const Engine &engine, const PairScoring &s, int len1, int len2) {
    PairGapPenalties g;
    if (engine.isDna) {
        g.gOpen = static_cast<int>(2.0L * engine.curPwGapOpen * s.pwScale * s.pwGapOpenScale);
        g.gExt = static_cast<int>(static_cast<long double>(s.pwScale) * engine.curPwGapExt * s.pwGapExtScale);
    } else {
        // An empty sequence has no logarithm; its pair aligns nothing, so any finite opening does.
        int shorter = std::min(len1, len2);
        long double L = shorter > 0 ? std::log(static_cast<long double>(shorter)) : 0.0L;
        if (engine.matAverage > 0)
            g.gOpen = static_cast<int>((L + engine.curPwGapOpen) * (2.0L * engine.matAverage));
        else
            g.gOpen = static_cast<int>((L + engine.curPwGapOpen) * 2 * s.pwScale);
        g.gExt = static_cast<int>(static_cast<long double>(s.pwScale) * engine.curPwGapExt);
    }
    return g;
}

// Every row holds indices 0..maxAlnLength+1, so no sequence may be longer than maxAlnLength. The
// path buffer has room for two entries per residue.
PairAligner::PairAligner(const ScoreTable &table, int maxAlnLength)
    : table_(table), fwdScore_(static_cast<size_t>(maxAlnLength) + 2), fwdGap_(fwdScore_.size()),
      revScore_(fwdScore_.size()), revGap_(fwdScore_.size()), alnPath_(2 * static_cast<size_t>(maxAlnLength) + 2) {}

// A local alignment with affine gaps in linear space. fs holds the previous row's H and fg its
// vertical-gap scores, overwritten column by column. Cells are floored at 0.
void PairAligner::forwardPass(PairResult &r) {
    int *fs = fwdScore_.data(), *fg = fwdGap_.data();
    const int gOpen = gOpen_, gExt = gExt_, N = lenB_;
    const signed char *b = b_;
    for (int j = 0; j <= N; ++j) {
        fs[j] = 0;
        fg[j] = -gOpen;
    }
    int best = 0, end1 = 0, end2 = 0;
    for (int i = 1; i <= lenA_; ++i) {
        const int *row = table_[a_[i]].data();
        // The left border is 0, and p carries the diagonal, which is H of row i-1 at column j-1.
        int h = 0, f = -gOpen, p = 0, rowBest = 0;
        for (int j = 1; j <= N; ++j) {
            // A horizontal gap either extends f or opens from the left cell, paying gOpen + gExt
            // for its first residue.
            f = std::max(f - gExt, h - gOpen - gExt);
            int g = std::max(fg[j] - gExt, fs[j] - gOpen - gExt);
            fg[j] = g;
            h = std::max(std::max(p + row[b[j]], f), std::max(g, 0));
            // The old fs[j] is kept in p before being overwritten, because it is the diagonal of
            // column j+1.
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

// Runs back from the end cell to find where the region starts. Only cell (end1, end2) gets a 0
// diagonal, and every other border is -1, without a floor at 0. The scores therefore follow paths
// that finish at the end cell.
void PairAligner::reversePass(PairResult &r) {
    int *fs = fwdScore_.data(), *fg = fwdGap_.data();
    const int gOpen = gOpen_, gExt = gExt_;
    for (int j = 1; j <= r.end2; ++j)
        fs[j] = fg[j] = -1;
    int revBest = 0;
    // When no cell scored above 0, end1 and end2 are 0 and nothing below runs. Start then becomes
    // 1 and the region length end - start + 1 is 0.
    r.start1 = r.end1 + 1;
    r.start2 = r.end2 + 1;
    bool reached = false;
    for (int i = r.end1; i >= 1 && !reached; --i) {
        const int *row = table_[a_[i]].data();
        int p = i == r.end1 ? 0 : -1, h = -1, f = -1;
        for (int j = r.end2; j >= 1; --j) {
            f = std::max(f - gExt, h - gOpen - gExt);
            fg[j] = std::max(fg[j] - gExt, fs[j] - gOpen - gExt);
            h = max3(p + row[b_[j]], f, fg[j]);
            p = fs[j];
            fs[j] = h;
            // Scanning stops at the first cell, in this backward order, whose score reaches the
            // forward best.
            if (h > revBest) {
                revBest = h;
                r.start1 = i;
                r.start2 = j;
                if (revBest >= r.best) {
                    reached = true;
                    break;
                }
            }
        }
    }
}

// Path entries: 0 is a residue pair, a positive k is k residues of b against gaps, and a negative
// -k is k residues of a against gaps.
void PairAligner::recordReplace() { alnPath_[++pathCount_] = lastEntry_ = 0; }

// With path [.., -3], inserting 2 gives [.., 2, -3]. lastEntry_ stays -3, so a following deletion
// still merges into it.
void PairAligner::recordInsert(int k) {
    if (lastEntry_ < 0) {
        // An insertion after a deletion goes before it, so that runs of deletions stay one entry.
        alnPath_[pathCount_] = k;
        alnPath_[++pathCount_] = lastEntry_;
    } else
        alnPath_[++pathCount_] = lastEntry_ = k;
}

// Consecutive deletions merge into one entry: -3 followed by a deletion of 2 becomes -5.
void PairAligner::recordDelete(int k) {
    if (lastEntry_ < 0)
        lastEntry_ = alnPath_[pathCount_] -= k;
    else
        alnPath_[++pathCount_] = lastEntry_ = -k;
}

// Globally aligns residues off1+1..off1+M of a with off2+1..off2+N of b. The path is recorded in
// order and the score is returned. startGap and endGap are the opening charge for a vertical gap
// touching the top or bottom edge: gOpen charges a fresh opening, and 0 continues a gap the caller
// already opened.
int PairAligner::diff(int off1, int off2, int M, int N, int startGap, int endGap) {
    const int gOpen = gOpen_, gExt = gExt_;
    // With no columns, the only path deletes all M residues, costing startGap + M * gExt.
    if (N <= 0) {
        if (M > 0) {
            recordDelete(M);
            return -(startGap + M * gExt);
        }
        return 0;
    }
    if (M <= 0) {
        recordInsert(N);
        return -(startGap + N * gExt);
    }
    // With a single row, its residue either pairs with some b[j], with insertions on either side,
    // or is deleted next to N insertions.
    if (M == 1) {
        auto gapStart = [&](int k) { return k < 1 ? 0 : startGap + k * gExt; };
        auto gapEnd = [&](int k) { return k < 1 ? 0 : endGap + k * gExt; };
        // These are the two orders of that deletion and insertion, differing in which edge charge
        // each gap pays. With startGap 10, endGap 0, gExt 1 and N 3, both give -14.
        int best = std::max(-(startGap + gExt) - (N * gExt + endGap), -(endGap + gExt) - (N * gExt + startGap));
        int bestJ = 0;
        for (int j = 1; j <= N; ++j) {
            int hh = score(off1, 1, off2, j) - gapEnd(N - j) - gapStart(j - 1);
            // The comparison is strict, so the lowest j wins ties, and the deletion path wins over
            // any pairing that only equals it.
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
        return best;
    }

    int *fs = fwdScore_.data(), *fg = fwdGap_.data(), *rs = revScore_.data(), *rg = revGap_.data();
    // Rows 1..midi run forward from the top, and rows midi+1..M run backward from the bottom. The
    // two meet between rows midi and midi+1.
    const int midi = M / 2;
    const signed char *bb = b_ + off2;
    {
        // The forward top row is -(startGap + j * gExt) at column j.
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
        // The reverse half mirrors the forward one from the bottom-right corner, with endGap as
        // its opening charge.
        rs[N] = 0;
        int t = -endGap;
        for (int j = N - 1; j >= 0; --j) {
            t -= gExt;
            rs[j] = t;
            rg[j] = t - gOpen;
        }
        t = -endGap;
        for (int i = M - 1; i >= midi; --i) {
            // Reverse row i reads residue off1+i+1, because rs describes the rows below row i.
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
    // The border columns' gap scores take the border H, so that gaps running along an edge can be
    // joined at columns 0 and N.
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
    // The two halves each charged an opening for their vertical gap, so one gOpen is given back
    // when the gaps are joined. Scanning down from N with a strict comparison keeps the largest j.
    for (int j = N; j >= 0; --j) {
        int hh = fg[j] + rg[j] + gOpen;
        if (hh > midh) {
            midh = hh;
            midj = j;
            type = 2;
        }
    }

    // For type 2, rows midi and midi+1 are deleted as one run. The halves on either side then get
    // a 0 charge at that edge, since the gap is already open.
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

// The pair is stored in members, because forwardPass, reversePass, diff and the path recorders all
// read it from there.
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

    pathCount_ = 0;
    lastEntry_ = 0;
    // Offsets are one below the region's first cell. Both outer edges get a 0 opening charge.
    diff(r.start1 - 1, r.start2 - 1, r.end1 - r.start1 + 1, r.end2 - r.start2 + 1, 0, 0);

    // Each pair of equal codes that are not gaps adds 1, and each gap entry subtracts 1 whatever
    // its length.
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
    // The count is held at 1 or more. For example, 30 identities and 2 gap runs against a shorter
    // sequence of 50 residues give 28, then 56 % and a distance of 0.44.
    if (c < 1)
        c = 1;
    r.identities = c;
    int score = c * 100;
    // When either sequence has no residues, percentIdentity keeps PairResult's default.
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

int Engine::pairwiseDistances(int first1, int last1, int first2, int last2) {
    PairScoring scoring = setUpPairScoring(*this);

    // Codes outside the 32 x 32 table (an unknown character is held as -1) are folded into it, so a
    // stray byte can never index past the table.
    std::vector<std::vector<signed char>> seqs(static_cast<size_t>(seqCount) + 1);
    std::vector<int> resCount(static_cast<size_t>(seqCount) + 1);
    for (int i = 1; i <= seqCount; ++i) {
        auto &s = seqs[i];
        // Positions 0 and length+1 stay 0, around the 1-based residues.
        s.assign(static_cast<size_t>(seqLengths[i]) + 2, 0);
        for (int k = 1; k <= seqLengths[i]; ++k)
            s[k] = static_cast<signed char>(static_cast<unsigned char>(seqResidues[i][k]) & 31);
        resCount[i] = residueCount(seqResidues[i], seqLengths[i]);
    }

    struct Pair {
        int i, j;
    };
    std::vector<Pair> pairs;
    // The index ranges are 0-based and half-open, and j > i, so each unordered pair appears once.
    // first1 = first2 = 0 and last1 = last2 = 3 give (1,2), (1,3), (2,3).
    for (int i = std::max(0, first1); i < std::min(last1, seqCount); ++i)
        for (int j = std::max(i + 1, first2); j < std::min(last2, seqCount); ++j)
            pairs.push_back({i + 1, j + 1});
    if (pairs.empty())
        return 1;

    int workLength = 0;
    for (int i = 1; i <= seqCount; ++i)
        workLength = std::max(workLength, seqLengths[i]);
    // workLength covers the longest sequence, so every aligner's rows fit every pair.
    workLength = std::max(workLength, maxAlnLength);

    std::vector<PairResult> results(pairs.size());
    // Each flag's release store, paired with the acquire load in report, makes results[k] visible
    // to the reporting thread without a lock.
    std::vector<std::atomic<bool>> done(pairs.size());
    // Pairs are handed out one at a time from this shared counter, so fast threads take more of
    // them.
    std::atomic<size_t> nextPair{0};

    auto work = [&](PairAligner &aligner) -> bool {
        size_t k = nextPair.fetch_add(1);
        if (k >= pairs.size())
            return false;
        auto [i, j] = pairs[k];
        PairGapPenalties gaps = pairGapPenalties(*this, scoring, seqLengths[i], seqLengths[j]);
        results[k] = aligner.align(seqs[i].data(), seqLengths[i], seqs[j].data(), seqLengths[j], resCount[i],
                                   resCount[j], gaps);
        done[k].store(true, std::memory_order_release);
        return true;
    };

    // Distances and status lines are handed on strictly in pair order, by this thread only.
    size_t reported = 0;
    // Reporting only advances through the unbroken prefix of finished pairs, and a later pair
    // waits for every earlier one.
    auto report = [&] {
        while (reported < pairs.size() && done[reported].load(std::memory_order_acquire)) {
            auto [i, j] = pairs[reported];
            const PairResult &r = results[reported];
            distMatrix[i][j] = r.distance;
            distMatrix[j][i] = r.distance;
            showStatus("Sequences (%d:%d) Aligned. Score:  %d", i, j, static_cast<int>(r.percentIdentity));
            ++reported;
        }
    };

    int threads = pairwiseThreadSetting.load();
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // No more threads are started than there are pairs.
    threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), pairs.size()));

    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&] {
                // Each helper owns its own aligner, because the rows and path of a PairAligner
                // change with every pair.
                PairAligner aligner(scoring.pairTable, workLength);
                while (work(aligner)) {
                }
            });
        } catch (...) {
            break; // fewer helpers only make the stage slower
        }
    }
    {
        // The calling thread is a worker too, and it reports between its own pairs.
        PairAligner aligner(scoring.pairTable, workLength);
        while (work(aligner))
            report();
    }
    for (auto &h : helpers)
        h.join();
    // After the join every pair is done, so this drains whatever is still unreported.
    report();
    return 1;
}

} // namespace basepad::align
