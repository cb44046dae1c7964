// Full pairwise alignments: a local pass finds the best-scoring region of each pair, a linear-space
// global alignment of that region gives the path, and the identities along the path give the distance
// that the guide tree is built from.
#include "core/align/PairwiseDistances.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <tuple>

#include "core/align/Engine.h"
#include "core/align/PairKernels.h"

namespace basepad::align {

namespace {

std::atomic<int> pairwiseThreadSetting{0};
std::atomic<int> vectorWidthSetting{16};

} // namespace

void setPairwiseThreads(int threads) { pairwiseThreadSetting = std::max(0, threads); }

void setPairwiseVectorWidth(int lanes) { vectorWidthSetting = lanes; }

int pairwiseVectorWidth() { return vectorWidthSetting.load(); }

int pairwiseThreadsFor(std::size_t tasks) {
    int threads = pairwiseThreadSetting.load();
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(static_cast<std::size_t>(threads), tasks)));
}

void runOnPairwiseThreads(std::size_t tasks, const std::function<void()> &work) {
    const int threads = pairwiseThreadsFor(tasks);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break; // fewer helpers only make the work slower
        }
    }
    work();
    for (auto &h : helpers)
        h.join();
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
    : table_(table), alnPath_(2 * static_cast<size_t>(maxAlnLength) + 2) {}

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

PairAligner::SplitChoice chooseSplit(PairKernel kernel, const int *fs, int *fg, const int *rs, int *rg, int N,
                                     int gOpen) {
    const SplitPoint p = findSplit(kernel, fs, fg, rs, rg, N, gOpen);
    return {p.midh, p.midj, p.type, -1, -1};
}

} // namespace

void PairAligner::replay(int node, int off1, int off2, int M, int N, int startGap, int endGap) {
    if (node < 0)
        return splitSmall(off1, off2, M, N, startGap, endGap);
    const SplitChoice c = choices_[static_cast<size_t>(node)];
    const int midi = M / 2, gOpen = gOpen_;
    if (c.type == 1) {
        replay(c.left, off1, off2, midi, c.midj, startGap, gOpen);
        replay(c.right, off1 + midi, off2 + c.midj, M - midi, N - c.midj, gOpen, endGap);
    } else {
        replay(c.left, off1, off2, midi - 1, c.midj, startGap, 0);
        recordDelete(2);
        replay(c.right, off1 + midi + 1, off2 + c.midj, M - midi - 1, N - c.midj, 0, endGap);
    }
}

void PairAligner::splitSmall(int off1, int off2, int M, int N, int startGap, int endGap) {
    int unused = 0;
    if (diffLeaf(off1, off2, M, N, startGap, endGap, unused))
        return;
    // Small splits are many and short: their rows live on the stack, both halves computed here.
    constexpr int kStackColumns = 128;
    std::array<int, 4 * (kStackColumns + 1)> stackRows;
    const size_t w = static_cast<size_t>(N) + 1;
    int *base = stackRows.data();
    if (N > kStackColumns) {
        if (smallRows_.size() < 4 * w)
            smallRows_.resize(4 * w);
        base = smallRows_.data();
    }
    int *fs = base, *fg = base + w, *rs = base + 2 * w, *rg = base + 3 * w;
    const int midi = M / 2, gOpen = gOpen_, gExt = gExt_;
    fs[0] = 0;
    rs[N] = 0;
    {
        int tf = -startGap, tr = -endGap;
        for (int j = 1; j <= N; ++j) {
            tf -= gExt;
            fs[j] = tf;
            fg[j] = tf - gOpen;
            tr -= gExt;
            rs[N - j] = tr;
            rg[N - j] = tr - gOpen;
        }
    }
    // The two halves are independent: their rows go through one loop, two dependency chains side by
    // side, the forward half's row i with the reverse half's row i.
    const signed char *colF = b_ + off2, *colR = b_ + off2 + N + 1;
    const int rowsF = midi, rowsR = M - midi;
    int tF = -startGap, tR = -endGap;
    for (int i = 1; i <= rowsR; ++i) {
        const bool both = i <= rowsF;
        const int *rowF = table_[a_[off1 + std::min(i, rowsF)]].data();
        const int *rowR = table_[a_[off1 + M + 1 - i]].data();
        tR -= gExt;
        int sdR = rs[N], hR = tR, eR = tR - gOpen;
        rs[N] = tR;
        if (both) {
            tF -= gExt;
            int sdF = fs[0], hF = tF, eF = tF - gOpen;
            fs[0] = tF;
            for (int j = 1; j <= N; ++j) {
                eF = std::max(eF - gExt, hF - gOpen - gExt);
                const int cF = std::max(fs[j] - gOpen - gExt, fg[j] - gExt);
                hF = std::max(std::max(sdF + rowF[colF[j]], eF), cF);
                sdF = fs[j];
                fs[j] = hF;
                fg[j] = cF;
                eR = std::max(eR - gExt, hR - gOpen - gExt);
                const int cR = std::max(rs[N - j] - gOpen - gExt, rg[N - j] - gExt);
                hR = std::max(std::max(sdR + rowR[colR[-j]], eR), cR);
                sdR = rs[N - j];
                rs[N - j] = hR;
                rg[N - j] = cR;
            }
        } else {
            // The reverse half's cell once more, alone: written as one shared lambda both loops ran 8 %
            // slower (the chains' values left registers).
            for (int j = 1; j <= N; ++j) {
                eR = std::max(eR - gExt, hR - gOpen - gExt);
                const int cR = std::max(rs[N - j] - gOpen - gExt, rg[N - j] - gExt);
                hR = std::max(std::max(sdR + rowR[colR[-j]], eR), cR);
                sdR = rs[N - j];
                rs[N - j] = hR;
                rg[N - j] = cR;
            }
        }
    }
    // The rows are free again once the choice is made, so the halves below reuse them.
    const SplitChoice c = chooseSplit(kernel_, fs, fg, rs, rg, N, gOpen);
    if (c.type == 1) {
        splitSmall(off1, off2, midi, c.midj, startGap, gOpen);
        splitSmall(off1 + midi, off2 + c.midj, M - midi, N - c.midj, gOpen, endGap);
    } else {
        splitSmall(off1, off2, midi - 1, c.midj, startGap, 0);
        recordDelete(2);
        splitSmall(off1 + midi + 1, off2 + c.midj, M - midi - 1, N - c.midj, 0, endGap);
    }
}

void PairAligner::alignBatch(PairKernel kernel, PairKernelRows &rows, const PairJob *jobs, int count, PairResult *out,
                             std::vector<int> *paths) {
    kernel_ = kernel;
    // The splits of all pairs run level by level: every node of a level is two independent half jobs,
    // and those of similar width go through the vectors together. The choices are kept as a tree per
    // pair and the path is then read off it in the order the recursion gives.
    // Only split nodes are kept, as their choices; the cells of each follow from its parent's.
    choices_.clear();
    std::vector<int> &roots = splitRoots_;
    roots.assign(static_cast<size_t>(count), -1);
    std::vector<SplitNode> &frontier = splitFrontier_, &next = splitNext_;
    std::vector<size_t> &at = splitAt_;
    std::vector<HalfJob> &halfJobs = halfJobs_;
    next.clear();
    const int lanes = pairKernelLanes(kernel);
    // Small corners of the recursion are split depth first when the path is read off, one by one:
    // quicker than sorting them into lanes level by level.
    const long kFewCells = lanes > 1 ? 128 : 0;
    auto enqueue = [&](SplitNode x) {
        if (x.N <= 0 || x.M <= 1 || static_cast<long>(x.M) * x.N < kFewCells)
            return -1;
        x.id = static_cast<int>(choices_.size());
        choices_.push_back({});
        next.push_back(x);
        return x.id;
    };
    for (int p = 0; p < count; ++p) {
        const PairRegion &r = jobs[p].region;
        roots[static_cast<size_t>(p)] =
            enqueue({p, r.start1 - 1, r.start2 - 1, r.end1 - r.start1 + 1, r.end2 - r.start2 + 1, 0, 0, -1});
    }
    frontier.swap(next);
    while (!frontier.empty()) {
        at.clear();
        size_t total = 0;
        for (const SplitNode &x : frontier) {
            at.push_back(total);
            total += 4 * (static_cast<size_t>(x.N) + 1);
        }
        if (splitRows_.size() < total)
            splitRows_.resize(total);
        halfJobs.clear();
        halfSeq_.clear();
        std::vector<const signed char *> &seqRanks = seqRanks_;
        seqRanks.clear();
        for (size_t q = 0; q < frontier.size(); ++q) {
            const SplitNode &x = frontier[q];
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
            halfJobs.push_back(f);
            halfJobs.push_back(r);
            // Sequences are told apart by a small number in order of first use (most batches have one).
            int rank = 0;
            while (rank < static_cast<int>(seqRanks.size()) && seqRanks[static_cast<size_t>(rank)] != pj.a)
                ++rank;
            if (rank == static_cast<int>(seqRanks.size()))
                seqRanks.push_back(pj.a);
            halfSeq_.emplace_back(pj.a, rank);
            halfSeq_.emplace_back(pj.a, rank);
        }
        // Jobs whose rows come from one sequence in one direction sweep those rows together, each lane
        // within its own range, so jobs at nearby places (one place in the recursion of several pairs)
        // go together; the few left over go together with gathered scores. Lanes run to the widest job
        // and over the rows of them all, so a group takes jobs only while its sweep stays short.
        // Sorted by sequence, direction, place of row 1 in the sweep's direction, then width.
        std::vector<HalfOrder> &order = halfOrder_;
        order.resize(halfJobs.size());
        for (size_t q = 0; q < order.size(); ++q) {
            const HalfJob &x = halfJobs[q];
            const auto place = static_cast<std::uint64_t>((x.rowSeq + x.rowStep - halfSeq_[q].first) * x.rowStep);
            const std::uint64_t direction = x.rowStep > 0 ? 1 : 0;
            order[q] = {(static_cast<std::uint64_t>(halfSeq_[q].second) << 33) | (direction << 32) | place,
                        static_cast<std::uint32_t>(x.cols), static_cast<std::uint32_t>(q)};
        }
        std::sort(order.begin(), order.end(), [](const HalfOrder &x, const HalfOrder &y) {
            return std::pair(x.key, x.cols) < std::pair(y.key, y.cols);
        });
        // Swept groups take up to pairBatchLanes jobs; the few left over are gathered, 32-bit lanes wide.
        const size_t width = static_cast<size_t>(pairBatchLanes(kernel)), fewest = std::max<size_t>(2, lanes / 4);
        std::vector<HalfJob> &mixed = mixedJobs_, &group = groupJobs_;
        mixed.clear();
        constexpr std::uint64_t kPlace = (std::uint64_t{1} << 32) - 1;
        for (size_t q = 0; q < order.size();) {
            const HalfJob &head = halfJobs[order[q].job];
            const std::uint64_t line = order[q].key & ~kPlace;
            const long from = static_cast<long>(order[q].key & kPlace);
            long to = from + head.rows;
            int tallest = head.rows;
            size_t end = q + 1;
            for (; end < order.size() && end - q < width; ++end) {
                const HalfOrder &y = order[end];
                if ((y.key & ~kPlace) != line)
                    break;
                const int rowsY = halfJobs[y.job].rows;
                const long newTo = std::max(to, static_cast<long>(y.key & kPlace) + rowsY);
                const int newTallest = std::max(tallest, rowsY);
                if (newTo - from > newTallest + newTallest / 2 + 2)
                    break;
                to = newTo;
                tallest = newTallest;
            }
            group.clear();
            for (size_t k = q; k < end; ++k)
                group.push_back(halfJobs[order[k].job]);
            if (group.size() < fewest)
                mixed.insert(mixed.end(), group.begin(), group.end());
            else
                runSweptHalfJobs(kernel, table_, group.data(), static_cast<int>(group.size()), rows);
            q = end;
        }
        std::sort(mixed.begin(), mixed.end(), [](const HalfJob &x, const HalfJob &y) {
            return std::pair(x.cols, x.rows) < std::pair(y.cols, y.rows);
        });
        for (size_t q = 0; q < mixed.size(); q += static_cast<size_t>(lanes)) {
            int n = static_cast<int>(std::min(mixed.size() - q, static_cast<size_t>(lanes)));
            runHalfJobs(kernel, table_, mixed.data() + q, n, rows);
        }
        next.clear();
        for (size_t q = 0; q < frontier.size(); ++q) {
            const SplitNode &x = frontier[q];
            const int gOpen = jobs[x.pair].gaps.gOpen;
            int *base = splitRows_.data() + at[q];
            const size_t w = static_cast<size_t>(x.N) + 1;
            SplitChoice c = chooseSplit(kernel, base, base + w, base + 2 * w, base + 3 * w, x.N, gOpen);
            const int midi = x.M / 2;
            if (c.type == 1) {
                c.left = enqueue({x.pair, x.off1, x.off2, midi, c.midj, x.startGap, gOpen, -1});
                c.right =
                    enqueue({x.pair, x.off1 + midi, x.off2 + c.midj, x.M - midi, x.N - c.midj, gOpen, x.endGap, -1});
            } else {
                c.left = enqueue({x.pair, x.off1, x.off2, midi - 1, c.midj, x.startGap, 0, -1});
                c.right = enqueue(
                    {x.pair, x.off1 + midi + 1, x.off2 + c.midj, x.M - midi - 1, x.N - c.midj, 0, x.endGap, -1});
            }
            choices_[static_cast<size_t>(x.id)] = c;
        }
        frontier.swap(next);
    }

    for (int p = 0; p < count; ++p) {
        const PairJob &pj = jobs[p];
        a_ = pj.a;
        b_ = pj.b;
        gOpen_ = pj.gaps.gOpen;
        gExt_ = pj.gaps.gExt;
        pathCount_ = 0;
        lastEntry_ = 0;
        const PairRegion &g = pj.region;
        replay(roots[static_cast<size_t>(p)], g.start1 - 1, g.start2 - 1, g.end1 - g.start1 + 1, g.end2 - g.start2 + 1,
               0, 0);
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
    const PairKernel kernel = widestPairKernel(vectorWidthSetting.load());
    PairBatch batch;
    batch.a = a;
    batch.lenA = lenA;
    batch.count = 1;
    batch.b[0] = b;
    batch.lenB[0] = lenB;
    batch.gOpen[0] = gaps.gOpen;
    batch.gExt[0] = gaps.gExt;
    PairJob job{a, b, resCount1, resCount2, gaps, {}};
    forwardRegions(kernel, table_, batch, &job.region, rows_);
    reverseRegions(kernel, table_, batch, &job.region, rows_);
    PairResult r;
    alignBatch(kernel, rows_, &job, 1, &r);
    return r;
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

void pairwiseDistances(Engine &engine, int first1, int last1, int first2, int last2) {
    const Engine::Sequences &sequences = engine.sequences;
    Engine::RunResult &result = engine.result;
    PairScoring scoring = setUpPairScoring(engine);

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

    // Units of work: up to 128 pairs of one first sequence, ordered by the length of the second so that
    // the lanes of each batch of the passes end close together. The split levels of a whole unit run
    // together: the more pairs, the more half jobs at nearby places of the first sequence to fill the
    // lanes of a sweep.
    const PairKernel kernel = widestPairKernel(vectorWidthSetting.load());
    const size_t lanes = static_cast<size_t>(pairKernelLanes(kernel));
    const size_t batchLanes = static_cast<size_t>(pairBatchLanes(kernel));
    constexpr size_t kUnitPairs = 128;
    std::vector<std::vector<size_t>> units;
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
        for (size_t k = 0; k < order.size(); k += kUnitPairs)
            units.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(k),
                               order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), k + kUnitPairs)));
        first = last;
    }

    std::vector<PairResult> results(pairs.size());
    std::vector<std::atomic<bool>> done(pairs.size());
    std::atomic<size_t> nextUnit{0};

    struct Worker {
        PairAligner aligner;
        PairKernelRows rows;
        std::vector<PairJob> jobs;
        std::vector<PairResult> out;
        std::vector<size_t> all, wide, narrow;
    };
    auto work = [&](Worker &worker) -> bool {
        size_t k = nextUnit.fetch_add(1);
        if (k >= units.size())
            return false;
        const std::vector<size_t> &members = units[k];
        const int i = pairs[members[0]].i;
        const size_t count = members.size();
        worker.jobs.resize(count);
        worker.out.resize(count);
        for (size_t l = 0; l < count; ++l) {
            const int j = pairs[members[l]].j;
            PairJob &job = worker.jobs[l];
            job = {seqs[i].data(), seqs[j].data(), resCount[i], resCount[j], {}, {}};
            job.gaps = pairGapPenalties(engine, scoring, sequences.lengths[i], sequences.lengths[j]);
        }
        // Runs one pass over the unit's jobs listed in `which`, `width` at a time; `pass` returns the
        // lanes of its batch left for another pass.
        auto passes = [&](const std::vector<size_t> &which, size_t width, auto pass, std::vector<size_t> *left) {
            for (size_t from = 0; from < which.size(); from += width) {
                PairBatch batch;
                batch.a = seqs[i].data();
                batch.lenA = sequences.lengths[i];
                batch.count = static_cast<int>(std::min(width, which.size() - from));
                std::array<PairRegion, kMaxPairLanes> regions;
                for (int l = 0; l < batch.count; ++l) {
                    const PairJob &job = worker.jobs[which[from + static_cast<size_t>(l)]];
                    batch.b[static_cast<size_t>(l)] = job.b;
                    batch.lenB[static_cast<size_t>(l)] =
                        sequences.lengths[pairs[members[which[from + static_cast<size_t>(l)]]].j];
                    batch.gOpen[static_cast<size_t>(l)] = job.gaps.gOpen;
                    batch.gExt[static_cast<size_t>(l)] = job.gaps.gExt;
                    regions[static_cast<size_t>(l)] = job.region;
                }
                const unsigned again = pass(batch, regions.data());
                for (int l = 0; l < batch.count; ++l) {
                    const size_t member = which[from + static_cast<size_t>(l)];
                    if (again & (1u << l))
                        left->push_back(member);
                    else
                        worker.jobs[member].region = regions[static_cast<size_t>(l)];
                }
            }
        };
        // Narrow lanes first where the kernel has them; the pairs whose scores leave their range are
        // gathered and run on 32-bit lanes together, so that those batches are full too.
        const ScoreTable &table = scoring.pairTable;
        std::vector<size_t> &all = worker.all, &wide = worker.wide, &narrow = worker.narrow;
        all.resize(count);
        for (size_t l = 0; l < count; ++l)
            all[l] = l;
        wide.clear();
        passes(
            all, batchLanes,
            [&](const PairBatch &b, PairRegion *r) { return forwardRegionsNarrow(kernel, table, b, r, worker.rows); },
            &wide);
        passes(
            wide, lanes,
            [&](const PairBatch &b, PairRegion *r) {
                forwardRegions(kernel, table, b, r, worker.rows);
                return 0u;
            },
            nullptr);
        narrow.clear();
        wide.clear();
        for (size_t l = 0; l < count; ++l)
            (worker.jobs[l].region.best <= kNarrowBestLimit ? narrow : wide).push_back(l);
        for (auto [which, width] : {std::pair{&narrow, batchLanes}, std::pair{&wide, lanes}})
            passes(
                *which, width,
                [&](const PairBatch &b, PairRegion *r) {
                    reverseRegions(kernel, table, b, r, worker.rows);
                    return 0u;
                },
                nullptr);
        worker.aligner.alignBatch(kernel, worker.rows, worker.jobs.data(), static_cast<int>(count), worker.out.data());
        for (size_t l = 0; l < count; ++l) {
            results[members[l]] = worker.out[l];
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
            engine.showStatus("Sequences (%d:%d) Aligned. Score:  %d", i, j, static_cast<int>(r.percentIdentity));
            ++reported;
        }
    };

    const int threads = pairwiseThreadsFor(units.size());

    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back([&] {
                Worker worker{PairAligner(scoring.pairTable, workLength), {}, {}, {}, {}, {}, {}};
                while (work(worker)) {
                }
            });
        } catch (...) {
            break; // fewer helpers only make the stage slower
        }
    }
    {
        Worker worker{PairAligner(scoring.pairTable, workLength), {}, {}, {}, {}, {}, {}};
        while (work(worker))
            report();
    }
    for (auto &h : helpers)
        h.join();
    report();
}

} // namespace basepad::align
