#pragma once
// New ids from a counter row per kind ("player", "message", …): portable across both engines,
// which have no common auto-increment syntax. The back end decides how it takes them (PostgreSQL
// takes blocks outside the transaction, so concurrent writers do not collide on the counter).
#include <cstdint>
#include <string_view>

#include "server/db/Store.h"

namespace server {

inline std::int64_t NextId(Tx& tx, std::string_view kind) { return tx.NextId(kind); }

}  // namespace server
