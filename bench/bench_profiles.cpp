// The progressive stage's profile steps: one pair of single sequences and two 50-row profiles, each
// about 350 columns, aligned with the full gap and profile rules.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/align/Engine.h"
#include "core/align/ProfileAlignment.h"

using namespace basepad::align;

namespace {

struct Silent : EngineMessages {
    char prompt(const std::string &) override { return 'y'; }
    void fatal(const std::string &) override {}
    void error(const std::string &) override {}
    void warning(const std::string &) override {}
    void status(const std::string &) override {}
};

// count related protein sequences of about length residues, already aligned to one length (no indels),
// held in an engine as a step finds them.
struct StepSetup {
    Silent messages;
    Engine engine{messages};
    explicit StepSetup(int count, int length) {
        engine.init();
        std::mt19937 rng(11);
        const std::string letters = "ACDEFGHIKLMNPQRSTVWY";
        const std::string_view alphabet(residueAlphabet);
        std::string ancestor(static_cast<std::size_t>(length), 'A');
        for (char &c : ancestor)
            c = letters[rng() % letters.size()];
        engine.sequences.count = count;
        engine.sequences.residues.assign(count + 1, {});
        engine.sequences.lengths.assign(count + 1, length);
        engine.result.weights.assign(count + 1, 100 / count + 1);
        engine.result.distances.assign(count + 1, std::vector<double>(count + 1, 70.0));
        for (int i = 1; i <= count; ++i) {
            std::string s = ancestor;
            for (char &c : s)
                if (rng() % 5 == 0)
                    c = letters[rng() % letters.size()];
            auto &codes = engine.sequences.residues[i];
            codes.assign(static_cast<std::size_t>(length) + 2, 0);
            for (int k = 0; k < length; ++k)
                codes[k + 1] = static_cast<signed char>(alphabet.find(s[k]));
            codes[length + 1] = kEndMarker;
        }
        engine.penalties.gapOpen = 10.0f;
        engine.penalties.gapExt = 0.05f;
    }
};

void runStep(benchmark::State &state, int count) {
    for (auto _ : state) {
        state.PauseTiming();
        StepSetup setup(count, 350);
        std::vector<int> groups(count + 1, 0), aligned(count + 1, 1);
        for (int i = 1; i <= count; ++i)
            groups[i] = i <= count / 2 ? 1 : 2;
        state.ResumeTiming();
        benchmark::DoNotOptimize(alignProfiles(setup.engine, groups, aligned, StepContext{}).score);
    }
}

void BM_AlignTwoSequences(benchmark::State &state) { runStep(state, 2); }
void BM_AlignTwoProfilesOf50(benchmark::State &state) { runStep(state, 100); }

// The aligner alone on two built 350-column profiles: a score profile against a frequency profile with
// state.range(0) non-zero entries per column (1 for a single sequence).
void BM_ProfileAlignerOnly(benchmark::State &state) {
    std::mt19937 rng(3);
    const int len = 350;
    Profile p1(len + 2, ProfileRow{}), p2(len + 2, ProfileRow{});
    for (auto &row : p1) {
        for (int k = 0; k < 32; ++k)
            row[k] = static_cast<int>(rng() % 2000) - 500;
        row[kGapOpenEntry] = static_cast<int>(rng() % 3000);
        row[kGapExtEntry] = static_cast<int>(rng() % 300);
    }
    for (auto &row : p2) {
        for (int q = 0; q < state.range(0); ++q)
            row[rng() % 24] = static_cast<int>(rng() % 11);
        row[kGapOpenEntry] = static_cast<int>(rng() % 3000);
        row[kGapExtEntry] = static_cast<int>(rng() % 300);
    }
    for (auto _ : state) {
        ProfileAligner aligner(p1, len, p2, len);
        benchmark::DoNotOptimize(aligner.alignAll());
    }
}

} // namespace

BENCHMARK(BM_AlignTwoSequences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlignTwoProfilesOf50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileAlignerOnly)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
