/*
 * Derives the gap opening and extension penalties of each column for one profile of an alignment
 * step. columnGapPenalties first counts the gapped rows in every column. For protein rows it then
 * applies residueGapFactors, which scales opening by the residues present, and
 * hydrophilicStretches, which halves opening inside hydrophilic runs. gapDistanceMarks raises
 * opening near gapped columns, and gapped columns themselves get lower penalties. Results go to
 * the gap entries of profile rows 1..L, after which row 0 and row L are set to zero.
 */
#include "core/align/GapPenalties.h"

#include <string_view>

#include "core/align/ScoreMatrices.h"

namespace basepad::align {

namespace {

// Per-residue opening weights: a residue with a low value makes a gap beside it cheaper.
int residueGapWeight(char letter) {
    switch (letter) {
    case 'A': return 87;
    case 'C': return 87;
    case 'D': return 104;
    case 'E': return 69;
    case 'F': return 80;
    case 'G': return 139;
    case 'H': return 100;
    case 'K': return 104;
    case 'I': return 68;
    case 'L': return 79;
    case 'M': return 71;
    case 'N': return 137;
    case 'P': return 126;
    case 'Q': return 93;
    case 'R': return 128;
    case 'S': return 124;
    case 'T': return 111;
    case 'V': return 75;
    case 'Y': return 100;
    case 'W': return 77;
    default: return -1;
    }
}

// Letter of a residue code, or 0 for gap codes and anything outside the alphabet.
char letterOf(int code) {
    const std::string_view alphabet(residueAlphabet);
    return code >= 0 && code < static_cast<int>(alphabet.size()) ? alphabet[static_cast<std::size_t>(code)] : 0;
}

bool isResidue(int code) { return code >= 0 && code <= kMaxResidueCode; }

} // namespace

std::vector<int> residueGapFactors(const StepRows &rows, int first, int last, int L) {
    std::vector<int> factor(static_cast<std::size_t>(L) + 2, 0);
    const int n = last - first;
    if (n <= 0)
        return factor;
    for (int c = 0; c < L; ++c) {
        int sum = 0;
        for (int r = first; r < last; ++r) {
            const int code = rows.codeAt(r, c);
            if (!isResidue(code))
                continue;
            // Gap codes and letters without a weight add nothing but still count in n. Example:
            // two rows holding G (139) and A (87) give (41 + 93) / 2 = 67, an opening factor of
            // 0.67.
            const int t = residueGapWeight(letterOf(code));
            if (t >= 0)
                sum += 180 - t;
        }
        // Integer division truncates the average.
        factor[c] = sum / n;
    }
    return factor;
}

std::vector<int> hydrophilicStretches(const StepRows &rows, int first, int last, int L, const std::string &residues) {
    std::vector<int> score(static_cast<std::size_t>(L) + 2, 0);
    const int n = last - first;
    if (n <= 0)
        return score;
    auto hydrophilic = [&](int code) {
        const char letter = letterOf(code);
        return letter != 0 && residues.find(letter) != std::string::npos;
    };
    for (int r = first; r < last; ++r) {
        int c = 0;
        while (c < L) {
            if (!hydrophilic(rows.codeAt(r, c))) {
                ++c;
                continue;
            }
            int end = c;
            while (end < L && hydrophilic(rows.codeAt(r, end)))
                ++end;
            // Only runs of four or more hydrophilic residues score. A run of exactly three adds
            // nothing.
            if (end - c > 3)
                for (int k = c; k < end; ++k)
                    score[k] += 100;
            c = end;
        }
    }
    for (int c = 0; c < L; ++c)
        score[c] = static_cast<int>(static_cast<float>(score[c]) / static_cast<float>(n));
    return score;
}

// Example with separation 3 and gaps [0,0,0,2,0,0]: the marks come out [0,-2,-1,2,-1,-2]. A column
// between two gapped runs keeps the mark written by the later run, because its before-marks
// overwrite the earlier run's after-marks.
std::vector<int> gapDistanceMarks(const std::vector<int> &gaps, int L, int separation) {
    std::vector<int> marks(static_cast<std::size_t>(L) + 2, 0);
    int c = 0;
    while (c < L) {
        if (gaps[c] == 0) {
            marks[c] = 0;
            ++c;
            continue;
        }
        for (int d = separation - 1; d >= 1; --d) {
            const int p = c - d;
            if (p >= 0 && gaps[p] == 0)
                marks[p] = -d;
        }
        while (c < L && gaps[c] > 0) {
            marks[c] = gaps[c];
            ++c;
        }
        int d = 1;
        for (; d <= separation; ++d) {
            const int p = c + d - 1;
            if (p >= L || gaps[p] > 0)
                break;
            marks[p] = -d;
        }
        // c lands on the first column past the after-marks, or on the next gapped column when the
        // loop broke on one.
        c += d - 1;
    }
    return marks;
}

void columnGapPenalties(const GapRules &rules, const StepRows &rows, int first, int last, int L, int baseOpen,
                        int baseExt, std::vector<int> &gaps, Profile &profile) {
    const int n = last - first;
    // gaps grows to L entries if it is shorter. Only the first L entries are reset and used.
    if (static_cast<int>(gaps.size()) < L)
        gaps.resize(static_cast<std::size_t>(L), 0);
    for (int c = 0; c < L; ++c)
        gaps[c] = 0;
    for (int r = first; r < last; ++r) {
        int from = 0, to = L - 1;
        if (!rules.endGapPenalties) {
            from = -1;
            for (int c = 0; c < L; ++c)
                if (isResidue(rows.codeAt(r, c))) {
                    if (from < 0)
                        from = c;
                    to = c;
                }
            if (from < 0)
                continue; // a row without residues counts no gap at all
        }
        for (int c = from; c <= to; ++c) {
            const int code = rows.codeAt(r, c);
            // Any code outside 0..kMaxResidueCode counts as a gap here, not just the two gap
            // codes.
            if (code < 0 || code > kMaxResidueCode)
                ++gaps[c];
        }
    }

    std::vector<int> residueFactor, hydroScore, marks;
    // For DNA both residue-based vectors stay empty. This is consistent because localGapOpen is
    // only called when isDna is false.
    if (!rules.isDna) {
        if (!rules.noPositionGaps)
            residueFactor = residueGapFactors(rows, first, last, L);
        if (!rules.noHydrophilicGaps)
            hydroScore = hydrophilicStretches(rows, first, last, L, rules.hydrophilicResidues);
    }
    // When marks just copy gaps, no column gets a negative mark, so the increase near gaps never
    // applies.
    if (!rules.isDna && rules.gapSeparation > 0)
        marks = gapDistanceMarks(gaps, L, rules.gapSeparation);
    else
        marks.assign(gaps.begin(), gaps.begin() + L);

    auto localGapOpen = [&](int c) {
        double factor = 1.0;
        // A hydrophilic stretch takes precedence: such a column gets half the base opening
        // whatever its residue factor is.
        if (!rules.noHydrophilicGaps && hydroScore[c] > 0)
            factor = 0.5;
        else if (!rules.noPositionGaps)
            factor = residueFactor[c] * 0.01;
        return static_cast<int>(baseOpen * factor);
    };

    for (int c = 0; c < L; ++c) {
        int open, ext;
        if (marks[c] <= 0) {
            open = rules.isDna ? baseOpen : localGapOpen(c);
            ext = baseExt;
            if (marks[c] < 0) {
                const int d = -marks[c];
                // Example with separation 8: a column 2 away from a gap has its opening multiplied
                // by 2 * (8 - 2) / 8 + 2 = 3.5. At distance 8 the factor is 2.
                open = static_cast<int>(open * (2.0 * (rules.gapSeparation - d) / rules.gapSeparation + 2.0));
            }
        } else {
            // This branch runs only where gaps[c] > 0, which needs at least one row, so n is
            // nonzero. Example: 10 rows with 4 gapped gives 0.3 * 6 / 10 = 0.18 of baseOpen, and
            // extension is halved.
            const float factor = static_cast<float>(0.3 * (n - gaps[c]) / n);
            open = static_cast<int>(baseOpen * static_cast<double>(factor));
            ext = static_cast<int>(baseExt * 0.5);
        }
        // Penalties are floored at 1 inside the loop.
        profile[c + 1][kGapOpenEntry] = open < 1 ? 1 : open;
        profile[c + 1][kGapExtEntry] = ext < 1 ? 1 : ext;
    }
    // Row 0 and row L are zeroed last, so gaps before the first column and after the last cost
    // nothing. Row L loses the value the loop gave it.
    profile[0][kGapOpenEntry] = profile[0][kGapExtEntry] = 0;
    profile[L][kGapOpenEntry] = profile[L][kGapExtEntry] = 0;
}

} // namespace basepad::align
