#include <benchmark/benchmark.h>

#include "BenchInputs.h"

#include <random>
#include <string>

#include "core/restriction/CutSites.h"
#include "core/restriction/EnzymeTable.h"
#include "core/restriction/RestrictionMap.h"
#include "core/restriction/SiteSearch.h"

namespace {

// All 59 sites over 5 Mb, as the map window's search runs them.
void BM_SiteSearch5Mb(benchmark::State &state) {
    const std::string s = randomDna(5'000'000, 1);
    std::vector<std::string_view> sites;
    for (const auto &e : basepad::enzymeTable())
        sites.push_back(e.site);
    for (auto _ : state)
        benchmark::DoNotOptimize(basepad::findAllSites(s, sites));
}
BENCHMARK(BM_SiteSearch5Mb)->Unit(benchmark::kMillisecond);

// The whole site search of the window: upper-casing, search and the bare map.
void BM_SiteSearchWithBareMap5Mb(benchmark::State &state) {
    const std::string s = randomDna(5'000'000, 2);
    for (auto _ : state) {
        basepad::RestrictionMap map;
        map.siteSearch(s);
        benchmark::DoNotOptimize(map.lines().data());
    }
}
BENCHMARK(BM_SiteSearchWithBareMap5Mb)->Unit(benchmark::kMillisecond);

// "Map all sites" on 1 Mb (10,000 blocks).
void BM_MapAllSites1Mb(benchmark::State &state) {
    basepad::RestrictionMap map;
    map.siteSearch(randomDna(1'000'000, 3));
    for (auto _ : state) {
        map.mapAllSites();
        benchmark::DoNotOptimize(map.lines().data());
    }
}
BENCHMARK(BM_MapAllSites1Mb)->Unit(benchmark::kMillisecond);

// All 59 enzymes on both strands of a circular 5 Mb sequence, with cuts and fragments.
void BM_CutSitesBothStrands5Mb(benchmark::State &state) {
    const std::string s = randomDna(5'000'000, 4);
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < basepad::kEnzymeCount; ++i)
        all.push_back(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(basepad::findCutSites(s, true, all));
}
BENCHMARK(BM_CutSitesBothStrands5Mb)->Unit(benchmark::kMillisecond);

} // namespace
