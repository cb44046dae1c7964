#include "core/align/SequenceFormats.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <limits>
#include <new>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/align/Engine.h"
#include "core/align/TextLines.h"

namespace basepad::align {

namespace {

constexpr const char *kFormatNames[] = {"unknown", "EMBL/Swiss-Prot", "PIR", "Pearson", "GDE",
                                        "Clustal", "Pileup/MSF",      "RSF", "USER"};

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool beginsWith(std::string_view line, char c) {
    return !line.empty() && line.front() == c;
}
bool beginsWithId(std::string_view line, char) {
    return line.starts_with("ID");
}
bool beginsWithSq(std::string_view line, char) {
    return line.starts_with("SQ");
}
bool firstWordIsName(std::string_view line, char) {
    return firstWordEquals(line, "name");
}
bool firstWordIsSequence(std::string_view line, char) {
    return firstWordEquals(line, "sequence");
}

std::size_t skipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && isSpace(s[i]))
        ++i;
    return i;
}
std::size_t skipWord(std::string_view s, std::size_t i) {
    while (i < s.size() && !isSpace(s[i]))
        ++i;
    return i;
}

// The word that starts at the first non-blank from index from.
std::string_view wordFrom(std::string_view line, std::size_t from) {
    auto start = skipSpace(line, std::min(from, line.size()));
    return line.substr(start, skipWord(line, start) - start);
}

double physicalMemoryBytes() {
    long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 1e18;
}

bool endsWithTwoDots(std::string_view line) {
    return line.ends_with("..");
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

const char *formatName(int format) {
    return format >= 0 && format <= userFormat ? kFormatNames[format] : kFormatNames[0];
}

SequenceFileReader::SequenceFileReader(std::string_view content, const std::array<char, 128> &residueFilter)
    : lines_(content), filter_(residueFilter) {
    nonSequence_.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        nonSequence_.push_back(isNonSequenceLine(lines_[i]));
}

bool SequenceFileReader::readLine() {
    if (next_ >= lines_.size()) {
        // At the end nothing stays in the buffer, so a later search cannot find a stale header again.
        haveLine_ = false;
        return false;
    }
    line_ = lines_[next_++];
    haveLine_ = true;
    return true;
}

bool SequenceFileReader::readOnUntil(bool (*test)(std::string_view, char), char arg) {
    while (!(haveLine_ && test(line_, arg)))
        if (!readLine())
            return false;
    return true;
}

void SequenceFileReader::accept(std::string_view chars, std::string &text) const {
    for (char c : chars) {
        auto u = static_cast<unsigned char>(c);
        if (u < filter_.size() && filter_[u] != 0)
            text.push_back(filter_[u]);
    }
}

std::string SequenceFileReader::finishName(std::string_view raw, std::size_t maxLength) const {
    std::string name(raw.substr(0, maxLength));
    trimTrailingSpace(name);
    makeNameSafe(name);
    return name;
}

int SequenceFileReader::detectFormat(Engine &engine, int &count) {
    count = 0;
    std::size_t idx = 0;
    std::string_view line;
    while (idx < lines_.size()) {
        line = lines_[idx++];
        if (!nonSequence_[idx - 1])
            break;
    }
    std::string head(line);
    while (!head.empty() && !std::isgraph(static_cast<unsigned char>(head.back())))
        head.pop_back();
    for (std::size_t i = 0; i < head.size() && i < 7; ++i)
        head[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(head[i])));

    int format = unknownFormat;
    if (head.starts_with("ID"))
        format = emblFormat;
    else if (head.starts_with("CLUSTAL"))
        format = clustalFormat;
    else if (head.starts_with("PILEUP"))
        format = msfFormat;
    else if (head.starts_with("!!AA_MULTIPLE_ALIGNMENT")) {
        format = msfFormat;
        engine.isDna = false;
    } else if (head.starts_with("!!NA_MULTIPLE_ALIGNMENT")) {
        format = msfFormat;
        engine.isDna = true;
    } else if (head.find("MSF") != std::string::npos && head.ends_with(".."))
        format = msfFormat;
    else if (head.starts_with("!!RICH_SEQUENCE"))
        format = rsfFormat;
    else if (beginsWith(head, '>'))
        format = head.size() > 3 && head[3] == ';' ? pirFormat : pearsonFormat;
    else if (beginsWith(head, '%')) {
        format = gdeFormat;
        engine.isDna = false;
    } else if (beginsWith(head, '#')) {
        format = gdeFormat;
        engine.isDna = true;
    } else if (beginsWith(head, '"'))
        format = gdeFormat;
    else
        return unknownFormat;

    auto countFrom = [&](std::size_t from, auto test) {
        int n = 0;
        for (auto i = from; i < lines_.size(); ++i)
            n += test(lines_[i]) ? 1 : 0;
        return n;
    };
    switch (format) {
    case emblFormat:
        count = 1 + countFrom(idx, [](std::string_view l) { return l.starts_with("ID"); });
        break;
    case pearsonFormat:
        count = 1 + countFrom(idx, [](std::string_view l) { return beginsWith(l, '>'); });
        break;
    case gdeFormat: {
        char marker = engine.isDna ? '#' : '%';
        count = (beginsWith(head, '%') || beginsWith(head, '#') ? 1 : 0) +
                countFrom(idx, [marker](std::string_view l) { return beginsWith(l, marker); });
        break;
    }
    case pirFormat:
        count = countPir(engine, idx + 1);
        break;
    case clustalFormat: {
        // The line after the header is passed over before the count starts.
        auto i = idx + 1;
        while (i < lines_.size() && clustalNonSequence(i))
            ++i;
        int n = 0;
        while (i < lines_.size() && !clustalNonSequence(i)) {
            ++n;
            ++i;
        }
        count = i < lines_.size() ? n : 0; // a block that the file ends in is not counted
        break;
    }
    case msfFormat: {
        auto i = idx + 1;
        while (i < lines_.size() && !lines_[i].starts_with("//"))
            ++i;
        if (i < lines_.size())
            ++i;
        else
            break;
        while (i < lines_.size() && nonSequence_[i])
            ++i;
        int n = 0;
        while (i < lines_.size() && !nonSequence_[i]) {
            ++n;
            ++i;
        }
        count = i < lines_.size() ? n : 0;
        break;
    }
    case rsfFormat: {
        std::size_t i = 0;
        while (i < lines_.size() && !endsWithTwoDots(lines_[i]))
            ++i;
        if (i < lines_.size())
            count = countFrom(i + 1, [](std::string_view l) { return beginsWith(l, '{'); });
        break;
    }
    default:
        break;
    }
    next_ = 0;
    haveLine_ = false;
    return format;
}

int SequenceFileReader::countPir(Engine &engine, std::size_t i) {
    // Walks from line i to the sequence's "*" (true) or to the next ">" line or the end (false).
    auto reachesEndMarker = [this, &i] {
        while (i < lines_.size()) {
            auto l = lines_[i++];
            if (beginsWith(l, '>'))
                return false;
            if (l.find('*') != std::string_view::npos)
                return true;
        }
        return false;
    };
    if (!reachesEndMarker()) {
        engine.showError("PIR format sequence end marker '*'\nmissing for one or more sequences.");
        return 0;
    }
    int n = 1;
    while (i < lines_.size()) {
        if (!beginsWith(lines_[i++], '>'))
            continue;
        // A last sequence that the file ends in without "*" is as incomplete as one cut by a header.
        if (!reachesEndMarker()) {
            engine.showError("PIR format sequence end marker '*' missing for one or more sequences.");
            return 0;
        }
        ++n;
    }
    return n;
}

ReadSequence SequenceFileReader::readSequence(int format, int k, bool isDna) {
    switch (format) {
    case emblFormat:
        return readEmbl();
    case pirFormat:
        return readPir();
    case pearsonFormat:
        return readPearson();
    case gdeFormat:
        return readGde(isDna);
    case clustalFormat:
        return readBlocks(k, true);
    case msfFormat:
        return readBlocks(k, false);
    case rsfFormat:
        return readRsf();
    default:
        return {};
    }
}

ReadSequence SequenceFileReader::readEmbl() {
    ReadSequence seq;
    if (!readOnUntil(beginsWithId, 0))
        return seq;
    seq.name = finishName(wordFrom(line_, 5));
    if (!readOnUntil(beginsWithSq, 0))
        return seq;
    while (readLine()) {
        if (endsWithTwoDots(line_))
            continue;
        auto slash = line_.find('/');
        accept(line_.substr(0, slash), seq.text);
        if (slash != std::string_view::npos)
            break;
    }
    return seq;
}

ReadSequence SequenceFileReader::readPir() {
    ReadSequence seq;
    if (!readOnUntil([](std::string_view l, char) { return beginsWith(l, '>'); }, 0))
        return seq;
    auto from = skipSpace(line_, std::min<std::size_t>(4, line_.size()));
    seq.name = finishName(line_.substr(from));
    if (!readLine())
        return seq;
    seq.title = std::string(line_.substr(0, 60));
    while (readLine()) {
        auto star = line_.find('*');
        accept(line_.substr(0, star), seq.text);
        if (star != std::string_view::npos)
            break;
    }
    return seq;
}

ReadSequence SequenceFileReader::readPearson() {
    ReadSequence seq;
    if (!readOnUntil([](std::string_view l, char) { return beginsWith(l, '>'); }, 0))
        return seq;
    seq.name = finishName(wordFrom(line_, 1));
    while (readLine() && !beginsWith(line_, '>'))
        accept(line_, seq.text);
    return seq;
}

ReadSequence SequenceFileReader::readGde(bool isDna) {
    ReadSequence seq;
    if (!readOnUntil(beginsWith, isDna ? '#' : '%'))
        return seq;
    auto rest = line_.substr(1);
    seq.name = finishName(rest.substr(0, rest.find('(')));
    while (readLine() && !beginsWith(line_, '%') && !beginsWith(line_, '#') && !beginsWith(line_, '"'))
        accept(line_, seq.text);
    return seq;
}

ReadSequence SequenceFileReader::readBlocks(int k, bool clustal) {
    ReadSequence seq;
    const auto n = lines_.size();
    auto skipLine = [&](std::size_t i) { return clustal ? clustalNonSequence(i) : nonSequence_[i] != 0; };
    // Every sequence walks the whole file; with the next line of each kind looked up rather than read
    // line by line, that walk costs one step per block instead of one per line.
    if (nextSkip_.size() != n + 1) {
        nextSkip_.assign(n + 1, n);
        nextSequence_.assign(n + 1, n);
        for (auto i = n; i-- > 0;) {
            nextSkip_[i] = skipLine(i) ? i : nextSkip_[i + 1];
            nextSequence_[i] = skipLine(i) ? nextSequence_[i + 1] : i;
        }
    }
    std::size_t i = 0;
    if (clustal) {
        i = 1; // the header line
    } else {
        while (i < n && !lines_[i].starts_with("//"))
            ++i;
        if (i == n)
            return seq;
        ++i;
    }
    const auto ahead = static_cast<std::size_t>(std::max(k, 1) - 1);
    std::string mapped;
    while (true) {
        i = nextSequence_[std::min(i, n)];
        if (i >= n || n - i <= ahead)
            break;
        i += ahead;
        auto line = lines_[i];
        auto nameStart = skipSpace(line, 0);
        auto nameEnd = skipWord(line, nameStart);
        // In a ragged block the k-th line may be a blank or consensus line; it names nothing.
        if (!skipLine(i))
            seq.name = finishName(line.substr(nameStart, nameEnd - nameStart));
        if (clustal) {
            accept(wordFrom(line, nameEnd), seq.text);
        } else {
            mapped.assign(line.substr(nameEnd));
            for (char &c : mapped)
                c = (c == '.' || c == '~') ? '-' : c == '*' ? 'X' : c;
            accept(mapped, seq.text);
        }
        i = nextSkip_[i];
    }
    return seq;
}

ReadSequence SequenceFileReader::readRsf() {
    ReadSequence seq;
    if (!readOnUntil(beginsWith, '{') || !readOnUntil(firstWordIsName, 0))
        return seq;
    seq.name = finishName(wordFrom(line_, 5));
    if (!readOnUntil(firstWordIsSequence, 0))
        return seq;
    std::string mapped;
    while (readLine()) {
        auto brace = line_.find('}');
        mapped.assign(line_.substr(0, brace));
        std::replace(mapped.begin(), mapped.end(), '.', '-');
        accept(mapped, seq.text);
        if (brace != std::string_view::npos)
            break;
    }
    return seq;
}

bool isNucleotideText(std::string_view text) {
    std::size_t residues = 0, nucleotides = 0;
    for (char c : text) {
        if (c == '-')
            continue;
        ++residues;
        if (std::string_view("ACGTUN").find(c) != std::string_view::npos)
            ++nucleotides;
    }
    if (residues == 0 || nucleotides == 0)
        return false;
    auto ratio = static_cast<float>(static_cast<double>(nucleotides) / static_cast<double>(residues));
    return ratio >= 0.85;
}

std::vector<signed char> encodeResidues(std::string_view text) {
    std::vector<signed char> codes(text.size() + 2, 0);
    const std::string_view alphabet(residueAlphabet);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-') {
            codes[i + 1] = static_cast<signed char>(kGapCode2);
        } else {
            auto pos = text[i] == '\0' ? std::string_view::npos : alphabet.find(text[i]);
            codes[i + 1] = pos == std::string_view::npos ? -1 : static_cast<signed char>(pos);
        }
    }
    codes[text.size() + 1] = kEndMarker;
    return codes;
}

// Reads the file named by seqFileName for the sequences from index first on. Everything is read and
// checked before the held state is touched, so a failed load leaves the engine as it was.
int Engine::loadSequences(bool append) {
    const bool heldIsDna = isDna;
    int n = -1;
    try {
        n = [&]() -> int {
            const int first = append ? seqCount + 1 : 1;
            if (seqFileName.empty())
                return -1;
            std::string content;
            if (!readWholeFile(seqFileName, content)) {
                showError("Could not open sequence file %s", seqFileName.c_str());
                return -1;
            }
            SequenceFileReader reader(content, residueFilter);
            int count = 0;
            int format = reader.detectFormat(*this, count);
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
        return n;
    if (n > 0) {
        showStatus("Sequences assumed to be %s", isDna ? "DNA" : "PROTEIN");
        curGapOpen = params.gapopen.forType(isDna);
        curGapExt = params.gapext.forType(isDna);
    } else {
        showError("No sequences in file!  Bad format?");
    }
    return n;
}

} // namespace basepad::align
