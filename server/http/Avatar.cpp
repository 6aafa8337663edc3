/*
 * Turns an id into a complete PNG in memory, with no image library. AvatarPng hashes the id, takes
 * two colours from the first six bytes and the pattern from the next two, and paints RGBA rows
 * into one buffer. Stored wraps that buffer as a zlib stream, and Chunk frames each part with its
 * length and checksum. The only state kept between calls is the constant CRC table, so equal ids
 * give equal bytes.
 */
#include "server/http/Avatar.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <vector>

namespace server {
namespace {

// The table is built on the first call, which C++ makes safe across threads. Passing an earlier
// result as `crc` continues it over more data, since the first inversion undoes the last.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts `data` alone, while the CRC covers the type and the data; PNG readers reject a
// chunk that mixes these up.
void Chunk(std::string& png, const char type[4], const std::string& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    png += body;
    PutBig32(png, Crc32(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
}

// A zlib stream of stored blocks: the picture is small and drawn once per fetch, so it is not
// worth compressing.
std::string Stored(const std::vector<std::uint8_t>& raw) {
    std::string z{"\x78\x01", 2};
    std::size_t at = 0;
    // Runs at least once, so even empty input gets the final block a stream must end with.
    do {
        // A stored block's length has 16 bits. The picture's 128 * 513 = 65664 bytes take two
        // blocks, 65535 and 129.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<char>(n & 0xFF));
        z.push_back(static_cast<char>(n >> 8));
        z.push_back(static_cast<char>(~n & 0xFF));
        z.push_back(static_cast<char>((~n >> 8) & 0xFF));
        z.append(reinterpret_cast<const char*>(raw.data() + at), n);
        at += n;
    } while (at < raw.size());
    // Adler-32 of the unwrapped bytes, stored high byte first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::string AvatarPng(std::string_view id) {
    std::array<unsigned char, 32> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(id.data()), id.size(), nullptr,
                       0);
    // Each channel lies in 60..219 here and in 225..254 for `back`, so the pattern is always
    // darker than its ground.
    const std::array<std::uint8_t, 3> fore{static_cast<std::uint8_t>(60 + hash[0] % 160),
                                           static_cast<std::uint8_t>(60 + hash[1] % 160),
                                           static_cast<std::uint8_t>(60 + hash[2] % 160)};
    const std::array<std::uint8_t, 3> back{static_cast<std::uint8_t>(225 + hash[3] % 30),
                                           static_cast<std::uint8_t>(225 + hash[4] % 30),
                                           static_cast<std::uint8_t>(225 + hash[5] % 30)};
    // A 5 x 5 grid mirrored about its middle column: 15 cells chosen by bits of the hash.
    constexpr int cells = 5, margin = 14, cell = (kAvatarSide - 2 * margin) / cells;
    // Row 4, column 3 mirrors to column 1: bit 13, which is bit 5 of hash[7].
    auto filled = [&](int row, int column) {
        const int c = column < 3 ? column : 4 - column;
        const int bit = row * 3 + c;
        return (hash[6 + bit / 8] >> (bit % 8)) & 1;
    };
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(kAvatarSide) * (kAvatarSide * 4 + 1));
    for (int y = 0; y < kAvatarSide; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < kAvatarSide; ++x) {
            const int gx = (x - margin) / cell, gy = (y - margin) / cell;
            // Division truncates towards zero, so x = 5 also gives gx 0; only the margin tests
            // keep the border clear.
            const bool inside = x >= margin && y >= margin && gx < cells && gy < cells;
            const auto& colour = inside && filled(gy, gx) ? fore : back;
            raw.insert(raw.end(), colour.begin(), colour.end());
            raw.push_back(255);
        }
    }
    std::string png{"\x89PNG\r\n\x1a\n", 8};
    std::string header;
    PutBig32(header, kAvatarSide);
    PutBig32(header, kAvatarSide);
    // The explicit length keeps the zero bytes, where a plain C string would stop.
    header += std::string{"\x08\x06\x00\x00\x00", 5};  // 8 bits, RGBA, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", "");
    return png;
}

}  // namespace server
