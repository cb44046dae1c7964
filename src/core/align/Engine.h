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

/// The state of one multiple-alignment engine: the sequences loaded for alignment, the run's results and
/// the parameters. Each owner (an alignment window, a basepad-cli run, a test) creates its own, so two
/// owners never see each other's sequences. Per-sequence arrays are indexed 1..seqCount; index 0 is
/// unused, as the stages' arithmetic expects.
class Engine {
public:
    explicit Engine(EngineMessages &messages);
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // --- entries called by the alignment window ---

    /// Engine init: residue codes and the residue and matrix index tables. Loaded sequences stay.
    void init();
    /// Sequence loader: reads the sequences of a file's content, replacing the held sequences or appending
    /// to them. Returns the number of sequences read, 0 when none was found, -1 on failure; a load that
    /// does not succeed leaves the held sequences, their type and their sizes as they were.
    int loadSequences(std::string_view content, bool append);
    /// The same for the file at path: -1 for an empty path (silently) and for a file that cannot be read
    /// ("Could not open sequence file %s").
    int loadSequenceFile(const std::string &path, bool append);
    /// Alignment driver: pairwise distances, guide tree into the work file named treeFileName (a plain
    /// file name inside the engine's private folder), progressive alignment. Returns what the
    /// progressive stage returns.
    int runAlignment(const std::string &treeFileName);

    // --- state (names kept from the engine's design) ---

    int seqCount = 0;
    std::vector<std::vector<signed char>> seqResidues; ///< codes at 1..length, kEndMarker at length+1
    std::vector<int> seqLengths;
    std::vector<std::string> seqNames;  ///< at most 30 characters
    std::vector<std::string> seqTitles; ///< at most 60 characters
    std::vector<int> outputOrder;       ///< output position -> sequence index
    std::vector<std::vector<double>> distMatrix;
    std::vector<int> seqWeights;
    bool isDna = false;
    int maxNameLength = 0;
    int maxAlnLength = 0;
    bool stripNewGaps = false;
    bool stripAllGaps = false;

    AlignParameters params;
    float curGapOpen = 0, curGapExt = 0, curPwGapOpen = 0, curPwGapExt = 0;
    int matAverage = 0;

    int maxResidueCode = kMaxResidueCode;
    int gapCode1 = kGapCode1;
    int gapCode2 = kGapCode2;
    std::array<char, 128> residueFilter{};
    IndexTable protMatrixIndex{};
    IndexTable dnaMatrixIndex{};

    // --- messages ---

    char showPrompt(const std::string &text);
    void showFatal(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void showError(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void showWarning(const char *format, ...) __attribute__((format(printf, 2, 3)));
    void showStatus(const char *format, ...) __attribute__((format(printf, 2, 3)));

    // --- storage and helpers shared by the stages ---

    /// Gives sequence i a zero-filled residue array of length + 2 bytes. False (after "Out of memory")
    /// when it cannot be had.
    bool allocResidues(int i, int length);
    /// Resizes sequence i's residue array to length + 2 bytes, keeping its content.
    bool reallocResidues(int i, int length);
    /// Drops every held sequence and the run's results.
    void freeSeqArrays();
    /// Removes gap codes from every sequence as stripNewGaps and stripAllGaps ask.
    void stripGaps();
    /// Opens a work file of this engine for writing. An empty or unsafe name shows "Bad output file
    /// [%s]", a failure to open "Cannot open output file [%s]"; both return null.
    std::unique_ptr<std::ofstream> openOutputFile(const std::string &name);
    /// Path of a work file in the engine's private folder (empty when the name is not a plain file name
    /// or the folder cannot be made). The guide tree and the window's temporary sequence file live here.
    std::string workFilePath(std::string_view name) { return workFolder_.filePath(name); }

    // --- stages of a run (each in its own unit) ---

    /// Distances of every pair of sequences into distMatrix. Returns 1 on success.
    int pairwiseDistances(int first1, int last1, int first2, int last2);
    /// Neighbour-joining guide tree from distMatrix, written as bracketed text. Returns 1 on success.
    int buildGuideTree(std::ostream &treeFile, int first, int count);
    /// Progressive alignment along the guide tree read back from the work file treeFileName.
    /// Returns seqCount on success, 0 or -1 on failure.
    int progressiveAlign(const std::string &treeFileName);

private:
    EngineMessages &messages_;
    WorkFolder workFolder_;
};

} // namespace basepad::align
