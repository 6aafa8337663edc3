#pragma once
// The player's whole record as every answer that changes what the player owns carries it.
#include <cstdint>
#include <optional>

#include "protocol/PacketUserDataInfo.h"
#include "server/db/Store.h"

namespace server {

std::optional<PacketUserDataInfo> LoadUser(Tx& tx, std::int64_t uid);
// For an answer that reads nothing else: checks the token (by its stored hash, valid after
// `nowUnix`) and reads player `uid` in one statement, outside a transaction.
struct SignedInRead {
    bool signedIn = false;
    std::optional<PacketUserDataInfo> user;  // none for an unknown player
};
SignedInRead LoadUserSignedIn(Store& store, std::string_view tokenHash, std::int64_t nowUnix, std::int64_t uid);

// Player ids travel as decimal text; anything else names nobody.
std::optional<std::int64_t> ParseUid(std::string_view text);

}  // namespace server
