// A sequence file read, checked and taken into the engine's arrays.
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
#include "core/align/ExchangeFormats.h"
#include "core/align/SequenceFormats.h"
#include "core/util/SafeFile.h"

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
    if (ok && S_ISREG(st.st_mode))
        content.reserve(static_cast<std::size_t>(st.st_size));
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

LoadResult loadSequenceFile(Engine &engine, const std::string &path, bool append) {
    if (path.empty())
        return {};
    std::string content;
    // Refused before anything is read, with the size it has.
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                          static_cast<std::uint64_t>(st.st_size) > kMaxReadBytes) {
        engine.showError("%s", fileTooLargeMessage(static_cast<std::uint64_t>(st.st_size)).c_str());
        return {};
    }
    try {
        if (!readWholeFile(path, content)) {
            engine.showError("Could not open sequence file %s", path.c_str());
            return {};
        }
    } catch (const std::bad_alloc &) {
        engine.showFatal("Out of memory\n");
        return {};
    }
    // Stockholm and PHYLIP files are read as the FASTA text they amount to.
    if (auto pearson = exchangeFormatAsPearson(content))
        return loadSequences(engine, *pearson, append);
    return loadSequences(engine, content, append);
}

namespace {

/// The sequences of one load, read and encoded but not yet taken into the engine.
struct ReadBatch {
    std::vector<ReadSequence> sequences; ///< names and titles (the texts are dropped once encoded)
    std::vector<std::vector<signed char>> residues;
    std::size_t longest = 0;     ///< longest sequence, the held ones included
    std::size_t longestName = 0; ///< longest name of the held sequences (the read ones are added later)
};

/// Reads count sequences of the format for indexes first on. The first sequence of a replacing load
/// decides the engine's type, and the GDE reader of the sequences after it already goes by that type.
ReadBatch readBatch(Engine &engine, SequenceFileReader &reader, SeqFormat format, int count, int first) {
    ReadBatch batch;
    for (int i = 1; i < first; ++i) {
        batch.longest = std::max(batch.longest, static_cast<std::size_t>(engine.sequences.lengths[i]));
        batch.longestName = std::max(batch.longestName, engine.sequences.names[i].size());
    }
    batch.sequences.reserve(count);
    batch.residues.reserve(count);
    for (int k = 1; k <= count; ++k) {
        auto seq = reader.readSequence(format, k, engine.sequences.isDna);
        batch.longest = std::max(batch.longest, seq.text.size());
        if (first + k - 1 == 1)
            engine.sequences.isDna = isNucleotideText(seq.text);
        batch.residues.push_back(encodeResidues(seq.text));
        seq.text = std::string();
        batch.sequences.push_back(std::move(seq));
    }
    return batch;
}

/// Throws std::bad_alloc for a load the stages could not hold.
void refuseOversized(const ReadBatch &batch, int first, int count) {
    // Sequences and alignment columns are counted in ints by every stage.
    if (batch.longest > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2))
        throw std::bad_alloc();
    // The distance matrix is zero-filled as it is made; one larger than the machine's memory would not
    // fail cleanly but bring the system down, so it is refused as out of memory.
    const auto side = static_cast<double>(first) + count;
    if (side * side * sizeof(double) > physicalMemoryBytes())
        throw std::bad_alloc();
}

/// The smallest index whose name (its first 30 characters) comes again among the held and the read
/// sequences, 0 when none does: so the first pair in order (i ascending, then j) is the one reported.
int firstRepeatedName(const Engine &engine, const ReadBatch &batch, int first, int total) {
    auto nameOf = [&](int i) -> const std::string & {
        return i < first ? engine.sequences.names[i] : batch.sequences[i - first].name;
    };
    std::unordered_map<std::string_view, int> firstIndex;
    int duplicate = 0;
    for (int i = 1; i <= total; ++i) {
        auto [it, inserted] = firstIndex.emplace(std::string_view(nameOf(i)).substr(0, 30), i);
        if (!inserted && (duplicate == 0 || it->second < duplicate))
            duplicate = it->second;
    }
    return duplicate;
}

/// Builds the engine's new arrays aside, then swaps them in: nothing after the swaps can fail, and a
/// failure before them leaves the engine as it was.
void takeIn(Engine &e, ReadBatch &batch, int first, bool append) {
    const int count = static_cast<int>(batch.sequences.size());
    const int total = first - 1 + count;
    std::size_t nameLength = batch.longestName;
    for (const auto &seq : batch.sequences)
        nameLength = std::max(nameLength, seq.name.size());

    const std::size_t size = static_cast<std::size_t>(total) + 1;
    auto lengths = append ? e.sequences.lengths : std::vector<int>{0};
    auto names = append ? e.sequences.names : std::vector<std::string>(1);
    auto titles = append ? e.sequences.titles : std::vector<std::string>(1);
    auto order = append ? e.result.outputOrder : std::vector<int>{0};
    auto weights = append ? e.result.weights : std::vector<int>{100};
    std::vector<std::vector<double>> dist;
    // The held residue arrays are moved, not copied, and given back if anything fails.
    std::vector<std::vector<signed char>> codes(1);
    if (append)
        codes = std::move(e.sequences.residues);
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
            if (append && i < e.result.distances.size()) {
                dist.push_back(e.result.distances[i]);
                dist.back().resize(size, 0.0);
            } else {
                dist.emplace_back(size, 0.0);
            }
        }
        for (int k = 0; k < count; ++k) {
            int i = first + k;
            lengths.push_back(static_cast<int>(batch.residues[k].size() - 2));
            names.push_back(std::move(batch.sequences[k].name));
            titles.push_back(std::move(batch.sequences[k].title));
            order.push_back(i);
            weights.push_back(100);
        }
    } catch (...) {
        if (append)
            e.sequences.residues = std::move(codes);
        throw;
    }
    for (auto &r : batch.residues)
        codes.push_back(std::move(r));

    e.sequences.lengths.swap(lengths);
    e.sequences.residues.swap(codes);
    e.sequences.names.swap(names);
    e.sequences.titles.swap(titles);
    e.result.outputOrder.swap(order);
    e.result.weights.swap(weights);
    e.result.distances.swap(dist);
    e.sequences.count = total;
    e.sequences.maxAlnLength = static_cast<int>(batch.longest * 2);
    e.sequences.maxNameLength = std::max(append ? e.sequences.maxNameLength : 0, static_cast<int>(nameLength));
    if (e.sequences.maxNameLength < 10)
        e.sequences.maxNameLength = 10;
}

/// The load proper: loaded with the number of sequences taken in, noSequences when none was found,
/// failed on a repeated name. Messages other than the repeated name's are left to the caller.
LoadResult readAndTakeIn(Engine &engine, std::string_view content, bool append) {
    const int first = append ? engine.sequences.count + 1 : 1;
    SequenceFileReader reader(content, engine.tables.residueFilter);
    int count = 0;
    const SeqFormat format = reader.detectFormat(engine, count);
    engine.showStatus("Sequence format is %s", formatName(format));
    if (count <= 0)
        return {LoadStatus::noSequences, 0};

    ReadBatch batch = readBatch(engine, reader, format, count, first);
    refuseOversized(batch, first, count);
    if (const int repeated = firstRepeatedName(engine, batch, first, first - 1 + count)) {
        const std::string &name =
            repeated < first ? engine.sequences.names[repeated] : batch.sequences[repeated - first].name;
        engine.showError("Multiple sequences found with same name, %s (first %d chars are significant)", name.c_str(),
                         30);
        return {LoadStatus::failed, 0};
    }
    takeIn(engine, batch, first, append);
    return {LoadStatus::loaded, count};
}

} // namespace

// Everything is read and checked before the held state is touched, so a failed load leaves the engine
// as it was; so does its type.
LoadResult loadSequences(Engine &engine, std::string_view content, bool append) {
    Engine::Sequences &sequences = engine.sequences;
    const bool heldIsDna = sequences.isDna;
    LoadResult load;
    try {
        load = readAndTakeIn(engine, content, append);
    } catch (const std::bad_alloc &) {
        engine.showFatal("Out of memory\n");
        load = {};
    }
    if (!load.loaded())
        sequences.isDna = heldIsDna;
    if (load.status == LoadStatus::failed)
        return {};
    if (load.status == LoadStatus::noSequences) {
        engine.showError("No sequences in file!  Bad format?");
        return {LoadStatus::noSequences, 0};
    }
    engine.showStatus("Sequences assumed to be %s", sequences.isDna ? "DNA" : "PROTEIN");
    engine.penalties.gapOpen = engine.params.gapOpen.forType(sequences.isDna);
    engine.penalties.gapExt = engine.params.gapExt.forType(sequences.isDna);
    return load;
}

} // namespace basepad::align
