/*
 * Deals matches from seeded random generators and checks the cards and the room figures against
 * the ranges passed in. A fixed seed makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/rules/MatchDeal.h"

using namespace server::rules;

namespace {

void ExpectValidCard(const Card& card) {
    // Collects the 24 cells around the centre; a number dealt twice would leave the set smaller.
    std::set<int> numbers;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            int n = card.cells[r][c];
            if (r == 2 && c == 2) {
                EXPECT_EQ(n, kFreeCentre);
                continue;
            }
            EXPECT_GE(n, ColumnFirst(c)) << "row " << r << " column " << c;
            EXPECT_LE(n, ColumnFirst(c) + 14) << "row " << r << " column " << c;
            numbers.insert(n);
        }
    EXPECT_EQ(numbers.size(), 24u);
}

}  // namespace

TEST(DealMatch, DealsValidCardsAndFiguresWithinTheRangesOverManySeeds) {
    RoomRanges ranges{{20, 120}, {1, 4}, {20, 50}, {10, 20}};
    for (std::uint64_t seed = 0; seed < 500; ++seed) {
        Random rng(seed);
        // Cycles through 1 to 4 cards as the seed grows.
        int cards = static_cast<int>(seed % 4) + 1;
        auto deal = DealMatch(cards, ranges, rng);
        ASSERT_EQ(deal.cards.size(), static_cast<std::size_t>(cards));
        for (const auto& card : deal.cards) ExpectValidCard(card);
        EXPECT_GE(deal.countPlayer, 20);
        EXPECT_LE(deal.countPlayer, 120);
        // The player's own cards are fixed and each other player holds 1 to 4. With 2 cards and 20
        // players the total lies between 2 + 19 = 21 and 2 + 76 = 78.
        EXPECT_GE(deal.countCard, cards + (deal.countPlayer - 1) * 1);
        EXPECT_LE(deal.countCard, cards + (deal.countPlayer - 1) * 4);
        EXPECT_GE(deal.countRemainBingo, 20);
        EXPECT_LE(deal.countRemainBingo, 50);
        EXPECT_GE(deal.reduceStart, 10);
        EXPECT_LE(deal.reduceStart, 20);
    }
}

TEST(DealMatch, DifferentSeedsDealDifferentCards) {
    Random a(1), b(2);
    EXPECT_NE(DealCard(a).cells, DealCard(b).cells);
}

TEST(DealMatch, AnInvertedRangeGivesItsMinimum) {
    Random rng(3);
    auto deal = DealMatch(1, RoomRanges{{5, 1}, {2, 2}, {30, 10}, {90, 0}}, rng);
    EXPECT_EQ(deal.countPlayer, 5);
    // One own card plus two for each of the other 4 players, 9 in all.
    EXPECT_EQ(deal.countCard, 1 + 4 * 2);
    EXPECT_EQ(deal.countRemainBingo, 30);
    EXPECT_EQ(deal.reduceStart, kBallCount);  // clamped to the balls there are
}
