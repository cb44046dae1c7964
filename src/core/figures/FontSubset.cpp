/*
 * Builds a smaller TrueType file holding only chosen glyph outlines. It reads the table directory
 * and follows composite glyphs to collect every glyph needed. It then rebuilds glyf and loca with
 * unwanted glyphs as zero-length entries, so glyph indices do not change, and copies a fixed set
 * of other tables. Finally it writes a new directory with fresh checksums. Malformed or
 * unsupported input gives an empty string.
 */
#include "core/figures/FontSubset.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace basepad::figures::detail {
namespace {

std::uint32_t read32(const std::string &data, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) << 24)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 16)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 8)
        | static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3]));
}

std::uint16_t read16(const std::string &data, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned>(static_cast<unsigned char>(data[at])) << 8)
                                      | static_cast<unsigned char>(data[at + 1]));
}

void write32(std::string &data, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xFFu);
}

void append32(std::string &out, std::uint32_t value)
{
    out.append(4, '\0');
    write32(out, out.size() - 4, value);
}

void append16(std::string &out, unsigned value)
{
    out += static_cast<char>((value >> 8) & 0xFFu);
    out += static_cast<char>(value & 0xFFu);
}

// Sums big-endian 32-bit words modulo 2^32, padding a short last word with zero bytes; e.g. bytes
// 00 00 00 01 00 02 sum to 1 + 0x00020000.
std::uint32_t checksum(const std::string &data, std::size_t from, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t at = from; at < from + length; at += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (at + k < from + length ? static_cast<unsigned char>(data[at + k]) : 0u);
        sum += word;
    }
    return sum;
}

struct Table {
    std::size_t offset = 0;
    std::size_t length = 0;
};

} // namespace

std::string subsetTrueType(const std::string &font, const std::vector<unsigned> &wanted)
{
    if (font.size() < 12)
        return {};
    const std::uint32_t version = read32(font, 0);
    if (version != 0x00010000u && version != 0x74727565u) // TrueType outlines only
        return {};
    const unsigned count = read16(font, 4);
    if (font.size() < 12 + 16 * static_cast<std::size_t>(count))
        return {};
    std::map<std::string, Table> tables;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t record = 12 + 16 * static_cast<std::size_t>(i);
        const Table table{read32(font, record + 8), read32(font, record + 12)};
        // Compared as length against size minus offset, so the test holds even where offset plus
        // length would wrap.
        if (table.offset > font.size() || table.length > font.size() - table.offset)
            return {};
        tables[font.substr(record, 4)] = table;
    }
    for (const char *required : {"head", "hhea", "hmtx", "maxp", "loca", "glyf"})
        if (!tables.count(required))
            return {};
    const Table head = tables["head"];
    const Table maxp = tables["maxp"];
    const Table loca = tables["loca"];
    const Table glyf = tables["glyf"];
    if (head.length < 54 || maxp.length < 6)
        return {};
    const bool longOffsets = read16(font, head.offset + 50) != 0;
    const unsigned glyphCount = read16(font, maxp.offset + 4);
    // loca needs one entry more than there are glyphs; e.g. 100 glyphs with short offsets need 202
    // bytes.
    if (loca.length < (static_cast<std::size_t>(glyphCount) + 1) * (longOffsets ? 4 : 2))
        return {};
    auto glyphRange = [&](unsigned glyph) {
        std::size_t start = 0;
        std::size_t end = 0;
        if (longOffsets) {
            start = read32(font, loca.offset + 4 * static_cast<std::size_t>(glyph));
            end = read32(font, loca.offset + 4 * static_cast<std::size_t>(glyph) + 4);
        } else {
            start = 2 * static_cast<std::size_t>(read16(font, loca.offset + 2 * static_cast<std::size_t>(glyph)));
            end = 2 * static_cast<std::size_t>(read16(font, loca.offset + 2 * static_cast<std::size_t>(glyph) + 2));
        }
        // An entry that runs backwards or past glyf becomes an empty glyph instead of failing the
        // whole subset.
        if (end < start || end > glyf.length)
            end = start;
        return std::make_pair(start, end);
    };

    // The glyphs wanted, glyph 0 (the missing-glyph box), and every component of a composite.
    std::set<unsigned> keep{0};
    std::vector<unsigned> pending(wanted.begin(), wanted.end());
    while (!pending.empty()) {
        const unsigned glyph = pending.back();
        pending.pop_back();
        // Indices past the glyph count are dropped. The insert result keeps a glyph, and any cycle
        // of components, from being expanded twice.
        if (glyph >= glyphCount || !keep.insert(glyph).second)
            continue;
        const auto [start, end] = glyphRange(glyph);
        // A negative contour count marks a composite. Simple glyphs and those shorter than the
        // 10-byte header add nothing.
        if (end - start < 10 || static_cast<std::int16_t>(read16(font, glyf.offset + start)) >= 0)
            continue;
        // Each component holds flags and a glyph index, then arguments of 2 or 4 bytes, then a
        // scale of 0, 2, 4 or 8 bytes. Flag 0x20 says another component follows.
        for (std::size_t at = glyf.offset + start + 10; at + 4 <= glyf.offset + end;) {
            const unsigned flags = read16(font, at);
            pending.push_back(read16(font, at + 2));
            at += 4 + ((flags & 0x0001u) ? 4 : 2);
            if (flags & 0x0008u)
                at += 2;
            else if (flags & 0x0040u)
                at += 4;
            else if (flags & 0x0080u)
                at += 8;
            if (!(flags & 0x0020u))
                break;
        }
    }

    std::string newGlyf;
    std::string newLoca;
    // Runs one past the last glyph to write the closing loca entry, which marks where the last
    // glyph ends.
    for (unsigned glyph = 0; glyph <= glyphCount; ++glyph) {
        if (longOffsets)
            append32(newLoca, static_cast<std::uint32_t>(newGlyf.size()));
        else
            append16(newLoca, static_cast<unsigned>(newGlyf.size() / 2));
        if (glyph == glyphCount || !keep.count(glyph))
            continue;
        const auto [start, end] = glyphRange(glyph);
        newGlyf.append(font, glyf.offset + start, end - start);
        // Padding each glyph to 4 bytes keeps offsets even, so halving them for short loca loses
        // nothing.
        newGlyf.append((4 - newGlyf.size() % 4) % 4, '\0');
    }
    if (!longOffsets && newGlyf.size() > 0x1FFFE)
        return {};

    // What a PDF reader needs to draw a CID-keyed TrueType font; names, maps to Unicode and layout
    // tables stay out (the PDF carries its own map).
    std::map<std::string, std::string> out;
    for (const char *tag : {"OS/2", "cvt ", "fpgm", "head", "hhea", "hmtx", "maxp", "prep"}) {
        const auto found = tables.find(tag);
        if (found != tables.end())
            out[tag] = font.substr(found->second.offset, found->second.length);
    }
    out["glyf"] = newGlyf;
    out["loca"] = newLoca;
    write32(out["head"], 8, 0); // checkSumAdjustment, set below

    const auto tableCount = static_cast<unsigned>(out.size());
    unsigned power = 1;
    unsigned log2 = 0;
    // Finds the largest power of two not above the table count; e.g. 10 tables give power 8 and
    // log2 3, so the header holds 128, 3 and 160 - 128 = 32.
    while (power * 2 <= tableCount) {
        power *= 2;
        ++log2;
    }
    std::string file;
    append32(file, 0x00010000u);
    append16(file, tableCount);
    append16(file, power * 16);
    append16(file, log2);
    append16(file, tableCount * 16 - power * 16);
    std::size_t offset = 12 + 16 * static_cast<std::size_t>(tableCount);
    std::size_t headOffset = 0;
    for (const auto &[tag, data] : out) { // std::map keeps the tags sorted, as the directory must be
        file += tag;
        append32(file, checksum(data, 0, data.size()));
        append32(file, static_cast<std::uint32_t>(offset));
        append32(file, static_cast<std::uint32_t>(data.size()));
        if (tag == "head")
            headOffset = offset;
        offset += (data.size() + 3) / 4 * 4;
    }
    for (const auto &[tag, data] : out) {
        file += data;
        file.append((4 - data.size() % 4) % 4, '\0');
    }
    // The head adjustment word is still zero here, so writing the constant minus the file's sum
    // makes the whole file sum to that constant.
    write32(file, headOffset + 8, 0xB1B0AFBAu - checksum(file, 0, file.size()));
    return file;
}

} // namespace basepad::figures::detail
