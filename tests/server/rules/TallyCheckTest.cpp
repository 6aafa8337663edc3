#include <gtest/gtest.h>

#include "server/rules/TallyCheck.h"

using namespace server::rules;
using namespace std::chrono;

namespace {

const auto kStart = system_clock::time_point(seconds(1798502400));

// A card whose columns hold their range's numbers from the offset-th five on: offsets 0, 1
// and 2 share nothing, 3 is 0 again.
Card Dealt(int offset) {
    Card card;
    for (int r = 0; r < kCardSize; ++r)
        for (int c = 0; c < kCardSize; ++c) card.cells[r][c] = ColumnFirst(c) + (r + 5 * offset) % 15;
    card.cells[2][2] = kFreeCentre;
    return card;
}

// `count` copies of one card: every number on every card, the most a deal can share.
std::vector<Card> Same(int count) { return std::vector<Card>(count, Dealt(0)); }

// Four cards sharing only what the columns' fifteen numbers force: 24 numbers on two cards.
const std::vector<Card> kFourSpread = {Dealt(0), Dealt(1), Dealt(2), Dealt(3)};

struct TallyCase {
    const char* name;
    std::vector<Card> cards;
    int seconds;  // match duration
    Tally tally;
    std::optional<TallyFault> expected;
};

void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.name; }

// A plausible match of four copies of one card, 60 balls (420 s): 70 marks, 6 bingos,
// power-ups 1, 4, 7 used.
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
    OpenMatch match{c.cards, {{1, 2}, {2, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 3}}, kStart};
    TallyContext context;
    context.countBonus = 2;
    context.unlockedPieces = {0, 1};
    auto fault = CheckTally(match, c.tally, context, kStart + seconds(c.seconds));
    EXPECT_EQ(fault, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CheckTallyCase,
    testing::Values(
        TallyCase{"plausible_four_card_match", Same(4), 420, Plausible(), std::nullopt},
        TallyCase{"nothing_achieved", Same(1), 420, Tally{0, 0, 15, 1, {}, false, false, 0, {}}, std::nullopt},
        TallyCase{"one_card_full_house", Same(1), 600, Tally{900, 13, 0, 25, {}, false, false, 0, {}}, std::nullopt},
        TallyCase{"free_daubs_mark_without_calls", Same(1), 0, Tally{0, 0, 0, 3, {1, 1}, false, false, 0, {}},
                  std::nullopt},
        TallyCase{"too_many_marks_for_the_duration", Same(4), 70, Plausible(), TallyFault::TooManyMarks},
        TallyCase{"more_marks_than_cells", Same(1), 900, With([](Tally& t) {
                      t.countMarking = 26;
                      t.itemIndexList = {};
                      t.isDoubleXp = false;
                      t.addCoin = 0;
                  }),
                  TallyFault::TooManyMarks},
        TallyCase{"more_bingos_than_the_marks_allow", Same(4), 420, With([](Tally& t) {
                      t.countMarking = 20;
                      t.countBingo = 9;
                  }),
                  TallyFault::TooManyBingos},
        TallyCase{"more_bingos_than_the_cards_hold", Same(1), 900, Tally{0, 14, 0, 25, {}, false, false, 0, {}},
                  TallyFault::TooManyBingos},
        TallyCase{"items_beyond_the_stock", Same(4), 420, With([](Tally& t) {
                      t.itemIndexList = {7, 7, 7, 7};
                  }),
                  TallyFault::ItemBeyondStock},
        TallyCase{"item_not_held", Same(4), 420, With([](Tally& t) { t.itemIndexList.push_back(3); }),
                  TallyFault::ItemBeyondStock},
        TallyCase{"unknown_item", Same(4), 420, With([](Tally& t) { t.itemIndexList.push_back(8); }),
                  TallyFault::UnknownItem},
        TallyCase{"double_xp_without_its_item", Same(4), 420, With([](Tally& t) {
                      t.itemIndexList = {1, 7};
                  }),
                  TallyFault::DoubleWithoutItem},
        TallyCase{"double_coin_without_its_item", Same(4), 420, With([](Tally& t) { t.isDoubleCoin = true; }),
                  TallyFault::DoubleWithoutItem},
        TallyCase{"coins_without_coin_squares", Same(4), 420, With([](Tally& t) {
                      t.itemIndexList = {1, 4};
                  }),
                  TallyFault::CoinsBeyondItems},
        TallyCase{"coins_not_in_steps_of_three", Same(4), 420, With([](Tally& t) { t.addCoin = 7; }),
                  TallyFault::CoinsBeyondItems},
        TallyCase{"score_beyond_the_daubs", Same(4), 420, With([](Tally& t) { t.score = 60000; }),
                  TallyFault::ScoreBeyondDaubs},
        TallyCase{"negative_score", Same(4), 420, With([](Tally& t) { t.score = -1; }), TallyFault::NegativeCount},
        TallyCase{"negative_marks", Same(4), 420, With([](Tally& t) { t.countMarking = -4; }),
                  TallyFault::NegativeCount},
        TallyCase{"negative_coins", Same(4), 420, With([](Tally& t) { t.addCoin = -3; }), TallyFault::NegativeCount},
        TallyCase{"huge_score", Same(4), 420, With([](Tally& t) { t.score = 2000000000000LL; }),
                  TallyFault::ScoreBeyondDaubs},
        TallyCase{"huge_bingo_count", Same(4), 420, With([](Tally& t) { t.countBingo = 1LL << 40; }),
                  TallyFault::TooManyBingos},
        TallyCase{"huge_mark_count", Same(4), 420, With([](Tally& t) { t.countMarking = 1LL << 40; }),
                  TallyFault::TooManyMarks},
        TallyCase{"remain_turn_beyond_the_balls", Same(4), 420, With([](Tally& t) { t.countRemainTurn = 76; }),
                  TallyFault::RemainTurnOutOfRange},
        TallyCase{"piece_already_held", Same(4), 420, With([](Tally& t) { t.partNoArray = {1}; }),
                  TallyFault::BadPuzzlePiece},
        TallyCase{"piece_out_of_range", Same(4), 420, With([](Tally& t) { t.partNoArray = {16}; }),
                  TallyFault::BadPuzzlePiece},
        TallyCase{"piece_twice", Same(4), 420, With([](Tally& t) {
                      t.partNoArray = {5, 5};
                  }),
                  TallyFault::BadPuzzlePiece},
        // 24 s: three balls called. Four copies of one card: three numbers on all four cards, each
        // card's marks earning 2 + 3 + 4 and each number 25 + 50 + 99, perfect: 558 x 1.4. The
        // opening's experience cells add a point per daub at most: (558 + 12 + 2 halves) x 1.4.
        TallyCase{"three_balls_on_four_same_cards", Same(4), 24, Tally{781, 0, 72, 16, {}, false, false, 0, {}},
                  std::nullopt},
        TallyCase{"three_balls_on_four_same_cards_score_beyond", Same(4), 24,
                  Tally{802, 0, 72, 16, {}, false, false, 0, {}}, TallyFault::ScoreBeyondDaubs},
        // Spread cards share three numbers by two at best: ten marks, 2 x (2 + 3 + 4) + 3 x 25 = 93
        // (130 perfect); the bound spreads the marks 4, 4, 2, 0: at most (20 + 75 + 6 + 2) x 1.4.
        TallyCase{"three_balls_on_four_spread_cards", kFourSpread, 24, Tally{130, 0, 72, 10, {}, false, false, 0, {}},
                  std::nullopt},
        TallyCase{"three_balls_on_four_spread_cards_marks_beyond", kFourSpread, 24,
                  Tally{0, 0, 72, 11, {}, false, false, 0, {}}, TallyFault::TooManyMarks},
        TallyCase{"three_balls_on_four_spread_cards_score_beyond", kFourSpread, 24,
                  Tally{146, 0, 72, 10, {}, false, false, 0, {}}, TallyFault::ScoreBeyondDaubs},
        TallyCase{"three_balls_score_of_a_level_jump", kFourSpread, 24, Tally{3517, 0, 72, 10, {4}, true, false, 0, {}},
                  TallyFault::ScoreBeyondDaubs},
        // A double daub reaches numbers no ball called: eight numbers, each on two spread cards.
        TallyCase{"double_daub_before_any_ball", kFourSpread, 0, Tally{0, 0, 75, 20, {2}, false, false, 0, {}},
                  std::nullopt},
        TallyCase{"double_daub_before_any_ball_marks_beyond", kFourSpread, 0,
                  Tally{0, 0, 75, 21, {2}, false, false, 0, {}}, TallyFault::TooManyMarks},
        // One card, thirteen marks (90 xp, 91 with an experience cell): the factor comes from lines
        // claimed or instant wins daubed; without either the score is at most (91 + 0.5) x 1.4.
        TallyCase{"four_bingos_factor", Same(1), 420, Tally{228, 4, 15, 13, {}, false, false, 0, {}}, std::nullopt},
        TallyCase{"no_bingo_no_factor", Same(1), 420, Tally{135, 0, 15, 13, {}, false, false, 0, {}},
                  TallyFault::ScoreBeyondDaubs},
        TallyCase{"instant_win_factor_without_lines", Same(1), 420, Tally{135, 0, 15, 13, {6}, false, false, 0, {}},
                  std::nullopt},
        TallyCase{"more_pieces_than_one_card_can_win", Same(1), 600, Tally{10, 0, 0, 10, {}, false, false, 0, {4, 5}},
                  TallyFault::TooManyPieces}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaxCalls, OneBallEverySevenSecondsUpToSeventyFive) {
    OpenMatch match{Same(1), {}, kStart};
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + seconds(6)), 0);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + seconds(7)), 1);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + seconds(420)), 60);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart + hours(2)), 75);
    EXPECT_EQ(MaxCalls(match, 7.0, kStart - seconds(30)), 0);
    EXPECT_EQ(MaxCalls(match, 0.0, kStart), 75);
}
