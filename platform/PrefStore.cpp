/*
 * Stores each preference as magic, key length, key, value length, value and a checksum of all that
 * precedes it. Encode builds this and Decode accepts it only if every part agrees. Read treats a
 * missing file as normal and warns only about one that exists but fails those checks.
 */
#include "platform/PrefStore.h"

#include <spdlog/spdlog.h>

#include <cctype>
#include <cstdint>

#include "platform/AtomicFile.h"
#include "platform/Sodium.h"

namespace platform {
namespace {

constexpr std::string_view kMagic = "BPRF\x01";
constexpr std::size_t kSumBytes = 16;

// Lowest byte first whatever the machine: 300 becomes 2C 01 00 00. Four bytes are ample for values
// capped at 32 MiB.
void PutLength(std::string& out, std::size_t n) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

// Moves the view past the length on success and leaves it untouched when fewer than four bytes
// remain.
bool TakeLength(std::string_view& in, std::size_t& n) {
    if (in.size() < 4) return false;
    n = 0;
    // Without the cast to an unsigned byte, one of 0x80 or above could be sign-extended and spoil
    // the higher bits.
    for (int i = 0; i < 4; ++i) n |= std::size_t(static_cast<std::uint8_t>(in[i])) << (8 * i);
    in.remove_prefix(4);
    return true;
}

std::string Checksum(std::string_view bytes) {
    std::string sum(kSumBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(sum.data()), sum.size(),
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr, 0);
    return sum;
}

std::string Encode(std::string_view key, std::string_view value) {
    std::string out(kMagic);
    PutLength(out, key.size());
    out += key;
    PutLength(out, value.size());
    out += value;
    out += Checksum(out);
    return out;
}

// The value, when the file is whole and was written for this key.
std::optional<std::string> Decode(std::string_view file, std::string_view key) {
    // The size test comes first because the next line subtracts the checksum's length.
    if (file.size() < kMagic.size() + kSumBytes || file.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    auto body = file.substr(0, file.size() - kSumBytes);
    if (Checksum(body) != file.substr(body.size())) return std::nullopt;
    body.remove_prefix(kMagic.size());
    std::size_t keyLength = 0, valueLength = 0;
    if (!TakeLength(body, keyLength) || body.size() < keyLength || body.substr(0, keyLength) != key)
        return std::nullopt;
    body.remove_prefix(keyLength);
    // The value must fill the rest exactly; left-over bytes are refused as well as missing ones.
    if (!TakeLength(body, valueLength) || body.size() != valueLength) return std::nullopt;
    return std::string(body);
}

bool ValidKey(std::string_view key) { return !key.empty() && key.size() <= PrefStore::maxKeyBytes; }

}  // namespace

PrefStore::PrefStore(std::filesystem::path dir) : _dir(std::move(dir)) { EnsureSodium(); }

std::filesystem::path PrefStore::PathFor(std::string_view key) const {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string name;
    for (char c : key) {
        auto byte = static_cast<unsigned char>(c);
        // "a/b" becomes "a%2Fb.pref". The percent sign is escaped too, so two different keys
        // cannot spell the same name. A 64-byte key gives at most 192 characters before the
        // extension.
        if (std::isalnum(byte) || c == '_' || c == '-') {
            name += c;
        } else {
            name += '%';
            name += hex[byte >> 4];
            name += hex[byte & 15];
        }
    }
    return _dir / (name + ".pref");
}

std::optional<std::string> PrefStore::Read(std::string_view key) const {
    if (!ValidKey(key)) return std::nullopt;
    auto path = PathFor(key);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    // The extra 1024 bytes leave room for what surrounds the value, at most 93 bytes with the
    // longest key.
    auto file = AtomicFile::Read(path, maxValueBytes + 1024);
    auto value = file ? Decode(*file, key) : std::nullopt;
    if (!value) spdlog::warn("preference '{}' in {} is damaged or not ours; starting fresh", key, path.string());
    return value;
}

base::Status PrefStore::Write(std::string_view key, std::string_view value) {
    if (!ValidKey(key)) return base::Error{"preference key must be 1 to 64 bytes"};
    if (value.size() > maxValueBytes) return base::Error{"preference value too large"};
    return AtomicFile::Write(PathFor(key), Encode(key, value));
}

}  // namespace platform
