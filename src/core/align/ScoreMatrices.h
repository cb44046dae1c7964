#pragma once
#include <array>
#include <span>
#include <string_view>

namespace basepad::align {

inline constexpr int kMaxResidueCode = 23, kGapCode1 = 30, kGapCode2 = 31;

/// The 32 x 32 working score table, indexed [residue code][residue code].
using ScoreTable = std::array<std::array<int, 32>, 32>;
/// Residue code of each letter of a matrix order; -1 past the order's last letter.
using IndexTable = std::array<int, 32>;

inline constexpr const char *protMatrixOrder = "ABCDEFGHIKLMNPQRSTVWXYZ", *dnaMatrixOrder = "ABCDGHKMNRSTUVWXY";
inline constexpr const char *residueAlphabet = "ABCDEFGHIKLMNPQRSTUVWXYZ-"; // residue code = index

/// A built-in matrix: the lower triangle, row by row, in its own matrix order
/// (protMatrixOrder: 276 values, dnaMatrixOrder: 153 values).
struct BuiltinMatrix {
    const char *name;
    std::span<const short> values;
};

/// "blosum30", "blosum40", "blosum45", "blosum62x2", "blosum80", "pam20", "pam60", "pam120", "pam350",
/// "identity", "gonnet1".."gonnet6" (gonnet5 = PAM 250, the Gonnet tables hold ten times the log-odds),
/// "iub", "plain". An unknown name throws std::out_of_range.
const BuiltinMatrix &builtinMatrix(std::string_view name);

/// Lays a packed matrix into the working table through the index table of its order, multiplied by
/// scale; with keepNegative false shifts the scores so that none is negative; gives the gap codes
/// neutral scores (0 against residues, 1 against each other). Sets matAverage to the negated average
/// mismatch score and returns the number of diagonal letters plus 1. The scaled values must fit an int.
int expandMatrix(std::span<const short> packed, const IndexTable &index, ScoreTable &table, bool keepNegative,
                 int scale, int &matAverage);

/// The index table of a matrix order (residue code of each letter, -1 after); used by engine init and tests.
/// A letter outside residueAlphabet (such as "*") gets -1.
IndexTable matrixIndexFor(std::string_view order);

} // namespace basepad::align
