/*
 * Test scaffolding for the align tests: Recorder keeps every engine message as a "kind: text" line
 * and answers prompts with a set letter, and Bench owns an initialised Engine wired to it plus a
 * folder for input files. Tests load through Bench::load, then read engine fields or rows via
 * text.
 */
#pragma once
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/align/Engine.h"
#include "core/align/WorkFolder.h"

namespace basepad::align::testing {

/// Records every message the engine shows, as "kind: text".
struct Recorder : EngineMessages {
    std::vector<std::string> log;
    // Every prompt returns this letter; a test can change it before a run.
    char answer = 'y';
    char prompt(const std::string &t) override {
        log.push_back("prompt: " + t);
        return answer;
    }
    void fatal(const std::string &t) override { log.push_back("fatal: " + t); }
    void error(const std::string &t) override { log.push_back("error: " + t); }
    void warning(const std::string &t) override { log.push_back("warning: " + t); }
    void status(const std::string &t) override { log.push_back("status: " + t); }
    std::vector<std::string> of(std::string_view kind) const {
        std::vector<std::string> out;
        for (const auto &l : log)
            if (l.starts_with(kind) && l.compare(kind.size(), 2, ": ") == 0)
                out.push_back(l.substr(kind.size() + 2));
        return out;
    }
};

/// An initialised engine with its recorder and a folder for input files.
struct Bench {
    Recorder messages;
    // messages is declared first, so it is built before the engine that is handed it.
    Engine engine{messages};
    WorkFolder files;
    int written = 0;
    Bench() { engine.init(); }

    std::string write(std::string_view content) {
        // Each write takes a fresh name (in1, in2, ...) so earlier files are not overwritten.
        auto path = files.filePath("in" + std::to_string(++written));
        std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    }
    /// The load's count, or -1 when it failed.
    int load(std::string_view content, bool append = false) {
        const LoadResult r = engine.loadSequences(content, append);
        return r.status == LoadStatus::failed ? -1 : r.count;
    }
    /// Sequence i as letters, gap codes as "-", up to its length.
    std::string text(int i) const {
        std::string s;
        for (int j = 1; j <= engine.sequences.lengths[i]; ++j) {
            int c = engine.sequences.residues[i][j];
            // Slot 0 is skipped; both gap codes print as '-', codes 0 to 24 as letters of
            // residueAlphabet, anything else as '?'.
            s.push_back(c == engine.tables.gapCode1 || c == engine.tables.gapCode2 ? '-'
                        : c >= 0 && c < 25                                         ? residueAlphabet[c]
                                                                                   : '?');
        }
        return s;
    }
};

} // namespace basepad::align::testing
