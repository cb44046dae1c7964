#include <benchmark/benchmark.h>

#include "BenchInputs.h"

#include <string>

#include "core/cloning/Assembly.h"
#include "core/cloning/Pcr.h"
#include "core/restriction/EnzymeSites.h"
#include "core/restriction/Iupac.h"

namespace {

// One primer pair on a 5 Mb template (both primers searched on both strands).
void BM_Pcr5Mb(benchmark::State &state) {
    const std::string t = randomDna(5'000'000, 11);
    const std::string forward = "GGATCC" + t.substr(2'000'000, 22);
    const std::string reverse = basepad::iupacReverseComplement(t.substr(2'003'000, 22));
    for (auto _ : state)
        benchmark::DoNotOptimize(basepad::pcrProducts(t, forward, reverse, {}).products.size());
}
BENCHMARK(BM_Pcr5Mb)->Unit(benchmark::kMillisecond);

// `sites --set commercial` on 5 Mb circular: every commercial enzyme, sites, cuts and marks.
void BM_CommercialSites5MbCircular(benchmark::State &state) {
    const std::string t = randomDna(5'000'000, 12);
    const auto set = *basepad::enzymeSet("commercial");
    for (auto _ : state)
        benchmark::DoNotOptimize(basepad::findEnzymeSites(t, true, set).size());
}
BENCHMARK(BM_CommercialSites5MbCircular)->Unit(benchmark::kMillisecond);

// Ten 10 kb fragments with 30 bp overlaps, every other one turned round, given shuffled.
void BM_OverlapAssembly10x10kb(benchmark::State &state) {
    const std::string whole = randomDna(100'000, 13);
    std::vector<basepad::CloningPart> parts;
    for (std::size_t i : {3u, 7u, 0u, 9u, 5u, 1u, 8u, 2u, 6u, 4u}) {
        basepad::CloningPart p;
        p.sequence = whole.substr(i * 10'000, 10'030 - (i == 9 ? 30 : 0));
        if (i % 2)
            p.sequence = basepad::iupacReverseComplement(p.sequence);
        parts.push_back(std::move(p));
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(basepad::overlapAssembly(parts, 20).products.size());
}
BENCHMARK(BM_OverlapAssembly10x10kb)->Unit(benchmark::kMillisecond);

} // namespace
