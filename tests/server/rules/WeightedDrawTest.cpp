/*
 * Checks that slots are drawn in proportion to their weights, repeatably for a given seed, and
 * what comes back when no weight is usable.
 */
#include <gtest/gtest.h>

#include "server/rules/WeightedDraw.h"

using namespace server::rules;

TEST(WeightedDraw, FollowsTheWeights) {
    const std::vector<std::int64_t> weights = {30, 0, 10, 60};
    std::vector<int> counts(weights.size(), 0);
    Random rng(42);
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[DrawWeighted(weights, rng)];
    EXPECT_EQ(counts[1], 0);
    // The weights add up to 100, so 30 means a share of 0.30; over 100000 draws chance moves it by
    // only about 0.0015.
    EXPECT_NEAR(counts[0] / double(draws), 0.30, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 0.10, 0.01);
    EXPECT_NEAR(counts[3] / double(draws), 0.60, 0.01);
}

TEST(WeightedDraw, TheSameSeedDrawsTheSameSlots) {
    Random a(9), b(9);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(DrawWeighted({1, 2, 3, 4}, a), DrawWeighted({1, 2, 3, 4}, b));
}

TEST(WeightedDraw, DegenerateWeights) {
    Random rng(1);
    EXPECT_EQ(DrawWeighted({}, rng), -1);
    EXPECT_EQ(DrawWeighted({0, 0}, rng), 0);
    // A negative weight counts as none, which leaves slot 1.
    EXPECT_EQ(DrawWeighted({-5, 3}, rng), 1);
}
