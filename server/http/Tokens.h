#pragma once
// Access tokens: 256 random bits handed to the player once; the database keeps only a hash
// keyed with the pepper, so a copy of the database signs nobody in.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "server/db/Store.h"

namespace server {

struct Settings;

class Tokens {
public:
    // `newPlayer`: the player has no tokens yet, so there are no expired ones to clear.
    static std::string Issue(Tx& tx, const Settings& settings, std::int64_t uid,
                             std::chrono::system_clock::time_point now, bool newPlayer = false);
    // The signed-in player, or none for an unknown, forged or expired token.
    static std::optional<std::int64_t> Resolve(Store& store, const Settings& settings, std::string_view token,
                                               std::chrono::system_clock::time_point now);
    // For a command that checks the token in its own statement: a token of the right shape,
    // and the key under which it is stored (valid while `expires_at` is later than now).
    static bool WellFormed(std::string_view token);
    static std::string Hash(const Settings& settings, std::string_view token);
};

}  // namespace server
