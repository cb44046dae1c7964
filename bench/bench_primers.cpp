#include <benchmark/benchmark.h>

#include "BenchInputs.h"

#include <random>
#include <string>
#include <vector>

#include "core/primers/BindingSites.h"
#include "core/primers/PenaltyDesign.h"
#include "core/primers/PrimerSearch.h"

namespace {

// The candidate search over a 100 kb region with the default parameters.
void BM_PrimerSearch100kb(benchmark::State &state) {
    const std::string text = randomDna(100000);
    const basepad::primers::PrimerParameters params;
    for (auto _ : state) {
        basepad::primers::PrimerSearchState searchState;
        auto result = basepad::primers::runPrimerSearch(text, {}, params, searchState, nullptr);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_PrimerSearch100kb)->Unit(benchmark::kMillisecond);

// The penalty-ranked design mode with its default settings on a 10 kb template (binding sites checked).
void BM_PenaltyDesign10kb(benchmark::State &state) {
    const std::string text = randomDna(10000);
    const basepad::primers::DesignSettings settings;
    for (auto _ : state) {
        auto result = basepad::primers::designPrimerPairs(text, 0, 10000, settings);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_PenaltyDesign10kb)->Unit(benchmark::kMillisecond);

// Binding sites of 1,000 candidate primers on a 5 Mb template, counting its words included.
void BM_Mispriming1000On5Mb(benchmark::State &state) {
    const std::string text = randomDna(5000000);
    const std::string source = randomDna(20000, 7);
    std::vector<std::string> candidates;
    for (std::size_t i = 0; i < 1000; ++i)
        candidates.push_back(source.substr(i * 20, 20));
    for (auto _ : state) {
        basepad::primers::WordCounts sites;
        sites.add(text);
        long long total = 0;
        for (const std::string &c : candidates)
            total += sites.count(c);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_Mispriming1000On5Mb)->Unit(benchmark::kMillisecond);

} // namespace
