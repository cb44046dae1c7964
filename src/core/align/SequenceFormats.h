#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/align/LineIndex.h"

namespace basepad::align {

class Engine;

/// Sequence file formats the loader recognises (user is named but never detected).
enum class SeqFormat { unknown, embl, pir, pearson, gde, clustal, msf, rsf, user };

/// The name the status line shows for a format.
const char *formatName(SeqFormat format);

/// One sequence as a reader delivers it: name (at most 30 characters, made safe), title (at most 60)
/// and the accepted residue letters in upper case, "-" for a gap.
struct ReadSequence {
    std::string name;
    std::string title;
    std::string text;
};

/// The readers of the eight formats over a file's bytes held in memory. Lines end at LF (a CR LF pair is
/// one line end) and are read whole whatever their length. Formats 1 to 4 and 7 read on from where the
/// previous call stopped; Clustal and MSF read sequence k from the file's start.
class SequenceFileReader {
public:
    /// residueFilter: the engine's table (accepted character -> stored character, 0 for the others).
    SequenceFileReader(std::string_view content, const std::array<char, 128> &residueFilter);

    /// Format detection and count. May set engine.sequences.isDna (GDE and multiple-alignment headers) and shows
    /// the PIR end-marker errors through the engine. Rewinds the reader.
    SeqFormat detectFormat(Engine &engine, int &count);
    /// Reads the next sequence of the format (sequence k, 1-based, for Clustal and MSF). isDna picks the
    /// GDE markers. A file that ends before the sequence's header gives an empty sequence.
    ReadSequence readSequence(SeqFormat format, int k, bool isDna);

private:
    bool readLine();
    bool readOnUntil(bool (*test)(std::string_view, char), char arg);
    void accept(std::string_view chars, std::string &text) const;
    std::string finishName(std::string_view raw, std::size_t maxLength = 30) const;
    bool clustalNonSequence(std::size_t i) const { return lines_[i].starts_with('!') || nonSequence_[i]; }

    ReadSequence readEmbl();
    ReadSequence readPir();
    ReadSequence readPearson();
    ReadSequence readGde(bool isDna);
    ReadSequence readBlocks(int k, bool clustal);
    ReadSequence readRsf();
    /// Sequences of the format in the file whose header line ends before line idx.
    int countSequences(Engine &engine, SeqFormat format, std::string_view head, std::size_t idx);
    int countPir(Engine &engine, std::size_t next);

    LineIndex lines_;
    std::vector<bool> nonSequence_;
    std::vector<std::size_t> nextSkip_, nextSequence_; // per line: the next block separator / sequence line
    const std::array<char, 128> &filter_;
    // The line buffer shared by the readers of formats 1 to 4 and 7.
    std::size_t next_ = 0;
    bool haveLine_ = false;
    std::string_view line_;
};

/// True when the residue text is nucleic acid: among the characters other than "-", the share of
/// "ACGTUN", rounded to single precision, is at least 0.85.
bool isNucleotideText(std::string_view text);

/// Residue codes of the text at positions 1..length ("-" -> gap code 31, a letter -> its index in the
/// residue alphabet, anything else -1) and the end marker at length + 1. The array has length + 2 bytes.
std::vector<signed char> encodeResidues(std::string_view text);

} // namespace basepad::align
