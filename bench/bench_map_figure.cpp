#include <benchmark/benchmark.h>

#include "BenchInputs.h"

#include <random>
#include <string>

#include "core/figures/FigureFile.h"
#include "core/figures/MapFigure.h"

namespace {

/// Labelled genes and CDSs of a few kb each along the sequence, half of them on the minus strand.
std::vector<basepad::Feature> someFeatures(std::size_t count, std::size_t length) {
    std::vector<basepad::Feature> features;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t from = 1 + i * (length / count), to = from + 1500 + (i * 37) % 3000;
        const std::string range = std::to_string(from) + ".." + std::to_string(to);
        features.push_back({i % 2 ? "CDS" : "gene",
                            i % 3 ? range : "complement(" + range + ")",
                            {{"label", "\"gene" + std::to_string(i) + "\"", true}}});
    }
    return features;
}

// The map of a 5 Mb genome with its unique cutters and 400 features, as the map view and
// `basepad-cli map --features` build it (the budget is 200 ms).
void BM_MapFigure5Mb(benchmark::State &state) {
    const std::string dna = randomDna(5'000'000, 1);
    const basepad::figures::MapSubject subject{dna, state.range(0) != 0, someFeatures(400, dna.size())};
    basepad::figures::MapOptions options;
    std::size_t shapes = 0;
    for (auto _ : state) {
        const auto map = basepad::figures::buildMapFigure(subject, options);
        shapes = map.figure.shapes.size();
        benchmark::DoNotOptimize(map);
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_MapFigure5Mb)->ArgName("circular")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// `basepad-cli map --features` on a 5 Mb genome with 5,000 genes, up to the file bytes in each
// format: layout and SVG, PDF and PNG writing (the budget is 1 s each, under 100 MB).
void BM_MapFile5Mb(benchmark::State &state) {
    const std::string dna = randomDna(5'000'000, 1);
    const basepad::figures::MapSubject subject{dna, true, someFeatures(5000, dna.size())};
    const auto format = static_cast<basepad::figures::FigureFormat>(state.range(0));
    basepad::figures::MapOptions options;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto map = basepad::figures::buildMapFigure(subject, options);
        const std::string file = basepad::figures::encodeFigure(map.figure, format);
        bytes = file.size();
        benchmark::DoNotOptimize(file);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MapFile5Mb)
    ->ArgName("svg0_pdf1_png2")
    ->Arg(static_cast<int>(basepad::figures::FigureFormat::Svg))
    ->Arg(static_cast<int>(basepad::figures::FigureFormat::Pdf))
    ->Arg(static_cast<int>(basepad::figures::FigureFormat::Png))
    ->Unit(benchmark::kMillisecond);

} // namespace
