/*
 * Turns a place into a top percentage and that into a tier, turns a level into a reward tier, and
 * finds the step that matches both tiers.
 */
#include "server/rules/RankTier.h"

#include <algorithm>
#include <climits>

namespace server::rules {

int TopPercent(int place, int rankedPlayers) {
    if (place <= 0 || rankedPlayers <= 0) return 100;
    long long scaled = 100LL * place;
    // Rounds up: place 1 of 3 gives (100 + 2) / 3 = 34.
    return static_cast<int>(std::min<long long>(100, (scaled + rankedPlayers - 1) / rankedPlayers));
}

int TierFor(int topPercent, const std::vector<RankStep>& steps) {
    int lowest = INT_MAX, best = INT_MIN;
    for (const auto& step : steps) {
        lowest = std::min(lowest, step.tier);
        if (topPercent <= step.rankPercent) best = std::max(best, step.tier);
    }
    if (steps.empty()) return 0;
    return best == INT_MIN ? lowest : best;
}

int RewardTierFor(int level, const std::vector<int>& levelThresholds) {
    int rewardTier = 1;
    for (int threshold : levelThresholds)
        if (level >= threshold) ++rewardTier;
    return rewardTier;
}

// The pointer refers into steps, so it is valid only while that vector lives unchanged; null when
// no step matches.
const RankStep* FindStep(const std::vector<RankStep>& steps, int tier, int rewardTier) {
    for (const auto& step : steps)
        if (step.tier == tier && step.rewardTier == rewardTier) return &step;
    return nullptr;
}

}  // namespace server::rules
