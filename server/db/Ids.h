#pragma once
// New ids from a counter row per kind ("player", "message", …): portable across both engines,
// which have no common auto-increment syntax.
#include <cstdint>
#include <string_view>

#include "server/db/Store.h"

namespace server {

inline std::int64_t NextId(Tx& tx, std::string_view kind) {
    auto row = tx.QueryOne("UPDATE id_counters SET next_id = next_id + 1 WHERE name = ? RETURNING next_id - 1",
                           {Value(kind)});
    if (!row) throw StoreError("no id counter named " + std::string(kind));
    return row->Int(0);
}

}  // namespace server
