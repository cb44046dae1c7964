// The pairwise stage and the guide tree on generated related sequences.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

#include "core/align/Engine.h"
#include "core/align/NeighbourJoining.h"
#include "core/align/PairKernels.h"
#include "core/align/PairwiseDistances.h"

using namespace basepad::align;

namespace {

// Answers every prompt with 'y' and drops every message, so the engine never waits or prints.
struct Quiet : EngineMessages {
    char prompt(const std::string &) override { return 'y'; }
    void fatal(const std::string &) override {}
    void error(const std::string &) override {}
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

/// count sequences of about length letters: point mutations and short indels of one random ancestor.
std::string relatedFasta(int count, int length, const char *alphabet, unsigned seed) {
    std::mt19937 rng(seed);
    // k is the alphabet size: 4 for DNA, 20 for protein.
    size_t k = std::char_traits<char>::length(alphabet);
    std::string ancestor;
    for (int i = 0; i < length; ++i)
        ancestor += alphabet[rng() % k];
    std::ostringstream out;
    for (int s = 1; s <= count; ++s) {
        out << ">s" << s << "\n";
        for (char c : ancestor) {
            // One draw per ancestor letter: below 20 (20%) a random letter replaces it, 20 and 21
            // (2%) drop it, 22 and 23 (2%) keep it and insert a random letter, and the rest keep
            // it, so lengths stay near the ancestor's on average.
            auto r = rng() % 100;
            if (r < 20)
                out << alphabet[rng() % k];
            else if (r < 22)
                continue;
            else if (r < 24)
                out << c << alphabet[rng() % k];
            else
                out << c;
        }
        out << "\n";
    }
    return out.str();
}

struct Loaded {
    // quiet is declared before engine, so it is constructed first and already exists when engine
    // is given it.
    Quiet quiet;
    Engine engine{quiet};
    Loaded(int count, int length, bool dna) {
        engine.init();
        // Fixed seed 5 gives the same sequences every run; the dna flag picks the alphabet.
        engine.loadSequences(relatedFasta(count, length, dna ? "ACGT" : "ACDEFGHIKLMNPQRSTVWY", 5), false);
        // The pairwise gap penalties are taken from the parameters only after loading, since the
        // choice reads sequences.isDna.
        engine.penalties.pwGapOpen = engine.params.pwGapOpen.forType(engine.sequences.isDna);
        engine.penalties.pwGapExt = engine.params.pwGapExt.forType(engine.sequences.isDna);
    }
};

/// Cells of the forward pass over every pair: what "cells per second" counts.
double forwardCells(const Engine &e) {
    double cells = 0;
    // Sequences are numbered from 1; each unordered pair counts once as the product of its
    // lengths, e.g. lengths 10, 20 and 30 give 200 + 300 + 600 = 1,100.
    for (int i = 1; i <= e.sequences.count; ++i)
        for (int j = i + 1; j <= e.sequences.count; ++j)
            cells += static_cast<double>(e.sequences.lengths[i]) * e.sequences.lengths[j];
    return cells;
}

// The whole stage (both passes, the path of each pair and its distance); cells per CPU second.
void BM_PairwiseProtein(benchmark::State &state) {
    Loaded l(static_cast<int>(state.range(0)), 350, false);
    // The second argument sets the thread count; it is reset to 0 after timing so benchmarks run
    // later start from that setting.
    setPairwiseThreads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        pairwiseDistances(l.engine, 0, l.engine.sequences.count, 0, l.engine.sequences.count);
        benchmark::DoNotOptimize(l.engine.result.distances.data());
    }
    setPairwiseThreads(0);
    // An iteration-invariant rate multiplies the per-run count by the iterations and divides by
    // the time, giving cells per second.
    state.counters["cells"] = benchmark::Counter(forwardCells(l.engine), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PairwiseProtein)->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond);

// The forward pass alone, on one thread, for every kernel the processor has (argument: its lanes).
void BM_ForwardPass(benchmark::State &state) {
    PairKernel kernel = PairKernel::scalar;
    // The kernel whose lane count matches the argument is taken; if none matches, scalar stays and
    // the check below skips the run.
    for (PairKernel k : availablePairKernels())
        if (pairKernelLanes(k) == state.range(0))
            kernel = k;
    if (pairKernelLanes(kernel) != state.range(0)) {
        state.SkipWithError("this processor lacks the kernel");
        return;
    }
    Loaded l(100, 350, false);
    Engine &e = l.engine;
    PairScoring scoring = setUpPairScoring(e);
    std::vector<std::vector<signed char>> seqs(static_cast<size_t>(e.sequences.count) + 1);
    // Each row holds positions 0 to length, one more entry than the length, each masked to its low
    // five bits.
    for (int i = 1; i <= e.sequences.count; ++i)
        for (int k = 0; k <= e.sequences.lengths[i]; ++k)
            seqs[i].push_back(static_cast<signed char>(e.sequences.residues[i][k] & 31));
    PairKernelRows rows;
    std::array<PairRegion, kMaxPairLanes> regions;
    int lanes = pairKernelLanes(kernel);
    for (auto _ : state) {
        for (int i = 1; i <= e.sequences.count; ++i)
            for (int j = i + 1; j <= e.sequences.count; j += lanes) {
                PairBatch batch;
                batch.a = seqs[i].data();
                batch.lenA = e.sequences.lengths[i];
                batch.count = std::min(lanes, e.sequences.count - j + 1);
                for (int q = 0; q < batch.count; ++q) {
                    batch.b[q] = seqs[j + q].data();
                    batch.lenB[q] = e.sequences.lengths[j + q];
                    // Gap penalties are worked out for each pair from both lengths.
                    PairGapPenalties g = pairGapPenalties(e, scoring, batch.lenA, batch.lenB[q]);
                    batch.gOpen[q] = g.gOpen;
                    batch.gExt[q] = g.gExt;
                }
                forwardRegions(kernel, scoring.pairTable, batch, regions.data(), rows);
                benchmark::DoNotOptimize(regions.data());
            }
    }
    state.counters["cells"] = benchmark::Counter(forwardCells(e), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ForwardPass)->Arg(1)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_PairwiseDna(benchmark::State &state) {
    Loaded l(50, 1500, true);
    for (auto _ : state) {
        pairwiseDistances(l.engine, 0, l.engine.sequences.count, 0, l.engine.sequences.count);
        benchmark::DoNotOptimize(l.engine.result.distances.data());
    }
}
BENCHMARK(BM_PairwiseDna)->Unit(benchmark::kMillisecond);

void BM_GuideTree(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    Loaded l(n, 40, false);
    std::mt19937 rng(3);
    // Symmetric random distances from 0.2 up to 0.6995 are written directly, so no pairwise stage
    // runs and only guideTreeText is timed.
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            l.engine.result.distances[i][j] = l.engine.result.distances[j][i] =
                0.2 + static_cast<double>(rng() % 1000) / 2000.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(guideTreeText(l.engine, 1, n));
}
BENCHMARK(BM_GuideTree)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
