#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "core/tools/SequenceSearch.h"

using namespace basepad;

namespace {

// Presses the dialog's buttons in turn on one text: "F" Find, "N" Find next. Each press
// is written as "from-to" for a hit or as the message and caption.
std::vector<std::string> press(FindDialogState &d, const std::string &text, const std::string &entry,
                               const std::string &buttons) {
    std::vector<std::string> out;
    for (char b : buttons) {
        const FindOutcome o = b == 'F' ? d.find(text, entry) : d.findNext(text, entry);
        out.push_back(o.found ? std::to_string(o.first) + "-" + std::to_string(o.first + o.length - 1)
                              : o.message + " | " + o.caption);
    }
    return out;
}

using Lines = std::vector<std::string>;

// The ORF search written out step by step, with no shortcut: the oracle for the fast scanner.
std::optional<OrfHit> literalScanORF(const std::string &T, int f0, std::size_t r) {
    const long long L = static_cast<long long>(T.size());
    if (f0 >= 3)
        return std::nullopt;
    auto at = [&](long long pos, long long n) {
        std::string s;
        for (long long i = 0; i < n && pos + i <= L; ++i)
            if (pos + i >= 1)
                s += T[static_cast<std::size_t>(pos + i - 1)];
        return s;
    };
    for (int f = f0; f <= 2; ++f)
        for (long long p = static_cast<long long>(r);; p += 3) {
            const long long q = p + f;
            if (q + 2 > L)
                break;
            const std::string c0 = at(q, 3);
            if (c0 != "ATG" && c0 != "atg")
                continue;
            for (long long k = 0; q + k <= L; k += 3) {
                const std::string c = at(q + k, 3);
                if (c == "TGA" || c == "TAA" || c == "TAG" || c == "tga" || c == "taa" || c == "tag")
                    return OrfHit{f, static_cast<std::size_t>(p), static_cast<std::size_t>(q),
                                  static_cast<std::size_t>(q + k + 2)};
            }
        }
    return std::nullopt;
}

} // namespace

// The protein find dialog calls findPattern directly, on residue letters.
TEST(FindPattern, FindsFromAStartInEitherCaseForm) {
    struct Case {
        const char *text, *pattern;
        std::size_t start, hit; // hit 0: none
    };
    const Case cases[] = {
        {"MKLKL", "KL", 1, 2}, {"MKLKL", "kl", 3, 4}, // lower-case entry matches upper text
        {"MKLKL", "KL", 5, 0}, {"MKL", "KL", 1, 2},   // match ending at the last residue
        {"AAA", "AA", 2, 2},                          // overlapping matches
        {"MKL", "MKLV", 1, 0},                        // longer than the text
        {"MKL", "", 1, 0},                            // empty pattern finds nothing
        {"MKL", "Kl", 1, 2},                          // a mixed-case entry matches by its upper-case form
        {"MkL", "KL", 1, 0},                          // mixed-case text matches neither form
        {"mkl", "KL", 1, 2},                          // lower-case text, lower-case form of the pattern
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + "/" + c.pattern + "/" + std::to_string(c.start));
        EXPECT_EQ(findPattern(c.text, c.pattern, c.start), c.hit);
    }
}

TEST(TextSearch, FindAndFindNext) {
    struct Case {
        const char *text, *pattern, *buttons;
        Lines expected;
    } cases[] = {
        {"ttgaattgaa", "gaa", "FNN", {"3-5", "8-10", "No more match found! | Serach results..."}},
        {"ttgaattgaa", "GAA", "F", {"3-5"}}, // pattern case does not matter
        {"CCAA", "AA", "F", {"3-4"}},       // a hit ending at the last base
        {"ACgACG", "ACG", "F", {"4-6"}},     // mixed-case stretch never matches
        {"ACgT", "acg", "F", {"No match found! | Search results..."}},
        {"AAAA", "AA", "FNNN", {"1-2", "2-3", "3-4", "No more match found! | Serach results..."}}, // overlaps
        {"ACGT", "ACGTA", "F", {"No match found! | Search results..."}},
        {"ACGT", "", "FN", {"No match found! | Search results...", "No more match found! | Serach results..."}},
        {"", "A", "F", {"No match found! | Search results..."}},
        {"ACGTACGT", "CG", "NNN", {"2-3", "6-7", "No more match found! | Serach results..."}}, // Find next first
        {"ACGTACGT", "CG", "NFN", {"2-3", "2-3", "6-7"}}, // Find restarts at 1
    };
    for (const auto &c : cases) {
        FindDialogState d;
        EXPECT_EQ(press(d, c.text, c.pattern, c.buttons), c.expected) << c.text << " / " << c.pattern;
    }
}

TEST(TextSearch, FailedSearchKeepsFindNextStart) {
    FindDialogState d;
    const std::string text = "ACGTAC";
    EXPECT_TRUE(d.find(text, "GT").found);
    EXPECT_FALSE(d.findNext(text, "GT").found);
    EXPECT_EQ(d.FindNextStart, 4u);
    EXPECT_TRUE(d.findNext(text, "AC").found); // the entry can change between presses
    EXPECT_EQ(d.FindNextStart, 6u);
}

TEST(OrfSearch, FindAndFindNext) {
    const std::string orf(kOrfModeEntry);
    struct Case {
        const char *text, *buttons;
        Lines expected;
    } cases[] = {
        {"CATGAAATAGG", "FN", {"2-10", "No more ORF found! | Serach results..."}},
        {"ATGATGTAA", "FNN", {"1-9", "4-9", "No more ORF found! | Serach results..."}},
        {"ATGTAA", "F", {"1-6"}},                               // no minimum length
        {"ATGAAAAAAA", "F", {"No ORF found! | Search results..."}}, // no in-frame stop
        {"ATGCTAA", "F", {"No ORF found! | Search results..."}},    // stop out of frame
        {"AtgTAA", "F", {"No ORF found! | Search results..."}},     // mixed-case start
        {"ATGtAA", "F", {"No ORF found! | Search results..."}},     // mixed-case stop
        {"atgTAA", "F", {"1-6"}},                               // start and stop may differ in case
        {"ATGTA", "F", {"No ORF found! | Search results..."}},      // partial stop at the end
        {"", "FN", {"No ORF found! | Search results...", "No more ORF found! | Serach results..."}},
        // Frame 0 is searched first although its ORF starts later; Find next then searches frame 2
        // only from the resume position, so the frame-2 ORF at 3-8 is never reported.
        {"CCATGTAACATGTAA", "FN", {"10-15", "No more ORF found! | Serach results..."}},
        {"GATGTAAATGTAACC", "FNN", {"2-7", "8-13", "No more ORF found! | Serach results..."}},
        // Find next before any Find walks from position 3 (LastORFStart 0 + 3).
        {"ATGTAAATGTAA", "N", {"7-12"}},
    };
    for (const auto &c : cases) {
        FindDialogState d;
        EXPECT_EQ(press(d, c.text, orf, c.buttons), c.expected) << c.text;
    }
}

TEST(OrfSearch, ModeFollowsTheEntryOnEachPress) {
    FindDialogState d;
    const std::string text = "ATGATGTAA";
    EXPECT_EQ(press(d, text, std::string(kOrfModeEntry), "F"), Lines{"1-9"});
    // The ORF hit leaves FindNextStart alone, so the text search resumes from position 1.
    EXPECT_EQ(press(d, text, "TGA", "N"), Lines{"2-4"});
}

TEST(OrfSearch, ScannerMatchesLiteralScanOnRandomTextsAndResumes) {
    std::mt19937 rng(12345);
    const char alphabet[] = "ACGTacgtN";
    for (int round = 0; round < 400; ++round) {
        std::string t(rng() % 60, 'A');
        const int kinds = round % 2 ? 4 : 9; // upper-case only, or mixed case with N
        for (char &c : t)
            c = alphabet[rng() % static_cast<unsigned>(kinds)];
        OrfScanner scanner;
        for (int f0 = 0; f0 <= 3; ++f0)
            for (std::size_t r = 1; r <= t.size() + 4; ++r) {
                const auto want = literalScanORF(t, f0, r);
                const auto got = scanner.scan(t, f0, r);
                ASSERT_EQ(got.has_value(), want.has_value()) << t << " f0=" << f0 << " r=" << r;
                if (want) {
                    EXPECT_EQ(got->frame, want->frame);
                    EXPECT_EQ(got->walkPos, want->walkPos);
                    EXPECT_EQ(got->first, want->first);
                    EXPECT_EQ(got->last, want->last);
                }
            }
    }
}

TEST(TextSearch, RememberedHitsMatchALiteralWalk) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        std::string t(rng() % 40, 'A'), p(1 + rng() % 3, 'a');
        for (char &c : t)
            c = "ACac"[rng() % 4];
        for (char &c : p)
            c = "ACac"[rng() % 4];
        // The literal walk: every start i where the stretch is the pattern's upper or lower form.
        std::string up = p, low = p;
        for (char &c : up)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char &c : low)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Lines want;
        for (std::size_t i = 0; i + p.size() <= t.size(); ++i)
            if (t.compare(i, p.size(), up) == 0 || t.compare(i, p.size(), low) == 0)
                want.push_back(std::to_string(i + 1) + "-" + std::to_string(i + p.size()));
        Lines got;
        FindDialogState d;
        for (FindOutcome o = d.find(t, p); o.found; o = d.findNext(t, p, true))
            got.push_back(std::to_string(o.first) + "-" + std::to_string(o.first + o.length - 1));
        EXPECT_EQ(got, want) << t << " / " << p;
    }
}

TEST(OrfSearch, ScannerNoticesAChangedText) {
    FindDialogState d;
    const std::string orf(kOrfModeEntry);
    EXPECT_EQ(press(d, "ATGAAAAAA", orf, "F"), Lines{"No ORF found! | Search results..."});
    EXPECT_EQ(press(d, "ATGAAATAA", orf, "F"), Lines{"1-9"});
}
