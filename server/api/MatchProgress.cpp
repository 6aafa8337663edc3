/*
 * Turns game results into stored progress: experience, levels, rewards, rank tiers and puzzle
 * pieces. The database work runs on a transaction that the caller opens and commits. GrantExp and
 * GrantRewards call each other, since experience can raise a level and a level pays rewards;
 * level-up rewards drop their experience entries, which ends the recursion. A refused grant
 * throws, so the caller never reaches its commit. Rank places come from a Ranking held in memory,
 * which may be older than the rows, so the player's own current score is passed alongside it.
 */
#include "server/api/MatchProgress.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "server/db/Ledger.h"
#include "server/rules/RankTier.h"
#include "server/rules/WeightedDraw.h"
#include "server/seed/GameTables.h"

namespace server {
namespace {

// Stored totals stop at this value so that they still fit the 32-bit integers of the packets. It
// is held as 64 bits to match the amounts it is bound next to.
constexpr std::int64_t kMaxWireInt = INT_MAX;

const seed::GameTables& Tables() { return seed::GameTables::Default(); }

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast could turn it
// negative.
int Clamp(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

// Turns a ledger refusal into an exception, so a grant cannot be skipped unnoticed while the rest
// of the transaction commits. Spend calls the ledger directly, because there a refusal is an
// ordinary answer.
void Change(Tx& tx, std::int64_t uid, Asset asset, std::int64_t delta, std::string_view reason, int itemIdx = 0) {
    if (!Ledger::Change(tx, uid, asset, delta, reason, itemIdx)) throw std::runtime_error("the ledger refused a grant");
}

// The level is overwritten and the rewards are appended. Two experience rewards that each raise a
// level thus end with the final level and both reward lists, and a later one without a level-up
// does not clear is_rewarded.
void FoldLevelUp(PacketUserLevelUpInfo& into, const PacketUserLevelUpInfo& from) {
    into.level = from.level;
    if (!from.is_rewarded) return;
    into.is_rewarded = 1;
    into.reward_list.insert(into.reward_list.end(), from.reward_list.begin(), from.reward_list.end());
}

}  // namespace

namespace {
// Guards the seeded engine, both while it is replaced and while a draw uses it.
std::mutex seededLock;
std::optional<rules::Random> seeded;
}  // namespace

// Seeding again restarts the sequence. It waits for a draw that still holds the seeded engine.
void SeedPlayRandom(std::uint64_t seed) {
    std::lock_guard lock(seededLock);
    seeded.emplace(seed);
}

// With a seed set, the lock travels inside the returned PlayDraw and is released when that object
// dies. The mutex is not recursive, so a thread must not ask for a second draw while it still
// holds the first.
PlayDraw PlayRandom() {
    std::unique_lock lock(seededLock);
    if (seeded) return {*seeded, std::move(lock)};
    // The lock only protected the look at the seeded engine. It is released before the thread's
    // own engine is used, so ordinary draws do not wait for each other.
    lock.unlock();
    thread_local rules::Random rng{std::random_device{}()};
    return {rng, {}};
}

std::int64_t UnixSeconds(std::chrono::system_clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
}

// A negative amount lowers the rank score but leaves total experience alone: with -50, total_exp
// gains 0 and score drops by 50. An amount of zero keeps rank_at as it was.
PacketUserLevelUpInfo GrantExp(Tx& tx, std::int64_t uid, std::int64_t amount) {
    const std::int64_t gain = std::max<std::int64_t>(0, amount);
    // rank_at (the real clock's, shared by every server) tells the held rankings to look again.
    const std::int64_t changedAt =
        amount != 0
            ? std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count()
            : 0;
    // Both sums are capped inside the statement, so no separate read is needed and the returned
    // total is the stored one. A total of 2147483600 plus 100 is stored as 2147483647.
    auto row = tx.QueryOne(
        "UPDATE players SET total_exp = CASE WHEN total_exp + ? > ? THEN ? ELSE total_exp + ? END, "
        "score = CASE WHEN score + ? > ? THEN ? ELSE score + ? END, "
        "rank_at = CASE WHEN CAST(? AS BIGINT) > 0 THEN ? ELSE rank_at END WHERE uid = ? "
        "RETURNING level, total_exp",
        {gain, kMaxWireInt, kMaxWireInt, gain, amount, kMaxWireInt, kMaxWireInt, amount, changedAt, changedAt, uid});
    if (!row) throw std::runtime_error("experience for an unknown player");
    const int before = static_cast<int>(row->Int(0));
    // The level never goes down here, even when the table gives a lower level for this experience
    // than the player already has.
    const int after = std::max(before, Tables().Levels().LevelFor(row->Int(1)));
    if (after != before) tx.Exec("UPDATE players SET level = ? WHERE uid = ?", {after, uid});

    PacketUserLevelUpInfo levelUp;
    levelUp.level = after;
    if (after == before) return levelUp;
    std::vector<rules::Reward> rewards;
    // Each level passed pays the option's rewards once: going from 3 to 5 pays for 4 and for 5.
    for (int level = before + 1; level <= after; ++level)
        for (const auto& reward : Tables().OptionRewards("LEVEL_UP_REWARD"))
            if (reward.type != protocol::RewardType::Exp) rewards.push_back(reward);  // no level-up chain
    // Stays untouched, because the experience entries were filtered out above and only those write
    // to it.
    PacketUserLevelUpInfo ignored;
    GrantRewards(tx, uid, rewards, "level_up", ignored);
    levelUp.is_rewarded = 1;
    levelUp.reward_list = ToWire(rewards);
    return levelUp;
}

// Works through the list in order, and anything granted before a throw is undone only by the
// caller dropping the transaction. levelUp is changed by experience rewards alone, so the caller
// must set its level beforehand if it wants to show one.
void GrantRewards(Tx& tx, std::int64_t uid, const std::vector<rules::Reward>& rewards, std::string_view reason,
                  PacketUserLevelUpInfo& levelUp) {
    for (const auto& reward : rewards) {
        switch (reward.type) {
            case protocol::RewardType::PowerUp:
                // Item ids run from 1 to ItemKinds, so 0 is refused as well.
                if (reward.index < 1 || reward.index > Tables().ItemKinds())
                    throw std::runtime_error("unknown power-up");
                Change(tx, uid, Asset::Item, reward.amount, reason, reward.index);
                break;
            case protocol::RewardType::Coin: Change(tx, uid, Asset::Coin, reward.amount, reason); break;
            case protocol::RewardType::Ball: Change(tx, uid, Asset::Ball, reward.amount, reason); break;
            case protocol::RewardType::Exp: FoldLevelUp(levelUp, GrantExp(tx, uid, reward.amount)); break;
            default: break;
        }
    }
}

// Any type other than a power-up or balls is charged as coins. The amount must be positive, since
// it is negated here and a negative cost would be booked as a gain.
bool Spend(Tx& tx, std::int64_t uid, const rules::Reward& cost, std::string_view reason) {
    Asset asset = cost.type == protocol::RewardType::PowerUp ? Asset::Item
                  : cost.type == protocol::RewardType::Ball  ? Asset::Ball
                                                             : Asset::Coin;
    return Ledger::Change(tx, uid, asset, -cost.amount, reason, cost.index).has_value();
}

// Each draw asks for its own engine, so a seeded engine is unlocked between draws. A count of zero
// or less gives an empty list.
std::vector<rules::Reward> DrawPowerUps(std::int64_t count) {
    std::map<int, std::int64_t> drawn;
    for (std::int64_t i = 0; i < count; ++i) {
        int index = rules::DrawWeighted(Tables().ItemWeights(), PlayRandom());
        // The draw gives a position from 0 while item ids start at 1. Positions 2, 0, 2 become one
        // of item 1 and two of item 3; a negative position adds nothing.
        if (index >= 0) ++drawn[index + 1];
    }
    std::vector<rules::Reward> rewards;
    for (auto [id, amount] : drawn) rewards.push_back({protocol::RewardType::PowerUp, id, amount});
    return rewards;
}

std::vector<PacketCommonReward> ToWire(const std::vector<rules::Reward>& rewards) {
    std::vector<PacketCommonReward> wire;
    for (const auto& r : rewards) wire.push_back({r.type, r.index, Clamp(r.amount)});
    return wire;
}

PacketUserLevelUpInfo NoLevelUp(Tx& tx, std::int64_t uid) {
    PacketUserLevelUpInfo info;
    if (auto row = tx.QueryOne("SELECT level FROM players WHERE uid = ?", {uid})) info.level = Clamp(row->Int(0));
    return info;
}

// Builds the list in two steps: the ranking gives the order and scores, and one query then fetches
// the names for just those entries.
PacketRankInfo RankBoard(Tx& tx, const Ranking& ranks, std::int64_t uid, std::int64_t score) {
    const auto above = Tables().OptionInt("RANK_BOARD_ABOVE", 7);
    const auto below = Tables().OptionInt("RANK_BOARD_BELOW", 2);
    const auto around = ranks.Around(uid, score, Clamp(above), Clamp(below));
    PacketRankInfo board;
    board.my_rank = around.standing.place;
    board.count_total_user = around.standing.ranked;
    const auto& window = around.entries;
    const std::int64_t first = around.first;
    // Leaving here also keeps the query below from being built with an empty IN list.
    if (window.empty()) return board;

    std::string places;
    Params uids;
    for (const auto& entry : window) {
        // Only placeholders are joined into the text, and the uids are bound as parameters. Three
        // entries give "?, ?, ?".
        places += places.empty() ? "?" : ", ?";
        uids.emplace_back(entry.uid);
    }
    std::map<std::int64_t, std::pair<std::string, std::string>> names;  // nickname and social id by uid
    for (const auto& row : tx.Query("SELECT uid, nickname, fb_uid FROM players WHERE uid IN (" + places + ")", uids))
        names[row.Int(0)] = {row.Text(1), row.Text(2)};
    // The rank moves on only for entries that are shown, so a missing player leaves no gap: with
    // first at 5 and the second of three entries gone, the others read 5 and 6.
    std::int64_t rank = first;
    for (const auto& entry : window) {
        auto name = names.find(entry.uid);
        if (name == names.end()) continue;  // reset since the ranking was read
        board.ranking_list.push_back(
            {name->second.first, std::to_string(entry.uid), name->second.second, Clamp(rank++), Clamp(entry.score)});
    }
    return board;
}

// Keeps two tiers apart: the current one on the player's row, which can rise and fall, and the
// best one in rank_progress, which only rises and decides whether a reward is due.
PacketUserRankTier UpdateRankTier(Tx& tx, const Ranking& ranks, std::int64_t uid) {
    auto player = tx.QueryOne(
        "SELECT p.score, p.level, p.tier, r.reward_tier, r.best_tier FROM players p "
        "LEFT JOIN rank_progress r ON r.uid = p.uid WHERE p.uid = ?",
        {uid});
    if (!player) throw std::runtime_error("a rank tier for an unknown player");
    const auto standing = ranks.StandingOf(uid, player->Int(0));
    const int tier = rules::TierFor(rules::TopPercent(standing.place, standing.ranked), Tables().RankSteps());
    const int rewardTier = Tables().RewardTierFor(Clamp(player->Int(1)));
    const bool progressed = !player->IsNull(4);
    // A player without a progress row starts from the tier of the last percent, so reaching that
    // tier pays nothing.
    const int best = progressed ? Clamp(player->Int(4)) : rules::TierFor(100, Tables().RankSteps());

    PacketUserRankTier info;
    info.tier = tier;
    info.reward_tier = rewardTier;
    const auto* step = rules::FindStep(Tables().RankSteps(), tier, rewardTier);
    info.reard_percent = std::to_string(step ? step->rankPercent : 100);
    // Only the tier reached is paid, not those jumped over: from best 2 to tier 5 the reward is
    // that of 5. Falling back and returning to 5 pays nothing, because best_tier stays at 5.
    if (tier > best && step) {
        PacketUserLevelUpInfo ignored;
        GrantRewards(tx, uid, step->rewards, "rank_tier", ignored);
        info.is_rewarded = 1;
        info.reward_list = ToWire(step->rewards);
    }
    // Most matches move neither: only what changed is written.
    if (!progressed || Clamp(player->Int(3)) != rewardTier || std::max(best, tier) != best)
        tx.Exec(
            "INSERT INTO rank_progress (uid, reward_tier, best_tier) VALUES (?, ?, ?) ON CONFLICT (uid) DO "
            "UPDATE SET reward_tier = excluded.reward_tier, best_tier = excluded.best_tier",
            {uid, rewardTier, std::max(best, tier)});
    if (Clamp(player->Int(2)) != tier) tx.Exec("UPDATE players SET tier = ? WHERE uid = ?", {tier, uid});
    return info;
}

std::vector<PacketUserPuzzleInfo> PuzzleInfo(Tx& tx, std::int64_t uid) {
    std::vector<PacketUserPuzzleInfo> info;
    for (const auto& row :
         tx.Query("SELECT pid, pieces, is_rewarded FROM puzzle_pieces WHERE uid = ? ORDER BY pid", {uid}))
        info.push_back(
            {Clamp(row.Int(0)), nlohmann::json::parse(row.Text(1)).get<std::vector<int>>(), Clamp(row.Int(2))});
    return info;
}

// Replaces the stored list and flag outright, so the caller has to pass every piece the player
// holds and the flag it wants to keep.
void StorePuzzle(Tx& tx, std::int64_t uid, int pid, const std::vector<int>& pieces, bool rewarded) {
    tx.Exec(
        "INSERT INTO puzzle_pieces (uid, pid, pieces, is_rewarded) VALUES (?, ?, ?, ?) ON CONFLICT (uid, pid) "
        "DO UPDATE SET pieces = excluded.pieces, is_rewarded = excluded.is_rewarded",
        {uid, pid, nlohmann::json(pieces).dump(), rewarded ? 1 : 0});
}

}  // namespace server
