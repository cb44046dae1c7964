// Opening a large aligned-sequence file as the alignment window does: the engine's loader, the rows in
// index order with filling blanks, and the consensus line drawn above them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include <unistd.h>

#include "core/align/Engine.h"
#include "core/alignment/AlignmentWorkspace.h"

namespace {

// Answers every prompt with 'n' and drops every message, so loading runs without output or a
// question waiting on an answer.
struct Quiet : basepad::align::EngineMessages {
    char prompt(const std::string &) override { return 'n'; }
    void fatal(const std::string &) override {}
    void error(const std::string &) override {}
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

// 500 related protein rows of 2,000 columns with scattered gaps, written as an aligned file.
std::string makeAlignedFile() {
    // The process id in the name keeps two benchmark processes running at once from writing the
    // same temporary file.
    const auto path = std::filesystem::temp_directory_path() / ("bench-ws-" + std::to_string(::getpid()) + ".aln");
    // Fixed seed 7, so every run writes the same 500 rows.
    std::mt19937 rng(7);
    const std::string letters = "ACDEFGHIKLMNPQRSTVWY";
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string root(2000, 'A');
    for (char &c : root)
        c = letters[pick(rng)];
    basepad::AlignedRows rows;
    for (int i = 0; i < 500; ++i) {
        std::string text = root;
        for (char &c : text) {
            const int r = percent(rng);
            // One draw per column: 0 to 4 (5%) makes a gap, 5 to 19 (15%) a random letter that may
            // equal the old one, and 20 to 99 keeps the root's letter.
            c = r < 5 ? '-' : r < 20 ? letters[pick(rng)] : c;
        }
        rows.names.push_back("seq" + std::to_string(i + 1));
        rows.texts.push_back(std::move(text));
    }
    basepad::writeAlignedFile(path.string(), rows);
    return path.string();
}

void BM_OpenAlignedFile500x2000(benchmark::State &state) {
    const std::string path = makeAlignedFile();
    Quiet messages;
    basepad::align::Engine engine(messages);
    engine.options.stripAllGaps = true;
    engine.init();
    for (auto _ : state) {
        // The count check runs inside the timed loop; a wrong count marks the benchmark failed,
        // but the iteration still goes on to build the model.
        if (engine.loadSequenceFile(path, false).count != 500)
            state.SkipWithError("file not loaded");
        // A fresh workspace each iteration, so setRows and consensus are timed from empty together
        // with the load.
        basepad::AlignmentWorkspace model;
        model.setRows(basepad::rowsInIndexOrder(engine));
        std::string consensus = model.consensus();
        benchmark::DoNotOptimize(consensus);
    }
    // The file is written once before timing and removed only after it.
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenAlignedFile500x2000)->Unit(benchmark::kMillisecond);

void BM_PrintLayout500x2000(benchmark::State &state) {
    basepad::AlignmentWorkspace model;
    std::mt19937 rng(3);
    for (int i = 0; i < 500; ++i) {
        model.nameList.push_back("seq" + std::to_string(i));
        std::string t(2000, 'A');
        for (char &c : t)
            c = "ACDEFGHIKLMNPQRSTVWY-"[rng() % 21];
        model.seqTexts.push_back(std::move(t));
    }
    for (auto _ : state) {
        // Arguments 0 and 1 time both settings of the flag; the fixed date keeps the layout the
        // same from run to run.
        auto job = basepad::alignmentPrintJob(model.nameList, model.seqTexts, state.range(0) != 0, "1/1/2025");
        benchmark::DoNotOptimize(job);
    }
}
BENCHMARK(BM_PrintLayout500x2000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
