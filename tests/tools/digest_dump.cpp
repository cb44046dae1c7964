// Not a test: single-enzyme digests of one record with every enzyme of a set, for
// tools/digest_check.py to hold against Biopython's catalyse. One line per enzyme that cuts:
// NAME<TAB>fragment top strands, comma-separated<TAB>each cut's end as KIND:OVERHANG (5, 3 or b).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/cloning/Digest.h"
#include "core/documents/SequenceRecords.h"
#include "core/util/Ascii.h"

int main(int argc, char **argv) {
    using namespace basepad;
    if (argc != 4) {
        std::cerr << "usage: digest_dump SET linear|circular FILE\n";
        return 2;
    }
    const auto set = enzymeSet(argv[1]);
    std::ifstream f(argv[3], std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(f), {}};
    if (!set || content.empty()) {
        std::cerr << "unknown set or empty file\n";
        return 2;
    }
    const bool circular = std::string(argv[2]) == "circular";
    const std::string sequence =
        asciiUpper(readRecords(content, detectRecordFormat(content), SeqKind::Dna).at(0).sequence);
    for (const auto *enzyme : *set) {
        const auto fragments = digestFragments(sequence, circular, {enzyme});
        if (fragments.empty())
            continue;
        std::string pieces, ends;
        for (const auto &piece : fragments) {
            std::string bases;
            for (std::size_t i = 0; i < piece.length; ++i)
                bases.push_back(sequence[(piece.from + i) % sequence.size()]);
            pieces += (pieces.empty() ? "" : ",") + bases;
            if (piece.left) {
                const char kind = piece.left->kind == OverhangKind::FivePrime    ? '5'
                                  : piece.left->kind == OverhangKind::ThreePrime ? '3'
                                                                                 : 'b';
                ends += (ends.empty() ? "" : ",") + std::string(1, kind) + ":" + piece.left->overhang;
            }
        }
        std::cout << enzyme->name << '\t' << pieces << '\t' << ends << '\n';
    }
    return 0;
}
