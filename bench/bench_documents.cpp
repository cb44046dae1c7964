/*
 * Times reading and laying out sequence documents on generated GenBank-style text: splitting a
 * report into its sequence, reading records from a file and from a large feature table, and
 * computing the line-number gutter of a view. Each generator builds its text once, before the
 * timed loop, from a fixed seed, so every run sees the same bytes. The throughput benchmarks
 * report bytes processed as iterations times the text size.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/documents/EditorLayout.h"
#include "core/documents/SequenceFile.h"
#include "core/documents/SequenceRecords.h"

namespace {

/// A GenBank-style report of n bases: numbered lines of six blocks of ten.
std::string genbankText(std::size_t n) {
    std::mt19937 rng(1);
    std::string text = "LOCUS       SYNTH\nFEATURES  source 1..n\nORIGIN\n";
    // Lines start at 1 and step by 60: for n = 125 they are numbered 1, 61 and 121, and the min
    // leaves the last holding five letters.
    for (std::size_t i = 0; i < n; i += 60) {
        text += std::to_string(i + 1);
        for (std::size_t j = i; j < std::min(n, i + 60); ++j) {
            // A space before each block of ten, so a full line reads its number then six space-led
            // blocks.
            if ((j - i) % 10 == 0)
                text += ' ';
            // rng() & 3 keeps the low two bits, picking one of the four lower-case bases.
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
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loop reads the file.
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        std::vector<basepad::SequenceRecord> records;
        benchmark::DoNotOptimize(basepad::readSequenceRecords(path, basepad::SeqKind::Dna, records));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadSequenceRecordsFromDisk)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

/// A 5 Mb GenBank record with 10,000 genes and CDSs, their translations wrapped over many lines;
/// shape 1 leaves the first note's quote open, shape 2 adds one 10 MB note wrapped at 58 letters.
std::string featureTableRecord(int shape) {
    std::mt19937 rng(7);
    std::string text = "LOCUS       FEATS              5000000 bp    DNA     linear   SYN 01-JAN-2026\n"
                       "FEATURES             Location/Qualifiers\n";
    for (int i = 0; i < 5'000; ++i) {
        // Feature i spans i*1000+1 and the next 899 bases: i = 2 gives 2001..2900; gene and CDS
        // share that range, so 5,000 passes give 10,000 features.
        const std::size_t from = static_cast<std::size_t>(i) * 1'000 + 1;
        const std::string range = std::to_string(from) + ".." + std::to_string(from + 899);
        text += "     gene            " + range + "\n                     /gene=\"g" + std::to_string(i) + "\"\n";
        text += "     CDS             " + range + "\n                     /note=\"cds " + std::to_string(i) + "\"\n";
        text += "                     /translation=\"";
        // Five lines of 58 letters, 290 residues; the first four end in a newline and the 21-space
        // indent, the last in the closing quote.
        for (int line = 0; line < 5; ++line) {
            for (int k = 0; k < 58; ++k)
                text += "ACDEFGHIKLMNPQRSTVWY"[rng() % 20];
            text += line < 4 ? "\n                     " : "\"\n";
        }
        // Only once, after the first CDS.
        if (shape == 1 && i == 0)
            text += "                     /note=\"a quote never closed\n";
    }
    if (shape == 2) {
        text += "     misc_feature    1..10\n                     /note=\"";
        // n grows by 58 per appended line, so the note spans about 172,414 lines.
        for (std::size_t n = 0; n < 10'000'000; n += 58)
            text += "a long note wrapped over very many lines of the table ab\n                     ";
        text += "\"\n";
    }
    text += "ORIGIN\n";
    for (std::size_t i = 0; i < 5'000'000; i += 60) {
        text += std::to_string(i + 1);
        for (std::size_t j = i; j < i + 60; ++j) {
            if ((j - i) % 10 == 0)
                text += ' ';
            text += "acgt"[rng() & 3];
        }
        text += '\n';
    }
    return text + "//\n";
}

// Reading stays linear in the table's size: wrapped qualifiers and a quote never closed included.
void BM_ReadFeatureTable(benchmark::State &state) {
    // The argument is the shape: 0 plain, 1 with the unclosed quote, 2 with the long note.
    const std::string text = featureTableRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto records = basepad::readRecords(text, basepad::RecordFormat::GenBank, basepad::SeqKind::Dna);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadFeatureTable)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_GutterOfAView(benchmark::State &state) {
    const std::size_t rows = basepad::displayRowCount(5'000'000, 60);
    std::size_t first = 0;
    for (auto _ : state) {
        auto lines = basepad::gutterNumbers(first, rows, 20, 60);
        benchmark::DoNotOptimize(lines.data());
        // Advancing by 997 modulo the row count gives each iteration a different start row and
        // wraps round instead of running past the last row.
        first = (first + 997) % rows;
    }
}
BENCHMARK(BM_GutterOfAView);

} // namespace
