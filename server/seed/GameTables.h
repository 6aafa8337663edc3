#pragma once
// The spec tables turned into the rules' structs, built once from SpecTables.
#include <cstdint>
#include <string>
#include <vector>

#include "server/rules/Levels.h"
#include "server/rules/MatchDeal.h"
#include "server/rules/RankTier.h"
#include "server/rules/Rewards.h"
#include "server/seed/SpecTables.h"

namespace server::seed {

struct WheelSlot {
    int sid = 0;
    int spinType = 0;  // 1 free, 2 coin, 3 video
    int spinTier = 0;
    int spinNo = 0;
    std::int64_t spinPrice = 0;
    rules::Reward reward;
    std::int64_t weight = 0;
};

struct PuzzleRow {
    int pid = 0;
    int unlockLevel = 1;
    int countBonus = 0;
    int maxPuzzle = 16;
    std::vector<rules::Reward> rewards;
};

struct MissionRow {
    int mid = 0;
    std::string kind;  // GAME, BINGO, DAUB, SPIN, DAILY_BALL, ITEM_USE
    std::int64_t goal = 0;
    std::vector<rules::Reward> rewards;
};

struct ShopItemRow {
    int sid = 0;
    std::int64_t rewardAmount = 0;
    std::int64_t coinPrice = 0;
};

class GameTables {
public:
    static const GameTables& Default();
    explicit GameTables(const SpecTables& spec);

    const rules::LevelTable& Levels() const { return _levels; }
    const rules::RoomRanges& Room() const { return _room; }
    const std::vector<rules::RankStep>& RankSteps() const { return _rankSteps; }
    const std::vector<MissionRow>& Missions() const { return _missions; }
    // Power-up draw weights; entry i is the weight of power-up id i + 1.
    const std::vector<std::int64_t>& ItemWeights() const { return _itemWeights; }
    int ItemKinds() const { return static_cast<int>(_itemWeights.size()); }

    const PuzzleRow* Puzzle(int pid) const;
    const ShopItemRow* ShopItem(int sid) const;
    // The slots of the first wheel of this type and tier, in slot order; empty when there is none.
    std::vector<WheelSlot> Wheel(int spinType, int spinTier) const;
    // The coin wheel offered at a level (option SPIN_COIN_TIER_LEVELS: the level each tier opens at).
    int CoinWheelTier(int level) const;
    int RewardTierFor(int level) const;

    std::int64_t OptionInt(std::string_view key, std::int64_t fallback) const { return _spec.OptionInt(key, fallback); }
    std::vector<rules::Reward> OptionRewards(std::string_view key) const;

private:
    const SpecTables& _spec;
    rules::LevelTable _levels;
    rules::RoomRanges _room;
    std::vector<rules::RankStep> _rankSteps;
    std::vector<MissionRow> _missions;
    std::vector<std::int64_t> _itemWeights;
    std::vector<PuzzleRow> _puzzles;
    std::vector<ShopItemRow> _shopItems;
    std::vector<WheelSlot> _slots;
    std::vector<int> _coinTierLevels;
    std::vector<int> _rewardTierLevels;
};

}  // namespace server::seed
