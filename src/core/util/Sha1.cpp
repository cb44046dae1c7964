/*
 * Computes a SHA-1 digest. sha1Hex passes each full 64-byte block of the input to compress, which
 * updates the five-word state in place. It then pads the remaining bytes in a local buffer with
 * 0x80, zeros and the bit length, and compresses one or two more blocks. Finally it prints the
 * state as 40 lower-case hex digits.
 */
#include "core/util/Sha1.h"

#include <array>
#include <cstdint>

namespace basepad {
namespace {

constexpr std::uint32_t rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void compress(std::array<std::uint32_t, 5> &h, const unsigned char *block) {
    std::array<std::uint32_t, 80> w{};
    // Reads the block as sixteen big-endian 32-bit words, so byte 0 becomes the top byte of w[0].
    for (int i = 0; i < 16; ++i)
        w[static_cast<std::size_t>(i)] =
            static_cast<std::uint32_t>(block[4 * i]) << 24 | static_cast<std::uint32_t>(block[4 * i + 1]) << 16 |
            static_cast<std::uint32_t>(block[4 * i + 2]) << 8 | static_cast<std::uint32_t>(block[4 * i + 3]);
    // Expands the sixteen words to the 80-word schedule, one per round.
    for (std::size_t i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (std::size_t i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20)
            f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40)
            f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60)
            f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else
            f = b ^ c ^ d, k = 0xCA62C1D6;
        const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d, d = c, c = rotl(b, 30), b = a, a = t;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
}

} // namespace

std::string sha1Hex(std::string_view data) {
    std::array<std::uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
    // Rounds the size down to a multiple of 64; for 100 bytes, full is 64 and rest is 36.
    std::size_t full = data.size() / 64 * 64;
    for (std::size_t i = 0; i < full; i += 64)
        compress(h, bytes + i);
    // The tail, a 1 bit, zeros, and the length in bits in the last eight bytes.
    std::array<unsigned char, 128> tail{};
    const std::size_t rest = data.size() - full;
    for (std::size_t i = 0; i < rest; ++i)
        tail[i] = bytes[full + i];
    tail[rest] = 0x80;
    // The tail needs rest bytes plus the 0x80 byte plus eight length bytes. With rest 36 that is
    // 45, so one block; with rest 55 it is exactly 64, still one block; with rest 56 it is 65, so
    // two blocks.
    const std::size_t blocks = rest + 9 > 64 ? 2 : 1;
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    // Writes the bit count big-endian into the last eight bytes of the final block; for 100 bytes
    // that is 800 in bytes 56 to 63.
    for (std::size_t i = 0; i < 8; ++i)
        tail[blocks * 64 - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t b = 0; b < blocks; ++b)
        compress(h, tail.data() + 64 * b);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Emits each word's nibbles from the most significant one down, eight digits per word, 40 in
    // all.
    for (std::uint32_t v : h)
        for (int shift = 28; shift >= 0; shift -= 4)
            out.push_back(kHex[(v >> shift) & 0xF]);
    return out;
}

} // namespace basepad
