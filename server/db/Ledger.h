#pragma once
// Every change to what a player owns (coins, daily-bingo balls, power-up items) goes through
// the ledger: it updates the balances and writes the matching ledger rows in the caller's
// transaction, so the balances can always be checked against the ledger.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/db/Store.h"

namespace server {

enum class Asset { Coin, Ball, Item };

struct LedgerChange {
    Asset asset = Asset::Coin;
    std::int64_t delta = 0;
    int itemIdx = 0;  // the power-up, for Asset::Item
};

class Ledger {
public:
    // All of `changes` or none: false (and nothing written) when the player is unknown or a
    // balance would leave 0 … 2^31−1, the range the wire carries.
    static bool Apply(Tx& tx, std::int64_t uid, const std::vector<LedgerChange>& changes, std::string_view reason);

    // One change: the new balance, or none as above.
    static std::optional<std::int64_t> Change(Tx& tx, std::int64_t uid, Asset asset, std::int64_t delta,
                                              std::string_view reason, int itemIdx = 0);
};

}  // namespace server
