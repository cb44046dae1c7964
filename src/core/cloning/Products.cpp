#include "core/cloning/Products.h"

#include <algorithm>
#include <optional>

#include "core/documents/FeatureSpans.h"
#include "core/documents/RecordWriters.h"
#include "core/restriction/Iupac.h"
#include "core/util/Ascii.h"
#include "core/util/Sha1.h"

namespace basepad {
namespace {

struct Span {
    std::size_t start = 0; // 0-based
    std::size_t end = 0;   // exclusive
};

bool isComplement(std::string_view location) { return location.rfind("complement(", 0) == 0; }

// A feature's spans on a circular sequence of the given length; one that runs across the origin
// comes as two spans.
std::vector<Span> spansOf(std::string_view location, std::size_t length) {
    std::vector<Span> out;
    for (const auto &s : featureSpans(location, length, true))
        out.push_back({s.start, s.end});
    return out;
}

std::string locationText(const std::vector<Span> &spans, bool complement) {
    std::string text;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if (i)
            text += ",";
        text += spans[i].end - spans[i].start == 1
                    ? std::to_string(spans[i].start + 1)
                    : std::to_string(spans[i].start + 1) + ".." + std::to_string(spans[i].end);
    }
    if (spans.size() > 1)
        text = "join(" + text + ")";
    return complement ? "complement(" + text + ")" : text;
}

// Where a part's base lands in the product, or nothing when the piece does not hold it.
std::optional<std::size_t> placed(const ProductPiece &piece, std::size_t partLength, std::size_t base) {
    const std::size_t offset = (base + partLength - piece.from % partLength) % partLength;
    if (offset >= piece.length)
        return std::nullopt;
    return piece.at + (piece.reversed ? piece.length - 1 - offset : offset);
}

} // namespace

std::size_t smallestRotation(std::string_view s) {
    // Two candidate starts i < j race; a mismatch after k equal letters rules out the loser and
    // the k starts after it (the classic minimum-expression algorithm).
    const std::size_t n = s.size();
    std::size_t i = 0, j = 1, k = 0;
    while (i < n && j < n && k < n) {
        const char a = s[(i + k) % n], b = s[(j + k) % n];
        if (a == b) {
            ++k;
            continue;
        }
        if (a > b)
            i += k + 1;
        else
            j += k + 1;
        if (i == j)
            ++j;
        k = 0;
    }
    return std::min(i, j) % std::max<std::size_t>(n, 1);
}

std::string canonicalChecksum(std::string_view sequence, bool circular) {
    std::string top = asciiUpper(sequence);
    std::string bottom = iupacReverseComplement(top);
    if (circular) {
        std::rotate(top.begin(), top.begin() + static_cast<std::ptrdiff_t>(smallestRotation(top)), top.end());
        std::rotate(bottom.begin(), bottom.begin() + static_cast<std::ptrdiff_t>(smallestRotation(bottom)),
                    bottom.end());
    }
    return sha1Hex(std::min(top, bottom));
}

std::string featureSequence(std::string_view sequence, std::string_view location) {
    std::string bases;
    for (const auto &s : spansOf(location, sequence.size()))
        bases += sequence.substr(s.start, s.end - s.start);
    return isComplement(location) ? iupacReverseComplement(bases) : bases;
}

std::string partBases(const CloningPart &part, std::size_t from, std::size_t length) {
    const std::size_t n = part.sequence.size();
    std::string out;
    out.reserve(length);
    from %= std::max<std::size_t>(n, 1);
    while (out.size() < length) {
        const std::size_t take = std::min(length - out.size(), n - from);
        out.append(part.sequence, from, take);
        from = 0;
    }
    return out;
}

SequenceRecord productRecord(const CloningProduct &product, const std::vector<CloningPart> &parts,
                             const std::string &name) {
    SequenceRecord record;
    record.name = name;
    record.description = "Simulated cloning product"; // the history goes to the COMMENT
    record.sequence = product.sequence;
    record.topology = product.circular ? Topology::Circular : Topology::Linear;
    const std::size_t length = product.sequence.size();
    for (const auto &piece : product.pieces) {
        const CloningPart &part = parts.at(piece.part);
        for (const auto &f : part.features) {
            if (f.type == "source")
                continue;
            const auto spans = spansOf(f.location, part.sequence.size());
            if (spans.empty())
                continue;
            std::vector<Span> moved;
            bool inside = true;
            for (const auto &s : spans) {
                const auto first = placed(piece, part.sequence.size(), s.start);
                const auto last = placed(piece, part.sequence.size(), s.end - 1);
                // Wholly inside the piece and not wrapped within it.
                if (!first || !last || (piece.reversed ? *first < *last : *last < *first) ||
                    (piece.reversed ? *first - *last : *last - *first) != s.end - 1 - s.start) {
                    inside = false;
                    break;
                }
                const std::size_t a = std::min(*first, *last), b = std::max(*first, *last) + 1;
                // A stretch that runs past the end of a circular product goes on from its start.
                if (b > length) {
                    if (a < length)
                        moved.push_back({a, length});
                    moved.push_back({a < length ? 0 : a - length, b - length});
                } else {
                    moved.push_back({a, b});
                }
            }
            if (!inside)
                continue;
            if (piece.reversed)
                std::reverse(moved.begin(), moved.end());
            // A feature that ran across the part's origin may lie in one stretch of the product.
            if (f.location.find("join(") == std::string::npos) {
                for (std::size_t k = 1; k < moved.size();) {
                    if (moved[k - 1].end == moved[k].start) {
                        moved[k - 1].end = moved[k].end;
                        moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(k));
                    } else {
                        ++k;
                    }
                }
            }
            Feature carried = f;
            carried.location = locationText(moved, isComplement(f.location) != piece.reversed);
            record.features.push_back(std::move(carried));
        }
    }
    for (const auto &f : product.extraFeatures)
        record.features.push_back(f);
    return record;
}

std::string productGenBank(const SequenceRecord &record, const std::string &history) {
    std::string text = genBankText(record, SeqKind::Dna, record.topology, locusDateToday());
    // COMMENT lines of at most 80 columns, continued under the text.
    std::string comment;
    std::string line = "COMMENT     ";
    std::size_t from = 0;
    while (from < history.size()) {
        std::size_t to = history.find(' ', from);
        if (to == std::string::npos)
            to = history.size();
        const std::string word = history.substr(from, to - from);
        if (line.size() > 12 && line.size() + 1 + word.size() > 79) {
            comment += line + "\n";
            line = "            ";
        }
        line += (line.size() > 12 ? " " : "") + word;
        from = to + 1;
    }
    comment += line + "\n";
    const std::size_t at = text.find("FEATURES ");
    text.insert(at == std::string::npos ? 0 : at, comment);
    return text;
}

} // namespace basepad
