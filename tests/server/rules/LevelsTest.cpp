/*
 * Checks the level lookup against a small table of required totals, with one named case per
 * boundary: just under, exactly on, several levels on, past the last row and below zero.
 */
#include <gtest/gtest.h>

#include "server/rules/Levels.h"

using namespace server::rules;

namespace {

struct LevelCase {
    const char* name;
    std::int64_t exp;
    int level;
};

class LevelFor : public testing::TestWithParam<LevelCase> {};

// The rows come out of level order, so the cases pass only if the lookup does not depend on it.
const LevelTable kTable({{3, 700}, {1, 0}, {2, 300}, {4, 1200}, {5, 2000}});

}  // namespace

TEST_P(LevelFor, FollowsTheTable) { EXPECT_EQ(kTable.LevelFor(GetParam().exp), GetParam().level); }

INSTANTIATE_TEST_SUITE_P(Rules, LevelFor,
                         testing::Values(LevelCase{"no_experience", 0, 1}, LevelCase{"just_below_level_2", 299, 1},
                                         LevelCase{"exactly_level_2", 300, 2},
                                         LevelCase{"several_levels_at_once", 1500, 4},
                                         LevelCase{"the_top_level", 2000, 5},
                                         LevelCase{"beyond_the_top_level", 99999999, 5},
                                         LevelCase{"negative_experience", -10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
