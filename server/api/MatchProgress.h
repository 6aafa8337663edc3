#pragma once
// What matches, spins, missions and rewards share: experience and levels, rewards through the
// ledger, the rank board and tier, puzzle progress. Each runs inside the caller's transaction.
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include <mutex>
#include "protocol/PacketCommonReward.h"
#include "protocol/PacketRankInfo.h"
#include "protocol/PacketUserLevelUpInfo.h"
#include "protocol/PacketUserPuzzleInfo.h"
#include "protocol/PacketUserRankTier.h"
#include "server/api/RankIndex.h"

#include "server/db/Store.h"
#include "server/rules/Random.h"
#include "server/rules/Rewards.h"

namespace server {

// The engine a draw of play takes, held for the draw: one per server thread seeded from the
// system's entropy, or with SeedPlayRandom one seeded engine shared under a lock.
class PlayDraw {
public:
    PlayDraw(rules::Random& rng, std::unique_lock<std::mutex> lock) : _rng(rng), _lock(std::move(lock)) {}
    operator rules::Random&() { return _rng; }

private:
    rules::Random& _rng;
    std::unique_lock<std::mutex> _lock;
};
PlayDraw PlayRandom();
void SeedPlayRandom(std::uint64_t seed);

std::int64_t UnixSeconds(std::chrono::system_clock::time_point at);

// Adds experience and the same rank score, moves the level along the level table and grants
// the level-up reward of every level reached (option LEVEL_UP_REWARD).
PacketUserLevelUpInfo GrantExp(Tx& tx, std::int64_t uid, std::int64_t amount);

// Grants every reward: power-ups, coins and balls through the ledger, experience through
// GrantExp (its level-up folded into `levelUp`). Throws when the ledger refuses, so the
// handler's transaction is dropped whole.
void GrantRewards(Tx& tx, std::int64_t uid, const std::vector<rules::Reward>& rewards, std::string_view reason,
                  PacketUserLevelUpInfo& levelUp);

// Takes coins, balls or power-ups; false (nothing taken) when the player holds too few.
bool Spend(Tx& tx, std::int64_t uid, const rules::Reward& cost, std::string_view reason);

// `count` power-ups, each drawn by the item table's weights; one reward entry per kind drawn.
std::vector<rules::Reward> DrawPowerUps(std::int64_t count);

std::vector<PacketCommonReward> ToWire(const std::vector<rules::Reward>& rewards);
PacketUserLevelUpInfo NoLevelUp(Tx& tx, std::int64_t uid);

// The board around the player: other players as `ranks` holds them, the player with `score`,
// its score now; names come from `tx`.
PacketRankInfo RankBoard(Tx& tx, const Ranking& ranks, std::int64_t uid, std::int64_t score);
// Places the player among the ranked players and stores the tier; the first time a tier is
// reached its reward (for the player's reward step) is granted.
PacketUserRankTier UpdateRankTier(Tx& tx, const Ranking& ranks, std::int64_t uid);

std::vector<PacketUserPuzzleInfo> PuzzleInfo(Tx& tx, std::int64_t uid);
void StorePuzzle(Tx& tx, std::int64_t uid, int pid, const std::vector<int>& pieces, bool rewarded);

}  // namespace server
