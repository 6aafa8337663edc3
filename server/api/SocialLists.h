#pragma once
// The four friend lists as the sign-in and friend-list answers carry them.
#include <chrono>
#include <cstdint>

#include "protocol/AccountRecords.h"
#include "server/db/Store.h"

namespace server {

PacketUserFriendList LoadFriendLists(Tx& tx, std::int64_t uid, std::chrono::system_clock::time_point now);
// The lists of a player who signed up a moment ago: only recommendations, since friends and
// requests sent need the player's own actions.
PacketUserFriendList NewPlayerFriendLists(Tx& tx, std::int64_t uid);

// Days since 1970-01-01 UTC: a friend may be asked for a ball once a day.
std::int64_t DayNumber(std::chrono::system_clock::time_point now);

}  // namespace server
