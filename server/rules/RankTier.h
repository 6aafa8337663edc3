#pragma once
// Rank tiers: the player's standing among ranked players picks a tier; the player's level picks
// the reward step within it. A tier is rewarded the first time it is reached.
#include <vector>

#include "server/rules/Rewards.h"

namespace server::rules {

struct RankStep {
    int rid = 0;
    int tier = 0;
    int rewardTier = 0;
    int rankPercent = 100;  // the tier stands for the top rankPercent % of ranked players
    std::vector<Reward> rewards;
};

// The top percentage a place stands for (place 1 of 10 is the top 10 %); 100 without a place.
int TopPercent(int place, int rankedPlayers);

// The highest tier whose rank_percent covers the top percentage; the lowest tier when none does.
int TierFor(int topPercent, const std::vector<RankStep>& steps);

// 1 plus the number of level thresholds the level has reached.
int RewardTierFor(int level, const std::vector<int>& levelThresholds);

const RankStep* FindStep(const std::vector<RankStep>& steps, int tier, int rewardTier);

}  // namespace server::rules
