// Engine::loadSequences: a sequence file read, checked and taken into the engine's arrays.
#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/align/Engine.h"
#include "core/align/SequenceFormats.h"

namespace basepad::align {

namespace {

double physicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 1e18;
}

// Reads a whole file; false when it cannot be opened or is a directory or a device (a device may never
// end). A pipe is read to its end, but the open does not wait: a named pipe that nobody writes to reads
// as empty instead of blocking the load for ever.
bool readWholeFile(const std::string &path, std::string &content) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) && !S_ISCHR(st.st_mode) && !S_ISBLK(st.st_mode);
    if (ok) {
        int flags = ::fcntl(fd, F_GETFL);
        ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
    }
    char buffer[1 << 16];
    while (ok) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            content.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0)
            break;
        else if (errno != EINTR)
            ok = false;
    }
    ::close(fd);
    return ok;
}

} // namespace

LoadResult Engine::loadSequenceFile(const std::string &path, bool append) {
    if (path.empty())
        return {};
    std::string content;
    try {
        if (!readWholeFile(path, content)) {
            showError("Could not open sequence file %s", path.c_str());
            return {};
        }
    } catch (const std::bad_alloc &) {
        showFatal("Out of memory\n");
        return {};
    }
    return loadSequences(content, append);
}

// Everything is read and checked before the held state is touched, so a failed load leaves the engine
// as it was.
LoadResult Engine::loadSequences(std::string_view content, bool append) {
    const bool heldIsDna = isDna;
    int n = -1;
    try {
        n = [&]() -> int {
            const int first = append ? seqCount + 1 : 1;
            SequenceFileReader reader(content, residueFilter);
            int count = 0;
            const SeqFormat format = reader.detectFormat(*this, count);
            showStatus("Sequence format is %s", formatName(format));
            if (count <= 0)
                return 0;

            std::size_t alnLength = 0, nameLength = 0;
            if (first > 1)
                for (int i = 1; i < first; ++i) {
                    alnLength = std::max(alnLength, static_cast<std::size_t>(seqLengths[i]));
                    nameLength = std::max(nameLength, seqNames[i].size());
                }
            std::vector<ReadSequence> read;
            std::vector<std::vector<signed char>> residues;
            read.reserve(count);
            residues.reserve(count);
            for (int k = 1; k <= count; ++k) {
                auto seq = reader.readSequence(format, k, isDna);
                alnLength = std::max(alnLength, seq.text.size());
                if (first + k - 1 == 1)
                    isDna = isNucleotideText(seq.text);
                residues.push_back(encodeResidues(seq.text));
                seq.text = std::string();
                read.push_back(std::move(seq));
            }
            // Sequences and alignment columns are counted in ints by every stage.
            if (alnLength > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2))
                throw std::bad_alloc();
            // The distance matrix is zero-filled as it is made; one larger than the machine's memory
            // would not fail cleanly but bring the system down, so it is refused as out of memory.
            const auto side = static_cast<double>(first) + count;
            if (side * side * sizeof(double) > physicalMemoryBytes())
                throw std::bad_alloc();

            // The first pair in order (i ascending, then j) is the one whose i is the smallest index
            // of a repeated name.
            const int total = first - 1 + count;
            auto nameOf = [&](int i) -> const std::string & { return i < first ? seqNames[i] : read[i - first].name; };
            std::unordered_map<std::string_view, int> firstIndex;
            int duplicate = 0;
            for (int i = 1; i <= total; ++i) {
                auto [it, inserted] = firstIndex.emplace(std::string_view(nameOf(i)).substr(0, 30), i);
                if (!inserted && (duplicate == 0 || it->second < duplicate))
                    duplicate = it->second;
            }
            if (duplicate != 0) {
                showError("Multiple sequences found with same name, %s (first %d chars are significant)",
                          nameOf(duplicate).c_str(), 30);
                return -1;
            }

            for (const auto &seq : read)
                nameLength = std::max(nameLength, seq.name.size());

            // Build the new arrays aside, then swap them in: nothing below the swaps can fail.
            const std::size_t size = static_cast<std::size_t>(total) + 1;
            auto lengths = append ? seqLengths : std::vector<int>{0};
            auto names = append ? seqNames : std::vector<std::string>(1);
            auto titles = append ? seqTitles : std::vector<std::string>(1);
            auto order = append ? outputOrder : std::vector<int>{0};
            auto weights = append ? seqWeights : std::vector<int>{100};
            std::vector<std::vector<double>> dist;
            // The held residue arrays are moved, not copied, and given back if anything fails.
            std::vector<std::vector<signed char>> codes(1);
            if (append)
                codes = std::move(seqResidues);
            try {
                lengths.resize(first);
                names.resize(first);
                titles.resize(first);
                order.resize(first);
                weights.resize(first, 100);
                codes.reserve(size);
                codes.resize(first);
                dist.reserve(size);
                for (std::size_t i = 0; i < size; ++i) {
                    if (append && i < distMatrix.size()) {
                        dist.push_back(distMatrix[i]);
                        dist.back().resize(size, 0.0);
                    } else {
                        dist.emplace_back(size, 0.0);
                    }
                }
                for (int k = 0; k < count; ++k) {
                    int i = first + k;
                    lengths.push_back(static_cast<int>(residues[k].size() - 2));
                    names.push_back(std::move(read[k].name));
                    titles.push_back(std::move(read[k].title));
                    order.push_back(i);
                    weights.push_back(100);
                }
            } catch (...) {
                if (append)
                    seqResidues = std::move(codes);
                throw;
            }
            for (auto &r : residues)
                codes.push_back(std::move(r));

            seqLengths.swap(lengths);
            seqResidues.swap(codes);
            seqNames.swap(names);
            seqTitles.swap(titles);
            outputOrder.swap(order);
            seqWeights.swap(weights);
            distMatrix.swap(dist);
            seqCount = total;
            maxAlnLength = static_cast<int>(alnLength * 2);
            maxNameLength = std::max(append ? maxNameLength : 0, static_cast<int>(nameLength));
            if (maxNameLength < 10)
                maxNameLength = 10;
            return count;
        }();
    } catch (const std::bad_alloc &) {
        showFatal("Out of memory\n");
        n = -1;
    }
    if (n <= 0)
        isDna = heldIsDna;
    if (n < 0)
        return {};
    if (n == 0) {
        showError("No sequences in file!  Bad format?");
        return {LoadStatus::noSequences, 0};
    }
    showStatus("Sequences assumed to be %s", isDna ? "DNA" : "PROTEIN");
    curGapOpen = params.gapOpen.forType(isDna);
    curGapExt = params.gapExt.forType(isDna);
    return {LoadStatus::loaded, n};
}

} // namespace basepad::align
