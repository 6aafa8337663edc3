#include <gtest/gtest.h>

#include "server/rules/TallyCheck.h"

using namespace server::rules;
using namespace std::chrono;

namespace {

const auto kStart = system_clock::time_point(seconds(1798502400));

struct TallyCase {
    const char* name;
    int cards;
    int seconds;  // match duration
    Tally tally;
    std::optional<TallyFault> expected;
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

// A plausible four-card match of 60 balls (420 s): 70 marks, 6 bingos, power-ups 1, 4, 7 used.
Tally Plausible() {
    Tally t;
    t.score = 3500;
    t.countBingo = 6;
    t.countRemainTurn = 15;
    t.countMarking = 70;
    t.itemIndexList = {1, 4, 7};
    t.isDoubleXp = true;
    t.addCoin = 6;
    t.partNoArray = {3, 9};
    return t;
}

template <typename F>
Tally With(F change) {
    auto t = Plausible();
    change(t);
    return t;
}

class CheckTallyCase : public testing::TestWithParam<TallyCase> {};

}  // namespace

TEST_P(CheckTallyCase, AcceptsPossibleAndRefusesImpossibleTallies) {
    const auto& c = GetParam();
    OpenMatch match{c.cards, {{1, 2}, {2, 1}, {4, 1}, {5, 1}, {7, 3}}, kStart};
    TallyContext context;
    context.countBonus = 2;
    context.unlockedPieces = {0, 1};
    auto fault = CheckTally(match, c.tally, context, kStart + seconds(c.seconds));
    EXPECT_EQ(fault, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, CheckTallyCase, testing::Values(
    TallyCase{"plausible_four_card_match", 4, 420, Plausible(), std::nullopt},
    TallyCase{"nothing_achieved", 1, 420, Tally{0, 0, 15, 1, {}, false, false, 0, {}}, std::nullopt},
    TallyCase{"one_card_full_house", 1, 600, Tally{900, 13, 0, 25, {}, false, false, 0, {}}, std::nullopt},
    TallyCase{"free_daubs_mark_without_calls", 1, 0, Tally{0, 0, 0, 3, {1, 1}, false, false, 0, {}}, std::nullopt},
    TallyCase{"too_many_marks_for_the_duration", 4, 70, Plausible(), TallyFault::TooManyMarks},
    TallyCase{"more_marks_than_cells", 1, 900, With([](Tally& t) { t.countMarking = 26; t.itemIndexList = {}; t.isDoubleXp = false; t.addCoin = 0; }),
              TallyFault::TooManyMarks},
    TallyCase{"more_bingos_than_the_marks_allow", 4, 420, With([](Tally& t) { t.countMarking = 20; t.countBingo = 9; }),
              TallyFault::TooManyBingos},
    TallyCase{"more_bingos_than_the_cards_hold", 1, 900, Tally{0, 14, 0, 25, {}, false, false, 0, {}},
              TallyFault::TooManyBingos},
    TallyCase{"items_beyond_the_stock", 4, 420, With([](Tally& t) { t.itemIndexList = {7, 7, 7, 7}; }),
              TallyFault::ItemBeyondStock},
    TallyCase{"item_not_held", 4, 420, With([](Tally& t) { t.itemIndexList.push_back(6); }), TallyFault::ItemBeyondStock},
    TallyCase{"unknown_item", 4, 420, With([](Tally& t) { t.itemIndexList.push_back(8); }), TallyFault::UnknownItem},
    TallyCase{"double_xp_without_its_item", 4, 420, With([](Tally& t) { t.itemIndexList = {1, 7}; }),
              TallyFault::DoubleWithoutItem},
    TallyCase{"double_coin_without_its_item", 4, 420, With([](Tally& t) { t.isDoubleCoin = true; }),
              TallyFault::DoubleWithoutItem},
    TallyCase{"coins_without_coin_squares", 4, 420, With([](Tally& t) { t.itemIndexList = {1, 4}; }),
              TallyFault::CoinsBeyondItems},
    TallyCase{"coins_not_in_steps_of_three", 4, 420, With([](Tally& t) { t.addCoin = 7; }), TallyFault::CoinsBeyondItems},
    TallyCase{"score_beyond_the_daubs", 4, 420, With([](Tally& t) { t.score = 60000; }), TallyFault::ScoreBeyondDaubs},
    TallyCase{"negative_score", 4, 420, With([](Tally& t) { t.score = -1; }), TallyFault::NegativeCount},
    TallyCase{"negative_marks", 4, 420, With([](Tally& t) { t.countMarking = -4; }), TallyFault::NegativeCount},
    TallyCase{"negative_coins", 4, 420, With([](Tally& t) { t.addCoin = -3; }), TallyFault::NegativeCount},
    TallyCase{"huge_score", 4, 420, With([](Tally& t) { t.score = 2000000000000LL; }), TallyFault::ScoreBeyondDaubs},
    TallyCase{"huge_bingo_count", 4, 420, With([](Tally& t) { t.countBingo = 1LL << 40; }), TallyFault::TooManyBingos},
    TallyCase{"huge_mark_count", 4, 420, With([](Tally& t) { t.countMarking = 1LL << 40; }), TallyFault::TooManyMarks},
    TallyCase{"remain_turn_beyond_the_balls", 4, 420, With([](Tally& t) { t.countRemainTurn = 76; }),
              TallyFault::RemainTurnOutOfRange},
    TallyCase{"piece_already_held", 4, 420, With([](Tally& t) { t.partNoArray = {1}; }), TallyFault::BadPuzzlePiece},
    TallyCase{"piece_out_of_range", 4, 420, With([](Tally& t) { t.partNoArray = {16}; }), TallyFault::BadPuzzlePiece},
    TallyCase{"piece_twice", 4, 420, With([](Tally& t) { t.partNoArray = {5, 5}; }), TallyFault::BadPuzzlePiece},
    TallyCase{"more_pieces_than_one_card_can_win", 1, 600, Tally{10, 0, 0, 10, {}, false, false, 0, {4, 5}},
              TallyFault::TooManyPieces}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaxCalls, OneBallEverySevenSecondsUpToSeventyFive) {
    OpenMatch match{1, {}, kStart};
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + seconds(6)), 0);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + seconds(7)), 1);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + seconds(420)), 60);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + hours(2)), 75);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart - seconds(30)), 0);
    EXPECT_EQ(MaxCalls(match, 0.0, kStart), 75);
}
