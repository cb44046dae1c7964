#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace basepad {

/// The entry text that puts the find dialog into ORF mode (compared exactly).
inline constexpr std::string_view kOrfModeEntry = "To find ORF???";

inline constexpr const char *kNoMatchFound = "No match found!";
inline constexpr const char *kNoMoreMatchFound = "No more match found!";
inline constexpr const char *kNoOrfFound = "No ORF found!";
inline constexpr const char *kNoMoreOrfFound = "No more ORF found!";
inline constexpr const char *kSearchResultsCaption = "Search results...";
/// The repeated search's caption, spelled as the program has always shown it.
inline constexpr const char *kRepeatedSearchCaption = "Serach results...";

/// The first 1-based position i >= from where the pattern's length of text equals the
/// pattern's upper-case or its lower-case form (so a stretch in mixed case never matches).
/// 0 when there is none; an empty pattern matches nothing.
std::size_t findPattern(std::string_view text, std::string_view pattern, std::size_t from);

/// An open reading frame as OrfScanner reports it: its frame f (0..2), the codon-walk
/// position p it was found at, and its first and last positions (1-based, stop codon included).
struct OrfHit {
    int frame = 0;
    std::size_t walkPos = 0;
    std::size_t first = 0;
    std::size_t last = 0;
};

/// The ORF search. scan(text, f0, r): frames f0..2, in each the start codons ATG/atg at q = p + f for
/// p = r, r + 3, ...; the first one followed in frame by a stop (TGA TAA TAG, either case throughout)
/// is reported. The scanner remembers where the next start and stop codons of each frame lie, so that
/// resuming again and again on the same text (Find next) does not rescan it; that holds as long as the
/// text is the same as in the previous calls: call forget() when it may have changed. A fresh scanner
/// takes time linear in the text.
class OrfScanner {
public:
    std::optional<OrfHit> scan(std::string_view text, int f0, std::size_t r);
    void forget() {
        starts_ = {};
        stops_ = {};
    }

private:
    struct Memo {
        bool valid = false;
        std::size_t from = 0;   ///< the query position it was computed for
        std::size_t answer = 0; ///< first codon position >= from in that frame, 0 for none
    };
    std::size_t next(std::string_view text, bool stop, std::size_t q);

    std::array<Memo, 3> starts_{}; ///< indexed by q % 3
    std::array<Memo, 3> stops_{};
};

/// findPattern with memory of the next occurrence of each case form, so that a long run of
/// Find next presses on the same text stays linear. Same contract as OrfScanner.
class PatternScanner {
public:
    std::size_t find(std::string_view text, std::string_view pattern, std::size_t from);
    void forget() { forms_ = {}; }

private:
    struct Memo {
        bool valid = false;
        std::string form;
        std::size_t from = 0;
        std::size_t answer = 0; ///< 1-based, 0 for none
    };
    std::size_t next(std::string_view text, Memo &memo, const std::string &form, std::size_t from);
    std::array<Memo, 2> forms_{}; ///< upper-case and lower-case form
};

/// What one press of Find or Find next shows: a hit to select (1-based first position and
/// length) or a message box text with its caption.
struct FindOutcome {
    bool found = false;
    std::size_t first = 0;
    std::size_t length = 0;
    std::string message;
    std::string caption;
};

/// Text search of a find dialog: Find (next = false) searches from position 1, Find next from
/// FindNextStart; a hit moves FindNextStart to one past its start, so hits may overlap.
/// A scanner, when given, must have seen only this text.
FindOutcome textSearch(std::string_view text, std::string_view pattern, bool next, std::size_t &FindNextStart,
                       PatternScanner *scanner = nullptr);

/// The state of one find dialog (each open dialog has its own) and its two buttons.
/// The entry text decides the mode on every press: kOrfModeEntry means ORF mode.
class FindDialogState {
public:
    std::size_t FindNextStart = 1;
    int LastORFFrame = 0;
    std::size_t LastORFStart = 0;

    /// textUnchanged: the caller vouches that text is the same as at the previous press
    /// (a batch run); otherwise the dialog compares it with the text it saw last.
    FindOutcome find(std::string_view text, std::string_view entry, bool textUnchanged = false);
    FindOutcome findNext(std::string_view text, std::string_view entry, bool textUnchanged = false);

private:
    FindOutcome press(std::string_view text, std::string_view entry, bool next, bool textUnchanged);
    std::string lastText_;
    bool haveText_ = false;
    OrfScanner orfScanner_;
    PatternScanner patternScanner_;
};

} // namespace basepad
