#pragma once
#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/align/AlignParameters.h"
#include "core/align/EngineMessages.h"
#include "core/align/ScoreMatrices.h"
#include "core/align/WorkFolder.h"

namespace basepad::align {

/// End marker written one past the last residue of every sequence (253 as an unsigned byte).
inline constexpr signed char kEndMarker = -3;

/// What a sequence load did.
enum class LoadStatus {
    loaded,      ///< count sequences were added
    noSequences, ///< the content held no sequence of a known format
    failed,      ///< unreadable file, a repeated name, or out of memory
};
struct LoadResult {
    LoadStatus status = LoadStatus::failed;
    int count = 0; ///< sequences read; 0 unless loaded
    bool loaded() const { return status == LoadStatus::loaded; }
};

/// How an alignment run (or its progressive stage) ended.
enum class RunStatus {
    aligned,      ///< every sequence is aligned: the rows and result.outputOrder hold it
    empty,        ///< no sequence was loaded
    stopped,      ///< the guide tree could not be written or read, or the user declined to go on
    noScoreTable, ///< a profile step found no score table
};

/// How a run finds the distances the guide tree is built from: standard aligns every pair in full;
/// fast counts shared short words (k-tuples), for sets too large for that.
enum class AlignMode { standard, fast, accurate };

/// The state of one multiple-alignment engine: the sequences loaded for alignment, the run's results and
/// the parameters. Each owner (an alignment window, a basepad-cli run, a test) creates its own, so two
/// owners never see each other's sequences.
///
/// Threads: an engine is used by one thread at a time (the alignment window hands it to its worker for a
/// run and does not touch it meanwhile); messages reach the owner on that thread. Two engines are
/// independent. Below, n is the number of sequences and L their length.
class Engine {
public:
    explicit Engine(EngineMessages &messages);
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // --- entries called by the alignment window ---

    /// Engine init: residue codes and the residue and matrix index tables. Loaded sequences stay.
    /// Errors: none. Complexity: constant.
    void init();
    /// Sequence loader: reads the sequences of a file's content, replacing the held sequences or appending
    /// to them. A load that does not succeed leaves the held sequences, their type and their sizes as
    /// they were.
    /// Errors: noSequences with "No sequences in file!  Bad format?" (after the missing PIR end marker's
    /// message where that is the cause); failed with a repeated name or "Out of memory". Shows the
    /// format and the sequence type as status.
    /// Complexity: linear in the content's size, plus one step per block for each sequence of a block
    /// format (Clustal, MSF), plus the (n + 1)^2 distance matrix it makes.
    LoadResult loadSequences(std::string_view content, bool append);
    /// The same for the file at path.
    /// Errors: failed for an empty path (silently) and for a file that cannot be read ("Could not open
    /// sequence file %s"); then as loadSequences.
    /// Complexity: as loadSequences, after one read of the whole file.
    LoadResult loadSequenceFile(const std::string &path, bool append);
    // A run itself: align (core/align/Aligner.h).

    // --- state ---

    /// The held sequences, indexed 1..count (index 0 unused, as the stages' arithmetic expects).
    struct Sequences {
        int count = 0;
        std::vector<std::vector<signed char>> residues; ///< codes at 1..length, kEndMarker at length+1
        std::vector<int> lengths;
        std::vector<std::string> names;  ///< at most 30 characters
        std::vector<std::string> titles; ///< at most 60 characters
        bool isDna = false;
        int maxNameLength = 0;
        int maxAlnLength = 0; ///< twice the longest sequence held at the last load
    };
    /// What a run leaves beside the aligned rows; a load sizes them for the held sequences.
    struct RunResult {
        std::vector<int> outputOrder;               ///< output position (1..count) -> sequence index
        std::vector<std::vector<double>> distances; ///< (count + 1)^2, pairs indexed 1..count
        std::vector<int> weights;                   ///< after a run, sequence k's weight at k-1
    };
    /// The gap penalties of params for the held type, and the last expanded matrix's average that scales them.
    struct RunPenalties {
        float gapOpen = 0, gapExt = 0, pwGapOpen = 0, pwGapExt = 0;
        int matAverage = 0;
    };
    /// Residue codes and the tables that map characters and matrix letters to them, set by init.
    struct ResidueTables {
        int maxResidueCode = kMaxResidueCode;
        int gapCode1 = kGapCode1; ///< the gap the alignment inserts
        int gapCode2 = kGapCode2;
        std::array<char, 128> residueFilter{};
        IndexTable protMatrixIndex{};
        IndexTable dnaMatrixIndex{};
    };
    /// Which gaps a run removes from the held sequences before aligning, and how it finds distances.
    struct RunOptions {
        bool stripNewGaps = false;
        bool stripAllGaps = false;
        AlignMode mode = AlignMode::standard;
    };

    Sequences sequences;
    RunResult result;
    AlignParameters params;
    RunPenalties penalties;
    ResidueTables tables;
    RunOptions options;

    // --- messages ---

    /// The owner's Yes/No answer: 'y' or 'n'.
    char showPrompt(const std::string &text);
    /// printf-style messages (see formatMessage) handed to the owner's channel of that kind.
    template <class... Args> void showFatal(const char *format, Args... args) {
        messages_.fatal(formatMessage(format, args...));
    }
    template <class... Args> void showError(const char *format, Args... args) {
        messages_.error(formatMessage(format, args...));
    }
    template <class... Args> void showStatus(const char *format, Args... args) {
        messages_.status(formatMessage(format, args...));
    }

    // --- storage and helpers shared by the stages ---

    /// Resizes sequence i's residue array to length + 2 bytes, keeping its content.
    bool reallocResidues(int i, int length);
    /// Removes gap codes from every sequence as options.stripNewGaps and options.stripAllGaps ask.
    void stripGaps();
    /// Opens a work file of this engine for writing. An empty or unsafe name shows "Bad output file
    /// [%s]", a failure to open "Cannot open output file [%s]"; both return null.
    std::unique_ptr<std::ofstream> openOutputFile(const std::string &name);
    /// Path of a work file in the engine's private folder (empty when the name is not a plain file name
    /// or the folder cannot be made). The guide tree and the window's temporary sequence file live here.
    std::string workFilePath(std::string_view name) { return workFolder_.filePath(name); }

    // The stages of a run are free functions in their own files (pairwiseDistances, guideTreeText,
    // progressiveAlign), called in order by align (core/align/Aligner.h).

private:
    EngineMessages &messages_;
    WorkFolder workFolder_;
};

/// The loader behind Engine::loadSequences and Engine::loadSequenceFile (SequenceLoader.cpp).
LoadResult loadSequences(Engine &engine, std::string_view content, bool append);
LoadResult loadSequenceFile(Engine &engine, const std::string &path, bool append);

} // namespace basepad::align
