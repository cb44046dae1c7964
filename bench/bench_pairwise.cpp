// The pairwise stage and the guide tree on generated related sequences.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

#include "core/align/Engine.h"
#include "core/align/PairwiseDistances.h"
#include "core/align/NeighbourJoining.h"

using namespace basepad::align;

namespace {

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
    size_t k = std::char_traits<char>::length(alphabet);
    std::string ancestor;
    for (int i = 0; i < length; ++i)
        ancestor += alphabet[rng() % k];
    std::ostringstream out;
    for (int s = 1; s <= count; ++s) {
        out << ">s" << s << "\n";
        for (char c : ancestor) {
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
    Quiet quiet;
    Engine engine{quiet};
    Loaded(int count, int length, bool dna) {
        engine.init();
        engine.loadSequences(relatedFasta(count, length, dna ? "ACGT" : "ACDEFGHIKLMNPQRSTVWY", 5), false);
        engine.penalties.pwGapOpen = engine.params.pwGapOpen.forType(engine.sequences.isDna);
        engine.penalties.pwGapExt = engine.params.pwGapExt.forType(engine.sequences.isDna);
    }
};

void BM_PairwiseProtein(benchmark::State &state) {
    Loaded l(static_cast<int>(state.range(0)), 350, false);
    setPairwiseThreads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        l.engine.pairwiseDistances(0, l.engine.sequences.count, 0, l.engine.sequences.count);
        benchmark::DoNotOptimize(l.engine.result.distances.data());
    }
    setPairwiseThreads(0);
}
BENCHMARK(BM_PairwiseProtein)->Args({100, 1})->Args({100, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PairwiseDna(benchmark::State &state) {
    Loaded l(50, 1500, true);
    for (auto _ : state) {
        l.engine.pairwiseDistances(0, l.engine.sequences.count, 0, l.engine.sequences.count);
        benchmark::DoNotOptimize(l.engine.result.distances.data());
    }
}
BENCHMARK(BM_PairwiseDna)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GuideTree(benchmark::State &state) {
    int n = static_cast<int>(state.range(0));
    Loaded l(n, 40, false);
    std::mt19937 rng(3);
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            l.engine.result.distances[i][j] = l.engine.result.distances[j][i] = 0.2 + static_cast<double>(rng() % 1000) / 2000.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(guideTreeText(l.engine, 1, n));
}
BENCHMARK(BM_GuideTree)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
