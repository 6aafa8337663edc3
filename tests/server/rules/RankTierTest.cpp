/*
 * Checks how a place on the board becomes a percentage, how that picks the best tier whose limit
 * covers it, and how reward tiers and steps are found.
 */
#include <gtest/gtest.h>

#include "server/rules/RankTier.h"

using namespace server::rules;

namespace {

const std::vector<RankStep> kSteps = {{1, 0, 1, 100, {}},         {2, 1, 1, 70, {}}, {3, 2, 1, 50, {}},
                                      {4, 3, 1, 30, {}},          {5, 4, 1, 10, {}}, {6, 5, 1, 3, {}},
                                      {7, 5, 2, 3, {{2, 0, 500}}}};

}  // namespace

TEST(RankTier, TopPercentRoundsUp) {
    EXPECT_EQ(TopPercent(1, 10), 10);
    EXPECT_EQ(TopPercent(1, 1), 100);
    EXPECT_EQ(TopPercent(1, 1000), 1);
    // 333 of 1000 is 33.3 percent, which rounds up to 34; place 0 below counts as the full 100.
    EXPECT_EQ(TopPercent(333, 1000), 34);
    EXPECT_EQ(TopPercent(0, 10), 100);
}

TEST(RankTier, TheBestTierCoveringTheStandingWins) {
    EXPECT_EQ(TierFor(100, kSteps), 0);
    EXPECT_EQ(TierFor(70, kSteps), 1);
    EXPECT_EQ(TierFor(31, kSteps), 2);
    EXPECT_EQ(TierFor(10, kSteps), 4);
    EXPECT_EQ(TierFor(1, kSteps), 5);
}

TEST(RankTier, RewardTierAndStepLookup) {
    EXPECT_EQ(RewardTierFor(1, {15, 40}), 1);
    // A limit belongs to the next reward tier: 15 is already tier 2.
    EXPECT_EQ(RewardTierFor(15, {15, 40}), 2);
    EXPECT_EQ(RewardTierFor(80, {15, 40}), 3);
    ASSERT_NE(FindStep(kSteps, 5, 2), nullptr);
    EXPECT_EQ(FindStep(kSteps, 5, 2)->rid, 7);
    EXPECT_EQ(FindStep(kSteps, 6, 1), nullptr);
}
