#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/primers/NearestNeighbour.h"

namespace basepad::primers {

class WordCounts;

/// The settings of the penalty-ranked design mode, with their defaults.
struct DesignSettings {
    int minSize = 18, optSize = 20, maxSize = 27;
    double minTm = 57, optTm = 60, maxTm = 63;
    double minGc = 20, maxGc = 80;
    std::vector<std::pair<long long, long long>> productRanges =
        std::vector(1, std::pair<long long, long long>(100, 300));
    DuplexConditions conditions;
    int numReturn = 5;
    double maxSelfAnyTm = 47, maxSelfEndTm = 47, maxHairpinTm = 47;
    double maxPairAnyTm = 47, maxPairEndTm = 47;
    double maxTmDifference = 5;
    int maxPolyX = 5;
    /// Reject a primer with another binding site on the template and a pair that makes other than one
    /// product there.
    bool checkTemplateSites = true;
};

/// Reads TAG=VALUE lines into settings: PRIMER_MIN_SIZE, PRIMER_OPT_SIZE, PRIMER_MAX_SIZE, PRIMER_MIN_TM,
/// PRIMER_OPT_TM, PRIMER_MAX_TM, PRIMER_MIN_GC, PRIMER_MAX_GC, PRIMER_PRODUCT_SIZE_RANGE (ranges A-B
/// separated by blanks), PRIMER_SALT_MONOVALENT, PRIMER_SALT_DIVALENT, PRIMER_DNTP_CONC, PRIMER_DNA_CONC,
/// PRIMER_NUM_RETURN, PRIMER_MAX_POLY_X, PRIMER_PAIR_MAX_DIFF_TM and the five structure limits
/// (PRIMER_MAX_SELF_ANY_TH, PRIMER_MAX_SELF_END_TH, PRIMER_MAX_HAIRPIN_TH, PRIMER_PAIR_MAX_COMPL_ANY_TH,
/// PRIMER_PAIR_MAX_COMPL_END_TH). Blank lines and a lone "=" (end of record) are skipped. Returns why the
/// text is refused (an unknown tag by name, a value that does not read, settings that contradict each
/// other); empty when it is read.
std::string readDesignSettings(std::string_view text, DesignSettings &settings);

/// Why settings cannot be designed with; empty when they can.
std::string designSettingsProblem(const DesignSettings &settings);

/// One designed primer, 5' to 3'.
struct DesignedPrimer {
    std::string sequence;
    long long start = 0; ///< 0-based top-strand position of the 5' end (the rightmost base for a right primer)
    double tm = 0;
    double gcPercent = 0;
    double penalty = 0;
    double selfAnyTm = 0, selfEndTm = 0, hairpinTm = 0; ///< 0 where nothing forms
    double endStability = 0;
};

struct DesignedPair {
    DesignedPrimer left, right;
    double penalty = 0;
    double pairAnyTm = 0, pairEndTm = 0;
    long long productSize = 0;
    double productTm = 0;
};

/// Why candidates fell out, in the order the checks run, and how many were considered and kept.
struct DesignCounts {
    long long considered = 0;
    std::vector<std::pair<std::string, long long>> rejected; ///< reason -> count, only reasons that occurred
    long long ok = 0;

    void reject(const std::string &reason);
    /// "considered 1360, low tm 311, high tm 432, ok 611"
    std::string text() const;
};

struct DesignResult {
    std::string problem; ///< non-empty when nothing was designed because the input was refused
    std::vector<DesignedPair> pairs;
    DesignCounts left, right, pair;
};

/// Designs primer pairs inside the region [regionStart, regionStart + regionLength) of text, ranked by
/// penalty: each primer |Tm - optimum| + |length - optimum|, a pair the sum of its primers'. library,
/// when given, holds words a primer must not end on (a mispriming library).
DesignResult designPrimerPairs(std::string_view text, long long regionStart, long long regionLength,
                               const DesignSettings &settings, const WordCounts *library = nullptr);

/// One pair as the design command prints it: RANK, PENALTY, LEFT, LEFT_START, LEFT_TM, RIGHT,
/// RIGHT_START, RIGHT_TM, PRODUCT_SIZE, PRODUCT_TM separated by TABs (starts 1-based).
std::string designedPairLine(int rank, const DesignedPair &pair);

} // namespace basepad::primers
