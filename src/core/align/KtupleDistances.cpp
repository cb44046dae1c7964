// K-tuple distances for the fast mode.
//
// Method: every run of k letters (a word: k = 2 for protein, 4 for nucleic acid, so that a chance hit is
// about as rare in both) is looked up in the other sequence, and each hit is counted on its diagonal
// (position in the first sequence less position in the second). The second sequence is taken in
// stretches of 64 positions, and each stretch adds the largest number of its hits that lie on one band
// of neighbouring diagonals (two neighbouring bins of 8): the band follows an alignment through small
// insertions within a stretch and may move between stretches, while hits far off it, which are mostly
// chance, do not count. The score as a
// fraction f of the shorter sequence's words estimates the share of conserved words; a word survives
// when all of its k letters do, so with identity p, f is about p^k and the identity estimate is f^(1/k),
// on the same scale as the identities of the full method. Words with a letter outside the 20 amino
// acids or the 4 bases are skipped.
//
// Everything per pair is integer arithmetic until the final float, so the values do not depend on how
// the pairs are shared among threads.
#include "core/align/KtupleDistances.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "core/align/Engine.h"
#include "core/align/PairwiseDistances.h"

namespace basepad::align {

namespace {

/// Letter of each residue code in the word alphabet, -1 for codes that break a word.
std::array<int, 32> wordLetters(bool isDna) {
    std::array<int, 32> letters;
    letters.fill(-1);
    const std::string_view alphabet(residueAlphabet);
    const std::string_view wordAlphabet = isDna ? "ACGT" : "ACDEFGHIKLMNPQRSTVWY";
    // A letter missing from the residue alphabet (never, but find can say so) is left out.
    const auto codeOf = [&](char letter) { return std::min(alphabet.find(letter), letters.size()); };
    for (std::size_t k = 0; k < wordAlphabet.size(); ++k)
        if (const std::size_t code = codeOf(wordAlphabet[k]); code < letters.size())
            letters[code] = static_cast<int>(k);
    if (const std::size_t u = codeOf('U'), t = codeOf('T'); isDna && u < letters.size() && t < letters.size())
        letters[u] = letters[t];
    return letters;
}

/// The words of a sequence: entry p is the word starting at residue p, or -1.
std::vector<int> wordsOf(const signed char *codes, int length, const KtupleSettings &s,
                         const std::array<int, 32> &letters) {
    const int count = std::max(0, length - s.wordLength + 1);
    std::vector<int> words(static_cast<std::size_t>(count), -1);
    int word = 0, valid = 0; // valid: letters of the current run that are in the word alphabet
    int top = 1;
    for (int k = 1; k < s.wordLength; ++k)
        top *= s.letterCount;
    for (int p = 0; p < length; ++p) {
        const int letter = letters[static_cast<unsigned char>(codes[p]) & 31];
        if (letter < 0) {
            valid = 0;
            word = 0;
            continue;
        }
        word = (valid >= s.wordLength ? word % top : word) * s.letterCount + letter;
        if (valid < s.wordLength)
            ++valid;
        if (valid == s.wordLength)
            words[static_cast<std::size_t>(p - s.wordLength + 1)] = word;
    }
    return words;
}

int wordSpace(const KtupleSettings &s) {
    int n = 1;
    for (int k = 0; k < s.wordLength; ++k)
        n *= s.letterCount;
    return n;
}

float identityFromBand(int best, int wordsA, int wordsB, int wordLength) {
    const int shorter = std::min(wordsA, wordsB);
    if (shorter <= 0 || best <= 0)
        return 0.0f;
    const double f = std::min(1.0, static_cast<double>(best) / shorter);
    return static_cast<float>(100.0 * std::pow(f, 1.0 / wordLength));
}

} // namespace

KtupleSettings ktupleSettingsFor(bool isDna) { return isDna ? KtupleSettings{4, 4} : KtupleSettings{2, 20}; }

std::vector<int> ktupleWords(const signed char *codes, int length, bool isDna) {
    return wordsOf(codes, length, ktupleSettingsFor(isDna), wordLetters(isDna));
}

KtupleIndex::KtupleIndex(bool isDna)
    : settings_(ktupleSettingsFor(isDna)), start_(static_cast<std::size_t>(wordSpace(settings_)) + 1) {}

void KtupleIndex::build(const std::vector<int> &words) {
    std::fill(start_.begin(), start_.end(), 0);
    for (int w : words)
        if (w >= 0)
            ++start_[static_cast<std::size_t>(w) + 1];
    for (std::size_t w = 1; w < start_.size(); ++w)
        start_[w] += start_[w - 1];
    positions_.resize(static_cast<std::size_t>(start_.back()));
    std::vector<int> next(start_.begin(), start_.end() - 1);
    for (std::size_t p = 0; p < words.size(); ++p)
        if (words[p] >= 0)
            positions_[static_cast<std::size_t>(next[static_cast<std::size_t>(words[p])]++)] = static_cast<int>(p);
    wordCount_ = static_cast<int>(words.size());
}

int KtupleIndex::bandHits(const std::vector<int> &other) {
    // Diagonals are counted in bins of kBin; a band is two neighbouring bins.
    const int shift = static_cast<int>(other.size());
    const std::size_t bins = (static_cast<std::size_t>(wordCount_ + shift) >> kBinShift) + 2;
    if (binHits_.size() < bins)
        binHits_.assign(bins, 0);
    int total = 0;
    for (std::size_t from = 0; from < other.size(); from += kStretch) {
        touched_.clear();
        const std::size_t to = std::min(other.size(), from + kStretch);
        for (std::size_t q = from; q < to; ++q) {
            const int w = other[q];
            if (w < 0)
                continue;
            for (int e = start_[static_cast<std::size_t>(w)]; e < start_[static_cast<std::size_t>(w) + 1]; ++e) {
                const auto bin = static_cast<std::size_t>(
                    (positions_[static_cast<std::size_t>(e)] - static_cast<int>(q) + shift) >> kBinShift);
                if (binHits_[bin]++ == 0)
                    touched_.push_back(bin);
            }
        }
        int best = 0;
        for (std::size_t bin : touched_)
            best = std::max(best, binHits_[bin] + binHits_[bin + 1]);
        for (std::size_t bin : touched_)
            binHits_[bin] = 0;
        total += best;
    }
    return total;
}

float KtupleIndex::identity(const std::vector<int> &other) {
    return identityFromBand(bandHits(other), wordCount_, static_cast<int>(other.size()), settings_.wordLength);
}

void ktupleDistances(Engine &engine) {
    const int n = engine.sequences.count;
    const bool isDna = engine.sequences.isDna;
    std::vector<std::vector<int>> words(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i)
        words[i] = ktupleWords(engine.sequences.residues[i].data() + 1, engine.sequences.lengths[i], isDna);

    auto &dm = engine.result.distances;
    std::atomic<int> nextRow{1};
    // Row i holds the pairs (i, j > i); each pair's two cells are written by the thread that took its row.
    auto work = [&] {
        KtupleIndex index(isDna);
        for (int i = nextRow.fetch_add(1); i < n; i = nextRow.fetch_add(1)) {
            index.build(words[i]);
            for (int j = i + 1; j <= n; ++j) {
                const float identity = index.identity(words[j]);
                dm[i][j] = dm[j][i] = (100.0 - identity) * 0.01;
            }
        }
    };

    runOnPairwiseThreads(static_cast<std::size_t>(std::max(0, n - 1)), work);
    if (n >= 2)
        engine.showStatus("K-tuple distances of %lld pairs done", static_cast<long long>(n) * (n - 1) / 2);
}

} // namespace basepad::align
