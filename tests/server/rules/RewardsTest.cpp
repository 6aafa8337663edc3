/*
 * Checks that semicolon-separated triples parse with spaces around the numbers, and that a bad
 * entry is dropped without losing the good one after it.
 */
#include <gtest/gtest.h>

#include "server/rules/Rewards.h"

using namespace server::rules;

TEST(Rewards, ParsesTriplesAndLeavesOutBadEntries) {
    EXPECT_EQ(ParseRewards("2:0:300;4:0:1"), (std::vector<Reward>{{2, 0, 300}, {4, 0, 1}}));
    EXPECT_EQ(ParseRewards(" 1 : 3 : 2 "), (std::vector<Reward>{{1, 3, 2}}));
    EXPECT_EQ(ParseRewards("2:0:x;9:0:5;2:0:-4;2:0;;1:1:1"), (std::vector<Reward>{{1, 1, 1}}));
    EXPECT_TRUE(ParseRewards("").empty());
}
