#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/documents/EditorLayout.h"
#include "core/documents/SequenceFile.h"

namespace {

/// A GenBank-style report of n bases: numbered lines of six blocks of ten.
std::string genbankText(std::size_t n) {
    std::mt19937 rng(1);
    std::string text = "LOCUS       SYNTH\nFEATURES  source 1..n\nORIGIN\n";
    for (std::size_t i = 0; i < n; i += 60) {
        text += std::to_string(i + 1);
        for (std::size_t j = i; j < std::min(n, i + 60); ++j) {
            if ((j - i) % 10 == 0)
                text += ' ';
            text += "acgt"[rng() & 3];
        }
        text += '\n';
    }
    return text + "//\n";
}

void BM_SplitAndFilterGenBank(benchmark::State &state) {
    const std::string text = genbankText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto content = basepad::splitSequenceFile(text, basepad::SeqKind::Dna);
        benchmark::DoNotOptimize(content.sequence.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitAndFilterGenBank)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

void BM_ReadSequenceRecordsFromDisk(benchmark::State &state) {
    const std::string text = genbankText(static_cast<std::size_t>(state.range(0)));
    const auto path = (std::filesystem::temp_directory_path() / "basepad-bench-5mb.gb").string();
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        std::vector<basepad::SequenceRecord> records;
        benchmark::DoNotOptimize(basepad::readSequenceRecords(path, basepad::SeqKind::Dna, records));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadSequenceRecordsFromDisk)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

void BM_GutterOfAView(benchmark::State &state) {
    const std::size_t rows = basepad::displayRowCount(5'000'000, 60);
    std::size_t first = 0;
    for (auto _ : state) {
        auto lines = basepad::gutterNumbers(first, rows, 20, 60);
        benchmark::DoNotOptimize(lines.data());
        first = (first + 997) % rows;
    }
}
BENCHMARK(BM_GutterOfAView);

} // namespace
