// basepad-cli's argument handling, in process: the input is a command line, one argument per line,
// run in a scratch folder that holds small sequence and alignment files under fixed names. Arguments
// cannot leave that folder ("/" becomes "_"), and what a run writes there is removed after it.
#include "FuzzSupport.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "cli/Cli.h"

namespace {

namespace fs = std::filesystem;

// These files are rewritten before every run, and their names are the only ones the cleanup after
// a run keeps.
const std::pair<const char *, const char *> kInputs[] = {
    {"in.dna", "Created by Seqlore, Date: 2026/1/2, 60bp DNA Sequence..\r\n"
               "ATGGCGAATTCCGGATCCAAGCTTGCATGCCTGCAGGTCGACTCTAGAGGATCCCCGGGTAC"},
    {"in.pro", ">p1\nMVLSPADKTNVKAAWGKVGAHAGEYGAEALERMFLSFPTTKTYFPHF\n"},
    {"in2.pro", ">p2\nMVHLTPEEKSAVTALWGKVNVDEVGGEALGRLLVVYPWTQRFFESF\n"},
    {"aln.fa", ">a\nACGTACGTAC\n>b\nACGTTCGTAC\n>c\nACTTCGA\n"},
    {"rec.gb", "LOCUS       pX 40 bp    DNA     circular SYN 01-JAN-2026\nFEATURES             Location/Qualifiers\n"
               "     CDS             join(3..8,20..40)\n                     /gene=\"g\"\n"
               "     misc_feature    complement(10..15)\nORIGIN\n        1 gaattcgtac ggatccacgt atgaaagggt "
               "ttaaattgaa\n//\nLOCUS       r2 8 bp DNA linear\nORIGIN\n        1 acgtacgt\n//\n"},
};

// The work folder lives for the whole process, and its path is the parent of a file path inside
// it. The lambda runs once, moving the working folder there so relative arguments resolve inside
// it.
const fs::path &scratch() {
    static basepad::align::WorkFolder keep;
    static const fs::path folder = [] {
        fs::path path = fs::path(keep.filePath("x")).parent_path();
        fs::current_path(path);
        return path;
    }();
    return folder;
}

} // namespace

// The inputs are rewritten each time, so a previous run that overwrote or truncated one cannot
// change the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const fs::path &folder = scratch();
    std::set<std::string> inputs;
    for (const auto &[name, text] : kInputs) {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << text;
        inputs.insert(name);
    }

    // The vector starts with one empty argument for the first line's bytes, and each newline opens
    // a new one. For example, "a\n\nb" gives "a", "" and "b".
    std::vector<std::string> args(1);
    for (char c : basepad::fuzz::bytesOf(data, size)) {
        if (c == '\n')
            args.emplace_back();
        else
            args.back().push_back(c == '/' ? '_' : c);
    }
    // Only one trailing empty argument is dropped, so "a\n" gives just "a". Empty input leaves no
    // arguments, which exercises the missing-command path.
    if (args.back().empty())
        args.pop_back();

    std::ostringstream out, err;
    const int status = basepad::cli::run(args, out, err);
    // Any exit status other than the three defined codes stops the fuzzer.
    basepad::fuzz::check(status == basepad::cli::kExitOk || status == basepad::cli::kExitFailure ||
                         status == basepad::cli::kExitUsage);

    // The error_code overloads keep a failed listing or removal from throwing. Every entry not
    // named in kInputs is removed, folders included.
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec))
        if (!inputs.count(entry.path().filename().string()))
            fs::remove_all(entry.path(), ec);
    return 0;
}
