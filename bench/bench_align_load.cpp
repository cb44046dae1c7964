// Loading sequence files into the alignment engine: time must grow linearly with the file size.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/align/Engine.h"
#include "core/align/WorkFolder.h"

namespace {

struct Quiet : basepad::align::EngineMessages {
    char prompt(const std::string &) override { return 'n'; }
    void fatal(const std::string &) override {}
    void error(const std::string &) override {}
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

void loadFile(benchmark::State &state, const std::string &content) {
    basepad::align::WorkFolder folder;
    auto path = folder.filePath("input");
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
    Quiet quiet;
    basepad::align::Engine engine(quiet);
    engine.init();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.loadSequenceFile(path, false));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(content.size()));
}

// One sequence of N megabytes on lines of 60 letters.
void BM_LoadPearsonMegabytes(benchmark::State &state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string content = ">big\n";
    content.reserve(bytes + bytes / 60 + 8);
    while (content.size() < bytes) {
        content.append(60, 'A');
        content.push_back('\n');
    }
    loadFile(state, content);
}
BENCHMARK(BM_LoadPearsonMegabytes)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// One sequence of N megabytes on a single line, as the alignment window writes them.
void BM_LoadOneLineMegabytes(benchmark::State &state) {
    const auto bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string content = "\r\n> big\r\n";
    content.append(bytes, 'C');
    loadFile(state, content);
}
BENCHMARK(BM_LoadOneLineMegabytes)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// A Clustal file of N sequences of 1000 columns in blocks of 60: every sequence re-reads the file.
void BM_LoadClustalSequences(benchmark::State &state) {
    const int n = static_cast<int>(state.range(0));
    std::string content = "CLUSTAL\n\n";
    for (int block = 0; block < 1000 / 60 + 1; ++block) {
        for (int s = 0; s < n; ++s)
            content += "seq" + std::to_string(s) + "  " + std::string(60, "ACGT"[(s + block) % 4]) + "\n";
        content += "\n";
    }
    loadFile(state, content);
}
BENCHMARK(BM_LoadClustalSequences)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
