// Window-level figures: opening a genome-sized report in a DNA window and setting its text.
// Runs on Qt's offscreen platform unless a display is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "ui/app/MainWindow.h"
#include "ui/documents/DnaWindow.h"

using namespace basepad::ui;

namespace {

// Seeds the generator with the fixed value 7, so every run times the same bases. The low two bits
// of each draw pick one of the four letters.
std::string randomBases(std::size_t n) {
    std::mt19937 rng(7);
    std::string s(n, 'a');
    for (auto &c : s)
        c = "acgt"[rng() & 3];
    return s;
}

// Builds a minimal GenBank-style report. Each ORIGIN line starts with its 1-based position and
// holds up to 60 bases in groups of 10. For example, 125 bases give lines starting 1, 61 and 121,
// and the last line has one group of 5.
std::string genbankReport(const std::string &bases) {
    std::string text = "LOCUS       SYNTH\nFEATURES  source 1..n\nORIGIN\n";
    for (std::size_t i = 0; i < bases.size(); i += 60) {
        text += std::to_string(i + 1);
        for (std::size_t j = i; j < std::min(bases.size(), i + 60); j += 10)
            text += ' ' + bases.substr(j, 10);
        text += '\n';
    }
    return text + "//\n";
}

// main sets this before any benchmark runs, and both benchmarks create their windows through it.
MainWindow *theFrame = nullptr;

// The window is made once. Each iteration replaces its whole text and then runs pending events, so
// the figure includes work the change queues.
void BM_SetTextIntoDnaWindow(benchmark::State &state) {
    const std::string bases = randomBases(static_cast<std::size_t>(state.range(0)));
    DnaWindow *w = theFrame->newDnaWindow();
    for (auto _ : state) {
        w->setFilteredText(bases);
        QApplication::processEvents();
    }
    w->setModified(false);
    w->window()->close();
}
BENCHMARK(BM_SetTextIntoDnaWindow)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenGenBankInDnaWindow(benchmark::State &state) {
    // The report is written once before timing. Each iteration reads it into a new window, and the
    // file is removed after the loop.
    const auto path = (std::filesystem::temp_directory_path() / "basepad-bench-ui-5mb.gb").string();
    std::ofstream(path, std::ios::binary) << genbankReport(randomBases(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        DnaWindow *w = theFrame->newDnaWindow();
        w->readFile(QString::fromStdString(path));
        w->repaint();
        QApplication::processEvents();
        // Closing the window and its events run with timing paused, so each figure covers only
        // creating, reading and painting.
        state.PauseTiming();
        w->setModified(false);
        w->window()->close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_OpenGenBankInDnaWindow)->Arg(5'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The offscreen platform is chosen only when neither QT_QPA_PLATFORM nor DISPLAY is set. The frame
// is shown and its events processed before benchmarks start, so no iteration pays for that.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainWindow frame;
    theFrame = &frame;
    frame.show();
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
