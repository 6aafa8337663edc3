/*
 * Creates random tokens, stores them under a keyed hash and turns a presented token back into a
 * player id. Issue and Resolve both derive the row's key through Hash, so a changed pepper leaves
 * stored tokens unmatched. Expiry is kept in whole seconds since the epoch.
 */
#include "server/http/Tokens.h"

#include <sodium.h>

#include "server/Settings.h"

namespace server {
namespace {

constexpr std::size_t kTokenBytes = 32;

std::int64_t Seconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // One character more than the digits, because sodium_bin2hex also writes a terminating zero.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

std::string Tokens::Hash(const Settings& settings, std::string_view token) {
    unsigned char key[crypto_generichash_KEYBYTES];
    // Hashing the pepper first turns one of any length into a key of fixed size.
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(settings.tokenPepper.data()),
                       settings.tokenPepper.size(), nullptr, 0);
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(), key,
                       sizeof key);
    sodium_memzero(key, sizeof key);
    return Hex(digest, sizeof digest);
}

std::string Tokens::Issue(Tx& tx, const Settings& settings, std::int64_t uid, std::chrono::system_clock::time_point now,
                          bool newPlayer) {
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    std::string token = Hex(bytes, sizeof bytes);
    sodium_memzero(bytes, sizeof bytes);
    // Expired tokens of this player go when it signs in again.
    if (!newPlayer) tx.Exec("DELETE FROM tokens WHERE uid = ? AND expires_at <= ?", {uid, Seconds(now)});
    // Written in the caller's transaction, which is not committed here.
    tx.Exec("INSERT INTO tokens (hash, uid, expires_at) VALUES (?, ?, ?)",
            {Hash(settings, token), uid, Seconds(now + settings.tokenLifetime)});
    return token;
}

// Checks only the length, 64 for 32 bytes in hex; other characters pass and then match no row.
bool Tokens::WellFormed(std::string_view token) { return token.size() == kTokenBytes * 2; }

std::optional<std::int64_t> Tokens::Resolve(Store& store, const Settings& settings, std::string_view token,
                                            std::chrono::system_clock::time_point now) {
    if (!WellFormed(token)) return std::nullopt;
    // A token with expires_at 1000 is refused from second 1000 on, the same boundary Issue uses to
    // delete.
    auto row = store.ReadOne("SELECT uid FROM tokens WHERE hash = ? AND expires_at > ?",
                             {Hash(settings, token), Seconds(now)});
    if (!row) return std::nullopt;
    return row->Int(0);
}

}  // namespace server
