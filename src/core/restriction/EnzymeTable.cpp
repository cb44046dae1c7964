/*
 * Holds the built-in enzyme list as one compile-time array of name and recognition-site pairs,
 * handed out by reference so every caller reads the same rows in the same order.
 */
#include "core/restriction/EnzymeTable.h"

namespace basepad {

const std::array<Enzyme, kEnzymeCount> &enzymeTable() {
    // The function-local static constexpr array is built at compile time and lives for the whole
    // program, so the returned reference never dangles. Its size is fixed by kEnzymeCount, so a
    // row added without raising that constant fails to compile.
    static constexpr std::array<Enzyme, kEnzymeCount> table = {{
        {"Aat II", "GACGTC"},   {"Acc III", "TCCGGA"},  {"Acc65 I", "GGTACC"},   {"Alu I", "AGCT"},
        {"Alw I", "GGATC"},     {"Alw44 I", "GTGCAC"},  {"Apa I", "GGGCCC"},     {"Bal I", "TGGCCA"},
        {"BamH I", "GGATCC"},   {"Bbu I", "GGATGC"},    {"Bcl I", "TGATCA"},     {"Bgl II", "AGATCT"},
        {"BsaM I", "GAATGC"},   {"BssH II", "GCGCGC"},  {"BstZ I", "CGGCCG"},    {"Cfo I", "GCGC"},
        {"Cla I", "ATCGAT"},    {"Csp45 I", "TTCGAA"},  {"Dra I", "TTTAAA"},     {"Eco47 III", "AGCGCT"},
        {"Eco52 I", "CGGCCG"},  {"Eco72 I", "CACGTG"},  {"EcoR I", "GAATTC"},    {"EcoR V", "GATATC"},
        {"Fok I", "GGATG"},     {"Hae III", "GGCC"},    {"Hha I", "GCGC"},       {"Hind III", "AAGCTT"},
        {"Hpa I", "GTTAAC"},    {"Hpa II", "CCGG"},     {"Kpn I", "GGTACC"},     {"Mbo I", "GATC"},
        {"Mlu I", "ACGCGT"},    {"Nar I", "GGCGCC"},    {"Nco I", "CCATGG"},     {"Nde I", "CATATG"},
        {"Nhe I", "GCTAGC"},    {"Not I", "GCGGCCGC"},  {"Nsi I", "ATGCAT"},     {"Pst I", "CTGCAG"},
        {"Pvu I", "CGATCG"},    {"Pvu II", "CAGCTG"},   {"Rsa I", "GTAC"},       {"Sac I", "GAGCTC"},
        {"Sac II", "CCGCGG"},   {"Sal I", "GTCGAC"},    {"Sau 3A", "GATC"},      {"Sca I", "AGTACT"},
        {"Sma I", "CCCGGG"},    {"SnaB I", "TACGTA"},   {"Spe I", "ACTAGT"},     {"Sph I", "GCATGC"},
        {"Spo I", "TCGCGA"},    {"Ssp I", "AATATT"},    {"Stu I", "AGGCCT"},     {"Taq I", "TCGA"},
        {"Vsp I", "ATTAAT"},    {"Xba I", "TCTAGA"},    {"Xho I", "CTCGAG"},
    }};
    return table;
}

} // namespace basepad
