/*
 * Checks GameUtils against worked values: experience sums, number and time text, the daily
 * countdown, bingo line cells and the random draws of items and puzzle pieces. The experience
 * rules run as tables whose rows become separately named tests. The draws take their random source
 * as an argument, so the tests pass in a counting wrapper and see both the result and whether a
 * number was asked for.
 */
#include <gtest/gtest.h>

#include <set>

#include "client/core/rules/generators/SeededRandomSource.h"
#include "client/match/GameUtils.h"

namespace {

using Tarsel::Code::Infrastructure::Generators::SeededRandomSource;

struct ExpCase {
    int marking, combo, expected;
};

class DaubExp : public testing::TestWithParam<ExpCase> {};

// The bonus is what exceeds the marking: 7 on 2 cards gives 32, so 25; on 3 it is 50 and on 4 it
// is 99. One card adds nothing, a count of 5 falls back to the bare marking, and a count of 0
// gives 0 rather than 7.
TEST_P(DaubExp, AddsTheBonusOfTheCardsDaubedSoFar) {
    EXPECT_EQ(GameUtils::CalculateExp(GetParam().marking, GetParam().combo), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, DaubExp,
                         testing::Values(ExpCase{7, 0, 0}, ExpCase{7, 1, 7}, ExpCase{7, 2, 32}, ExpCase{7, 3, 57},
                                         ExpCase{7, 4, 106}, ExpCase{7, 5, 7}, ExpCase{25, 4, 124}, ExpCase{2, 1, 2}),
                         [](const auto& info) {
                             // gtest wants names that are unique in the suite and made of letters,
                             // digits and underscores, so a repeated pair or a negative input
                             // would not do.
                             return "marking_" + std::to_string(info.param.marking) + "_on_" +
                                    std::to_string(info.param.combo) + "_cards";
                         });

struct ResultExpCase {
    int exp, bingos, expected;
};

class ResultCardExp : public testing::TestWithParam<ResultExpCase> {};

// A base of 100 shows the factor directly: 1.1 for one bingo, 1.4 for two, then 0.2 more per bingo
// up to 2.0 at five, while six falls back to 100. The rows for 5 and 15 fix the rounding: 5.5 to 6
// rules out truncation, 16.5 to 16 rules out rounding halves up.
TEST_P(ResultCardExp, GrowsWithTheBingosRoundingHalvesToEven) {
    EXPECT_EQ(GameUtils::CalculateResultBingoCardExp(GetParam().exp, GetParam().bingos), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ResultCardExp,
                         testing::Values(ResultExpCase{100, 0, 100}, ResultExpCase{100, 1, 110},
                                         ResultExpCase{100, 2, 140}, ResultExpCase{100, 3, 160},
                                         ResultExpCase{100, 4, 180}, ResultExpCase{100, 5, 200},
                                         ResultExpCase{100, 6, 100}, ResultExpCase{5, 1, 6},  // 5.5
                                         ResultExpCase{15, 1, 16},                            // 16.5
                                         ResultExpCase{0, 3, 0}),
                         [](const auto& info) {
                             return "exp_" + std::to_string(info.param.exp) + "_with_" +
                                    std::to_string(info.param.bingos) + "_bingos";
                         });

TEST(GameUtils, ThousandCommaText) {
    EXPECT_EQ(GameUtils::GetThousandCommaText(0.7), "0");
    EXPECT_EQ(GameUtils::GetThousandCommaText(0), "0");
    EXPECT_EQ(GameUtils::GetThousandCommaText(7), "7");
    EXPECT_EQ(GameUtils::GetThousandCommaText(1000), "1,000");
    EXPECT_EQ(GameUtils::GetThousandCommaText(1234567), "1,234,567");
    EXPECT_EQ(GameUtils::GetThousandCommaText(999999.6), "1,000,000");
    EXPECT_EQ(GameUtils::GetThousandCommaText(-4321), "-4,321");
}

TEST(GameUtils, TimeFormatByLength) {
    EXPECT_EQ(GameUtils::GetTimeFormat(59), "00:59");
    EXPECT_EQ(GameUtils::GetTimeFormat(3599), "59:59");
    EXPECT_EQ(GameUtils::GetTimeFormat(3600), "01:00:00");
    EXPECT_EQ(GameUtils::GetTimeFormat(86399), "23:59:59");
    // From 86400 seconds on, a day count goes in front and the hours start again from zero.
    EXPECT_EQ(GameUtils::GetTimeFormat(86400), "1d:00:00:00");
    EXPECT_EQ(GameUtils::GetTimeFormat(2 * 86400 + 3 * 3600 + 4 * 60 + 5), "2d:03:04:05");
}

TEST(GameUtils, DailyCountdownRunsToTheNextMidnightUtc) {
    using namespace std::chrono;
    const sys_days day = 2026y / December / 31;  // the last day of a year: the next is in another
    struct Case {
        system_clock::time_point now;
        int left;
    };
    // Midnight itself is a full day from the next one, not zero, and a started second counts
    // whole: half a second before the end still leaves 1.
    for (const auto& c : {Case{day, 86400}, Case{day + 1s, 86399}, Case{day + 23h + 59min + 59s, 1},
                          Case{day + 23h + 59min + 59s + 500ms, 1}, Case{day + 12h, 43200}}) {
        EXPECT_EQ(GameUtils::SecondsToNextMidnightUtc(c.now), c.left);
        EXPECT_EQ(GameUtils::NextMidnightUtc(c.now), sys_seconds{sys_days{2027y / January / 1}});
    }
}

TEST(GameUtils, BingoLineGrids) {
    using V = GameUtils::Vector2Int;
    EXPECT_EQ(*GameUtils::GetGridFromBingoLine(8), (std::vector<V>{{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(*GameUtils::GetGridFromBingoLine(1), (std::vector<V>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(*GameUtils::GetGridFromBingoLine(12), (std::vector<V>{{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}));
    EXPECT_EQ(*GameUtils::GetGridFromBingoLine(13), (std::vector<V>{{0, 0}, {0, 4}, {4, 0}, {4, 4}}));
    EXPECT_FALSE(GameUtils::GetGridFromBingoLine(0));
    EXPECT_FALSE(GameUtils::GetGridFromBingoLine(14));
}

TEST(GameUtils, SmallHelpers) {
    EXPECT_EQ(GameUtils::GetFullDifficultyWord("H"), "Hard");
    EXPECT_EQ(GameUtils::GetFullDifficultyWord("X"), "");
    EXPECT_FLOAT_EQ(GameUtils::GetResultEffectSpeedFactor(50), 1.5f);
    EXPECT_NEAR(GameUtils::GetAngle({1, 0}, {0, 1}), 90.0f, 1e-4);
    EXPECT_NEAR(GameUtils::GetAngle({1, 0}, {-1, 0}), 180.0f, 1e-4);
    EXPECT_EQ(GameUtils::AngleDir({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1);
    EXPECT_EQ(GameUtils::AngleDir({0, 1, 0}, {1, 0, 0}, {0, 0, 1}), -1);
    EXPECT_EQ(GameUtils::AddtoArray(std::vector<int>{1}, 2), (std::vector<int>{1, 2}));
    // The result is the complement within 0 to 15: 16 pieces less the 3 given leaves 13.
    EXPECT_EQ(GameUtils::GetLockedPuzzlePieces({0, 3, 15}),
              (std::vector<int>{1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

// Counts how often it was asked: a zero total must not draw at all.
struct CountingRandom {
    SeededRandomSource source{5};
    int calls = 0;
    int Range(int min, int max) {
        ++calls;
        return source.Range(min, max);
    }
};

// Items are numbered from 1, so weights {0, 5, 5} can yield 2 and 3. Comparing whole sets checks
// that the zero row stays out and that the others do turn up, for which 500 draws are ample.
TEST(ItemDraw, FollowsTheWeightsAndNeverTheZeroRow) {
    CountingRandom random;
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(GameUtils::DrawItemByProb({0, 5, 5}, random));
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
    // Otherwise the 3 from the first weights would stay in the set and fail the second comparison.
    seen.clear();
    for (int i = 0; i < 500; ++i) seen.insert(GameUtils::DrawItemByProb({1, 1, 0, 1}, random));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 4}));
}

TEST(ItemDraw, TotalWeightZeroGivesTheFirstItemWithoutADraw) {
    CountingRandom random;
    EXPECT_EQ(GameUtils::DrawItemByProb({0, 0, 0}, random), 1);
    EXPECT_EQ(GameUtils::DrawItemByProb({}, random), 1);
    EXPECT_EQ(random.calls, 0);
}

TEST(PuzzleDraw, DrawsDistinctLockedPiecesOrNoneWhenTooFewAreLeft) {
    CountingRandom random;
    // Too few pieces gives an empty optional, while asking for 0 gives a present but empty list,
    // so a caller can tell the two apart.
    EXPECT_FALSE(GameUtils::OnDrawNewUnlockPuzzlePieces(3, {4, 9}, random));
    EXPECT_EQ(GameUtils::OnDrawNewUnlockPuzzlePieces(0, {4, 9}, random), std::vector<int>{});
    auto drawn = GameUtils::OnDrawNewUnlockPuzzlePieces(2, {4, 9, 11}, random);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->size(), 2u);
    EXPECT_NE((*drawn)[0], (*drawn)[1]);
    for (int piece : *drawn) EXPECT_TRUE(piece == 4 || piece == 9 || piece == 11);
}

}  // namespace
