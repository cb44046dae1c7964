#include <benchmark/benchmark.h>

#include "BenchInputs.h"

#include <random>
#include <string>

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

} // namespace
