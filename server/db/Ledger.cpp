/*
 * Nets a list of changes per asset, moves the balances with range-checked statements, then writes
 * one ledger row for each asset whose net change is not zero. Apply and Change both go through
 * Run, which sums into Totals, lets ChangeWallet and ChangeItems update the tables, and takes the
 * new balances from what those statements return. Everything happens in the caller's transaction
 * and nothing here commits. After a refusal the caller must leave that transaction uncommitted,
 * since its rollback is what undoes statements that already ran.
 */
#include "server/db/Ledger.h"

#include <chrono>
#include <climits>
#include <map>

namespace server {
namespace {

constexpr std::int64_t kMaxBalance = INT_MAX;

// These words are stored in the ledger's asset column, so changing one would split new rows from
// those already written.
const char* AssetName(Asset asset) {
    switch (asset) {
        case Asset::Coin: return "coin";
        case Asset::Ball: return "ball";
        case Asset::Item: return "item";
    }
    return "?";
}

// Net change per asset: coin changes of -30 and +10 become one change of -20, so the order inside
// the list cannot cause a refusal.
struct Totals {
    std::int64_t coin = 0;
    std::int64_t ball = 0;
    std::map<int, std::int64_t> items;  // by power-up
};

// The balances after the change, by asset and item, for the ledger rows.
using Balances = std::map<std::pair<Asset, int>, std::int64_t>;

// The range check sits in the UPDATE's own WHERE, so check and change are one step: with 10 coins
// and a delta of -15 no row matches and nothing moves. Coins and balls pass or fail together. With
// both deltas zero a plain read still proves the player exists, without writing the row.
bool ChangeWallet(Tx& tx, std::int64_t uid, const Totals& totals, Balances& balances) {
    auto row = totals.coin == 0 && totals.ball == 0
                   ? tx.QueryOne("SELECT coin, ball FROM players WHERE uid = ?", {uid})
                   : tx.QueryOne(
                         "UPDATE players SET coin = coin + ?, ball = ball + ? WHERE uid = ? "
                         "AND coin + ? >= 0 AND coin + ? <= ? AND ball + ? >= 0 AND ball + ? <= ? "
                         "RETURNING coin, ball",
                         {totals.coin, totals.ball, uid, totals.coin, totals.coin, kMaxBalance, totals.ball,
                          totals.ball, kMaxBalance});
    if (!row) return false;
    balances[{Asset::Coin, 0}] = row->Int(0);
    balances[{Asset::Ball, 0}] = row->Int(1);
    return true;
}

// Losses run one by one because each needs a row that already holds enough; gains share one
// upsert, which may create rows. The map's unique keys matter here: PostgreSQL rejects an upsert
// that touches the same row twice.
bool ChangeItems(Tx& tx, std::int64_t uid, const std::map<int, std::int64_t>& items, Balances& balances) {
    std::string gains;
    Params gainParams;
    gainParams.reserve(items.size() * 3);
    for (const auto& [idx, delta] : items) {
        if (delta < 0) {
            auto row = tx.QueryOne(
                "UPDATE player_items SET count = count + ? WHERE uid = ? AND item_idx = ? "
                "AND count + ? >= 0 RETURNING count",
                {delta, uid, idx, delta});
            // Either the player has no row for this item or the count would fall below zero.
            if (!row) return false;
            balances[{Asset::Item, idx}] = row->Int(0);
        } else if (delta > 0) {
            gains += gains.empty() ? "(?, ?, ?)" : ", (?, ?, ?)";
            gainParams.emplace_back(uid);
            gainParams.emplace_back(idx);
            gainParams.emplace_back(delta);
        }
    }
    // Without gains the VALUES list would be empty, which is not valid SQL.
    if (gains.empty()) return true;
    auto rows = tx.Query("INSERT INTO player_items (uid, item_idx, count) VALUES " + gains +
                             " ON CONFLICT (uid, item_idx) DO UPDATE SET count = player_items.count + excluded.count "
                             "WHERE player_items.count + excluded.count <= " +
                             std::to_string(kMaxBalance) + " RETURNING item_idx, count",
                         gainParams);
    // An upsert stopped by its WHERE returns no row. Two gains bind 6 parameters and should return
    // 2 rows; if one is stopped, 1 * 3 differs from 6 and the whole change is refused.
    if (rows.size() * 3 != gainParams.size()) return false;  // one would pass the top of the range
    for (const auto& row : rows) balances[{Asset::Item, static_cast<int>(row.Int(0))}] = row.Int(1);
    return true;
}

// The balances after the changes, or none when any is refused.
std::optional<Balances> Run(Tx& tx, std::int64_t uid, const std::vector<LedgerChange>& changes,
                            std::string_view reason) {
    Totals totals;
    for (const auto& change : changes) {
        // Beyond this the sums could overflow; no real change comes near it.
        if (change.delta > kMaxBalance || change.delta < -kMaxBalance) return std::nullopt;
        if (change.asset == Asset::Coin)
            totals.coin += change.delta;
        else if (change.asset == Asset::Ball)
            totals.ball += change.delta;
        else
            totals.items[change.itemIdx] += change.delta;
    }
    Balances balances;
    // The wallet comes first: it also proves the player exists before any item row is made.
    if (!ChangeWallet(tx, uid, totals, balances) || !ChangeItems(tx, uid, totals.items, balances)) return std::nullopt;

    std::string rows;
    Params params;
    // At most one row for coins, one for balls and one per item, with seven parameters each.
    params.reserve((2 + totals.items.size()) * 7);
    const std::int64_t at =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Skipping zero deltas is required, not just tidy: an item with a net change of 0 has no entry
    // in balances, and at() would throw. For a player with 100 coins and a net -20, the row holds
    // delta -20 and balance 80.
    auto add = [&](Asset asset, int idx, std::int64_t delta) {
        if (delta == 0) return;
        rows += rows.empty() ? "(?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?)";
        params.emplace_back(uid);
        params.emplace_back(AssetName(asset));
        params.emplace_back(idx);
        params.emplace_back(delta);
        params.emplace_back(balances.at({asset, idx}));
        params.emplace_back(reason);
        params.emplace_back(at);
    };
    add(Asset::Coin, 0, totals.coin);
    add(Asset::Ball, 0, totals.ball);
    for (const auto& [idx, delta] : totals.items) add(Asset::Item, idx, delta);
    if (!rows.empty())
        tx.Exec("INSERT INTO ledger (uid, asset, item_idx, delta, balance, reason, at) VALUES " + rows, params);
    return balances;
}

}  // namespace

bool Ledger::Apply(Tx& tx, std::int64_t uid, const std::vector<LedgerChange>& changes, std::string_view reason) {
    return Run(tx, uid, changes, reason).has_value();
}

std::optional<std::int64_t> Ledger::Change(Tx& tx, std::int64_t uid, Asset asset, std::int64_t delta,
                                           std::string_view reason, int itemIdx) {
    // Wallet balances are kept under index 0, so any other index would miss them in the lookup
    // below.
    if (asset != Asset::Item) itemIdx = 0;
    auto balances = Run(tx, uid, {{asset, delta, itemIdx}}, reason);
    if (!balances) return std::nullopt;
    if (auto it = balances->find({asset, itemIdx}); it != balances->end()) return it->second;
    // An item left unchanged (delta 0) was not touched.
    auto row = tx.QueryOne("SELECT count FROM player_items WHERE uid = ? AND item_idx = ?", {uid, itemIdx});
    // No row means the player holds none of this item.
    return row ? row->Int(0) : 0;
}

}  // namespace server
