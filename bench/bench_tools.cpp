#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/tools/SequenceSearch.h"
#include "core/tools/SequenceTools.h"
#include "core/tools/SixFrameOrfs.h"

using namespace basepad;

namespace {

constexpr std::size_t kFiveMb = 5'000'000;

const std::string &randomDna() {
    static const std::string s = [] {
        std::mt19937 rng(7);
        std::string t(kFiveMb, 'A');
        for (char &c : t)
            c = "ACGTacgtN"[rng() % 9];
        return t;
    }();
    return s;
}

// Repeated ATG: every frame-0 codon is a start, and no frame-0 codon is a stop.
std::string repeatedAtg(bool stopAtEnd) {
    std::string t;
    t.reserve(kFiveMb + 3);
    while (t.size() + 3 <= kFiveMb)
        t += "ATG";
    if (stopAtEnd)
        t += "TAA";
    return t;
}

void BM_ReverseText(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(reverseText(randomDna()));
}
BENCHMARK(BM_ReverseText)->Unit(benchmark::kMillisecond);

void BM_ReverseComplement(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(reverseComplement(randomDna()));
}
BENCHMARK(BM_ReverseComplement)->Unit(benchmark::kMillisecond);

void BM_TranslateThreeFrames(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(translateCommand(randomDna(), Selection{0, 0}, "Untitled", true));
}
BENCHMARK(BM_TranslateThreeFrames)->Unit(benchmark::kMillisecond);

// Find on 5 Mb of ATG without an in-frame stop: answers "No ORF found!".
void BM_OrfFindNoStop(benchmark::State &state) {
    const std::string t = repeatedAtg(false);
    for (auto _ : state) {
        FindDialogState d;
        benchmark::DoNotOptimize(d.find(t, kOrfModeEntry));
    }
}
BENCHMARK(BM_OrfFindNoStop)->Unit(benchmark::kMillisecond);

// Find then 1000 Find next on 5 Mb of ATG with one stop at the very end: every press
// reports the next start codon, all ending at the same stop.
void BM_OrfFindNextStopAtEnd(benchmark::State &state) {
    const std::string t = repeatedAtg(true);
    for (auto _ : state) {
        FindDialogState d;
        auto o = d.find(t, kOrfModeEntry);
        for (int i = 0; i < 1000 && o.found; ++i)
            o = d.findNext(t, kOrfModeEntry);
        benchmark::DoNotOptimize(o);
    }
    state.counters["presses"] = 1001;
}
BENCHMARK(BM_OrfFindNextStopAtEnd)->Unit(benchmark::kMillisecond);

// One Find next on the same dialog, after the first Find warmed its memory.
void BM_OrfOneFindNext(benchmark::State &state) {
    const std::string t = repeatedAtg(true);
    FindDialogState d;
    d.find(t, kOrfModeEntry);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.findNext(t, kOrfModeEntry));
}
BENCHMARK(BM_OrfOneFindNext)->Unit(benchmark::kMicrosecond);

// The whole run of basepad-cli orf on that text: Find and Find next until the last start
// codon (about 1.67 million ORFs), with the text vouched unchanged between presses.
void BM_OrfAllPressesBatch(benchmark::State &state) {
    const std::string t = repeatedAtg(true);
    for (auto _ : state) {
        FindDialogState d;
        std::size_t hits = 0;
        for (auto o = d.find(t, kOrfModeEntry); o.found; o = d.findNext(t, kOrfModeEntry, true))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_OrfAllPressesBatch)->Unit(benchmark::kMillisecond);

// The text search's worst batch: every position of 5 Mb of A is a hit of "a", whose upper-case
// form is found at once and whose lower-case form never.
void BM_FindAllPressesBatch(benchmark::State &state) {
    const std::string t(kFiveMb, 'A');
    for (auto _ : state) {
        PatternScanner scanner;
        std::size_t next = 1, hits = 0;
        for (auto o = textSearch(t, "a", false, next, &scanner); o.found; o = textSearch(t, "a", true, next, &scanner))
            ++hits;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_FindAllPressesBatch)->Unit(benchmark::kMillisecond);

// ORFs of at least 30 codons on six frames of 5 Mb, linear and circular.
void BM_SixFrameOrfs5Mb(benchmark::State &state) {
    const GeneticCode code = *geneticCode(1);
    OrfOptions options;
    options.circular = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(findSixFrameOrfs(randomDna(), code, options));
}
BENCHMARK(BM_SixFrameOrfs5Mb)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
