#pragma once
#include <cstdint>
#include <vector>

namespace basepad::align {

/// One piece of evidence that residue `pos` of sequence `seq` matches the residue it is filed under.
struct LibraryEntry {
    std::uint16_t seq = 0;    ///< 0-based sequence index
    std::uint16_t weight = 0; ///< strength of the evidence, 1..100 (percent identity of the pair's alignment)
    std::int32_t pos = 0;     ///< 0-based residue index in seq
};

/// A residue pair of two sequences with its weight (1..100).
struct LibraryMatch {
    int i = 0, j = 0;
    int weight = 0;
};

/// Residue pairs of every pairwise alignment, filed under both residues: for sequence x and residue i,
/// the residues of the other sequences that some pairwise alignment put against x[i], each with the
/// weight of that alignment. Built once per run; the profile steps read it to score column pairs.
class ConsistencyLibrary {
public:
    /// Sizes the library for sequences of the given residue counts.
    explicit ConsistencyLibrary(const std::vector<int> &lengths);

    /// Adds the residue pairs (i in x, j in y) of one pair of sequences, x < y. Pairs are gathered per
    /// sequence pair; freeze() files them.
    void addPair(int x, int y, std::vector<LibraryMatch> matches);
    /// Files the gathered pairs for reading; no addPair afterwards.
    void freeze();

    int sequenceCount() const { return static_cast<int>(lengths_.size()); }
    int length(int x) const { return lengths_[static_cast<std::size_t>(x)]; }
    /// Entries of residue i of sequence x, ordered by sequence then position.
    const LibraryEntry *begin(int x, int i) const { return entries_.data() + offset(x, i); }
    const LibraryEntry *end(int x, int i) const { return entries_.data() + offset(x, i + 1); }
    std::size_t entryCount() const { return entries_.size(); }
    /// Index of residue 0 of sequence x among the residues of all sequences (x = count gives the total).
    int firstResidue(int x) const { return firstResidue_[static_cast<std::size_t>(x)]; }

private:
    std::size_t offset(int x, int i) const {
        return starts_[static_cast<std::size_t>(firstResidue_[static_cast<std::size_t>(x)] + i)];
    }

    struct Gathered {
        int x, y;
        std::vector<LibraryMatch> matches;
    };
    std::vector<int> lengths_;
    std::vector<int> firstResidue_;    ///< index of residue 0 of each sequence among all residues
    std::vector<std::size_t> starts_;  ///< first entry of each residue, one more at the end
    std::vector<LibraryEntry> entries_;
    std::vector<Gathered> gathered_;
};

} // namespace basepad::align
