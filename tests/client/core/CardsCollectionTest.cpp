// Questions across cards, the item draws and the result array.
#include <set>

#include "tests/client/core/RulesFixture.h"

#include "client/match/GameUtils.h"
#include "protocol/WireNumbers.h"

namespace rules_test {
namespace {

using Layout::BingoCardsLayout;

// Checks the questions asked across several cards: how often a number is daubed, which numbers are
// still open, where a daubing item or a placed item may go, and what the result array holds. A
// test adds cards to one match whose collection, board and random source they share, calls and
// daubs numbers, then asks the collection. A number is called before it is touched, flights move
// with the scheduler's clock, and draws follow the seeded random source. Grids are put together
// from runs of numbers, chosen so that it is known which cards share a number.
constexpr std::array<int, 5> Range5(int from) { return {from, from + 1, from + 2, from + 3, from + 4}; }
// The N column takes four numbers because its middle cell is the free centre, 76.
constexpr std::array<int, 4> Range4(int from) { return {from, from + 1, from + 2, from + 3}; }

TEST_F(RulesMatch, OneCardAnswersForItself) {
    auto& card = AddCard();
    CallAndDaub(card, {2});
    EXPECT_EQ(collection.GetMarkedCount(2), 1);
    EXPECT_TRUE(collection.IsAllMarked(2));
    EXPECT_EQ(collection.GetMarkedCount(3), 0);
    EXPECT_FALSE(collection.IsAllMarked(3));
    // The answer is false just while some card holds the number undaubed, so with no holder it is
    // true.
    EXPECT_TRUE(collection.IsAllMarked(40)) << "a number no card holds";
}

TEST_F(RulesMatch, NumberTurnsGreenOnlyWhenTheLastCardHoldingItDaubsIt) {
    auto& first = AddCard();
    auto& second = AddCard();
    board.OnBallCalled(47);
    Touch(first, 47);
    EXPECT_FALSE(collection.IsAllMarked(47));
    EXPECT_FALSE(board.IsGreen(47));
    // One of the two holders has daubed 47, so its board cell stays in the called colour until the
    // second touch.
    EXPECT_EQ(board.ColorOf(47), Core::BoardCellColor::Called);
    Touch(second, 47);
    EXPECT_TRUE(board.IsGreen(47));
    EXPECT_EQ(collection.GetMarkedCount(47), 2);
}

TEST_F(RulesMatch, UnmarkedNumbersAreListedOnceInOrderOfFirstAppearance) {
    AddCard(StandardGrid());
    AddCard(OtherGrid());
    std::vector<int> expected;
    const int n[5] = {31, 32, 76, 33, 34};
    for (int r = 0; r < 5; ++r)
        for (int number : {1 + r, 16 + r, n[r], 46 + r, 61 + r})
            if (number != 76) expected.push_back(number);
    // The second grid repeats the I, N and G columns and adds 6-10 and 66-70, so the 24 numbers of
    // the first card are followed by 10 new ones, row by row.
    for (int r = 0; r < 5; ++r) {
        expected.push_back(6 + r);
        expected.push_back(66 + r);
    }
    EXPECT_EQ(collection.GetUnmarkedNumbers(), expected);
}

TEST_F(RulesMatch, OneCardGetsOneNumberPerDrawWhateverTheCount) {
    AddCard();
    // On a lone card the numbers all have the same spread, one holder. The count says how many
    // spreads to draw from, one number each, so 2 or 4 still gives a single number.
    EXPECT_EQ(collection.DrawUnmarkedNumberFormEachCard(2).size(), 1u);
    EXPECT_EQ(collection.DrawUnOccupiedNumberFormEachCard(4).size(), 1u);
}

TEST_F(RulesMatch, CardsWithoutSharedNumbersEachGetOneOfTheirOwn) {
    auto& first = AddCard(GridOf(Range5(1), Range5(16), Range4(31), Range5(46), Range5(61)));
    auto& second = AddCard(GridOf(Range5(6), Range5(21), Range4(35), Range5(51), Range5(66)));
    // The grids share nothing but 76, which is daubed from the start and so cannot be drawn. The
    // results come in card order.
    auto drawn = collection.DrawUnmarkedNumberFormEachCard(1);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(first.HasUnmarkedNumber(drawn[0]));
    EXPECT_TRUE(second.HasUnmarkedNumber(drawn[1]));
}

TEST_F(RulesMatch, ASharedNumberReachesBothCardsAndTheSecondIsSkipped) {
    auto& first = AddCard();
    auto& second = AddCard();
    // Both cards hold the same grid, so the first card's number serves the second too and no
    // further draw is made for it.
    auto drawn = collection.DrawUnOccupiedNumberFormEachCard(1);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(first.HasUnmarkedNumber(drawn[0]));
    EXPECT_TRUE(second.HasUnmarkedNumber(drawn[0]));
}

TEST_F(RulesMatch, FourCardsWithNumbersOfTheirOwnGetOneEach) {
    // Base columns everywhere, but each card has a few numbers no other card has.
    AddCard(GridOf({1, 6, 11, 3, 4}, Range5(16), Range4(31), Range5(46), Range5(61)));    // 3, 4
    AddCard(GridOf({1, 6, 11, 8, 9}, Range5(16), Range4(31), Range5(46), Range5(61)));    // 8, 9
    AddCard(GridOf({1, 6, 11, 13, 14}, Range5(16), Range4(31), Range5(46), Range5(61)));  // 13, 14
    AddCard(GridOf({1, 6, 11, 2, 7}, Range5(21), Range4(31), Range5(46), Range5(61)));    // 2, 7, 21-25
    // A count of 1 takes a number with the fewest holders. Had the first card given 16, cards two
    // and three would have been served by it and skipped, leaving fewer than four results.
    auto drawn = collection.DrawUnOccupiedNumberFormEachCard(1);
    ASSERT_EQ(drawn.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(cards[i]->HasUnmarkedNumber(drawn[i]));
        EXPECT_EQ(collection.GetMarkedCount(drawn[i]), 0);
        int holders = 0;
        for (const auto& card : cards) holders += card->HasUnmarkedNumber(drawn[i]) ? 1 : 0;
        EXPECT_EQ(holders, 1) << drawn[i] << " is the card's own";
    }
}

// The first card offers numbers of every spread: B and N its own, I shared with one card,
// G with two, O with all; with a count of 4 it takes one from each tier, lowest first.
class TieredDraw : public RulesMatch {
protected:
    void SetUp() override {
        AddCard(GridOf(Range5(1), Range5(16), Range4(31), Range5(46), Range5(61)));
        AddCard(GridOf(Range5(6), Range5(16), Range4(35), Range5(46), Range5(61)));
        AddCard(GridOf(Range5(6), Range5(21), Range4(35), Range5(46), Range5(61)));
        AddCard(GridOf(Range5(11), Range5(21), Range4(35), Range5(51), Range5(61)));
    }
    // The tier is the number of cards holding the number, and this table fits the first card's
    // numbers alone: 7 lies on two cards yet would come out as 4.
    static int TierOf(int number) {
        if (number <= 5 || (number >= 31 && number <= 34)) return 1;
        if (number >= 16 && number <= 20) return 2;
        if (number >= 46 && number <= 50) return 3;
        return 4;
    }
};

TEST_F(TieredDraw, EveryTierIsReachedLowestFirst) {
    std::array<std::set<int>, 5> seen;
    // Fixed seeds keep the run repeatable, and 300 of them let the sets below show that each
    // candidate of a tier can be drawn, not just that the tier is right.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        random.Seed(seed);
        auto drawn = collection.DrawUnmarkedNumberFormEachCard(4);
        ASSERT_EQ(drawn.size(), 4u) << "the other cards are reached through the shared numbers";
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(TierOf(drawn[i]), i + 1) << drawn[i];
            seen[i + 1].insert(drawn[i]);
        }
    }
    EXPECT_EQ(seen[1], (std::set<int>{1, 2, 3, 4, 5, 31, 32, 33, 34}));
    EXPECT_EQ(seen[2], (std::set<int>{16, 17, 18, 19, 20}));
    EXPECT_EQ(seen[3], (std::set<int>{46, 47, 48, 49, 50}));
    EXPECT_EQ(seen[4], (std::set<int>{61, 62, 63, 64, 65}));
}

TEST_F(TieredDraw, DrawsNeverPickADaubedCellAndItemsOnlyAFreeOne) {
    // 1 and 31 drop out of both draws because they are daubed; 2 and 32 drop out of the item draw
    // alone because a chest is on its way there.
    CallAndDaub(*cards[0], {1, 31});
    collection.PutItem(protocol::Wire(ItemType::Chest), {2, 32});
    scheduler.Advance(0.2f);  // still flying: the cells are already taken
    // The first card draws first, from its own numbers (B and N).
    std::set<int> unmarked, unoccupied;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        random.Seed(seed);
        unmarked.insert(collection.DrawUnmarkedNumberFormEachCard(1).at(0));
        unoccupied.insert(collection.DrawUnOccupiedNumberFormEachCard(1).at(0));
    }
    EXPECT_EQ(unmarked, (std::set<int>{2, 3, 4, 5, 32, 33, 34})) << "a daubing item may go where an item lies";
    EXPECT_EQ(unoccupied, (std::set<int>{3, 4, 5, 33, 34}));
}

TEST_F(RulesMatch, CardWithAnItemOnEveryFreeCellOffersNothing) {
    auto& card = AddCard();
    collection.PutItem(protocol::Wire(ItemType::Exp), card.GetUnmarkedNumbers());
    // Cells count as taken from the moment PutItem is called, so the answer is the same before and
    // after the clock moves.
    EXPECT_TRUE(collection.DrawUnOccupiedNumberFormEachCard(1).empty());
    scheduler.Advance(0.5f);
    EXPECT_TRUE(collection.DrawUnOccupiedNumberFormEachCard(1).empty());
    EXPECT_EQ(collection.DrawUnmarkedNumberFormEachCard(1).size(), 1u);
}

TEST_F(RulesMatch, EmptyCollectionAnswersWithoutFailing) {
    match.bingoCardsLayout = BingoCardsLayout::TwoCards;
    EXPECT_EQ(collection.GetAllBingoCount(), 0);
    EXPECT_TRUE(collection.IsAllMarked(5));
    EXPECT_TRUE(collection.GetUnmarkedNumbers().empty());
    EXPECT_TRUE(collection.DrawUnmarkedNumberFormEachCard(1).empty());
    auto datas = collection.GetBingoUIIDatas();
    ASSERT_EQ(datas.size(), 2u);
    EXPECT_FALSE(datas[0] || datas[1]);
}

struct UIDatasCase {
    const char* name;
    BingoCardsLayout layout;
    int cards;
    // Expected length, the larger of the layout's card count and the cards added: FourCards with 2
    // gives 4, SingleCard with 2 gives 2. Undefined adds no padding, so 2 cards give 2.
    std::size_t entries;
};

class BingoUIDatas : public RulesMatch, public testing::WithParamInterface<UIDatasCase> {};

TEST_P(BingoUIDatas, HoldOneEntryPerCardInCardOrder) {
    const auto& c = GetParam();
    // The top left numbers 1, 6, 11 and 1 tell neighbouring entries apart, so a swapped order
    // would show.
    const NumberGrid grids[] = {StandardGrid(), OtherGrid(),
                                GridOf(Range5(11), Range5(21), Range4(35), Range5(51), Range5(71)), StandardGrid()};
    for (int i = 0; i < c.cards; ++i) AddCard(grids[i]);
    match.bingoCardsLayout = c.layout;
    auto datas = collection.GetBingoUIIDatas();
    ASSERT_EQ(datas.size(), c.entries);
    for (std::size_t i = 0; i < datas.size(); ++i) {
        ASSERT_EQ(datas[i].has_value(), static_cast<int>(i) < c.cards) << i;
        if (datas[i]) {
            EXPECT_EQ(datas[i]->items[0].number, grids[i][0][0]) << i;
        }
    }
}

// GoogleTest allows just letters, digits and underscores in a case name, and these have spaces,
// hence the Slug call.
INSTANTIATE_TEST_SUITE_P(
    Rules, BingoUIDatas,
    testing::Values(UIDatasCase{"three cards", BingoCardsLayout::ThreeCards, 3, 3},
                    UIDatasCase{"four card layout with two cards", BingoCardsLayout::FourCards, 2, 4},
                    UIDatasCase{"undefined layout skips empty entries", BingoCardsLayout::Undefined, 2, 2},
                    UIDatasCase{"undefined layout with four cards", BingoCardsLayout::Undefined, 4, 4},
                    UIDatasCase{"layout smaller than the cards keeps every card", BingoCardsLayout::SingleCard, 2, 2}),
    [](const auto& info) { return Slug(info.param.name); });

TEST_F(RulesMatch, PuttingAnItemPlaysItsSoundOnceAndOnlyWhenACardTookIt) {
    AddCard();
    AddCard();
    collection.PutItem(protocol::Wire(ItemType::Chest), {40});
    EXPECT_EQ(sound.Count("bt_ingame_item_setting"), 0);
    // The flag is raised although 40 is on no card; just the sound waits for a card that takes the
    // item.
    EXPECT_TRUE(match.markByItem);
    collection.PutItem(protocol::Wire(ItemType::Chest), {2});
    EXPECT_EQ(sound.Count("bt_ingame_item_setting"), 1);
}

TEST_F(RulesMatch, EndOfMatchMarksAndRedNumbers) {
    auto& first = AddCard();
    auto& second = AddCard();
    Call({2, 3});
    Touch(first, 2);
    match.lastGeneratedNumber = 3;
    auto remains = board.GetNotMarkedButGeneratedBallNumber();
    // 2 is daubed on the first card but open on the second, and 3 is open on both: one undaubed
    // holder is enough to be listed.
    EXPECT_EQ(remains, (std::vector<int>{2, 3}));
    collection.ShowRemainsAllBingoCards(remains);
    EXPECT_FALSE(first.Cell(1, 0).endMark);
    EXPECT_TRUE(second.Cell(1, 0).endMark);
    EXPECT_FALSE(second.Cell(2, 0).endMark) << "the last ball gets no end mark";
    board.MakeColorRed(remains);
    EXPECT_EQ(board.ColorOf(3), Core::BoardCellColor::Red);
    EXPECT_TRUE(board.CheckIfNumberWasGenerated(3)) << "red changes no flag";
}

TEST_F(RulesMatch, CardLeavesTheCollectionWhenDestroyed) {
    AddCard();
    AddCard();
    // Erasing the owner destroys the card, which takes itself out of the collection; the second
    // card moves up to index 0.
    cards.erase(cards.begin());
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(&collection.At(0), cards[0].get());
}

// Two matches in one process keep apart: the bingo, the item placement and the calls of one
// change nothing in the other, with no reset between them.
TEST_F(RulesMatch, ASecondMatchSideBySideSharesNothing) {
    // Keep this order: locals are destroyed in reverse, so declaring the card last lets it leave
    // otherCollection while that still exists. The scheduler is shared by both matches.
    GameDataManager otherMatch;
    otherMatch.remainBingo = 20;
    Generators::SeededRandomSource otherRandom(7);
    Collections::BingoCardsCollection otherCollection(otherMatch, otherRandom);
    Core::CalledNumbersBoard otherBoard(otherCollection);
    BingoCardModel other(StandardGrid(), 0,
                         Models::CardServices{otherMatch, otherBoard, otherCollection, scheduler, nullptr});
    auto& card = AddCard();

    std::vector<int> topRow;
    for (int c = 0; c < 5; ++c) topRow.push_back(card.Cell(0, c).number);
    CallAndDaub(card, topRow);
    collection.PutItem(protocol::Wire(ItemType::DoubleXP), {card.Cell(1, 0).number});
    match.lastGeneratedNumber = topRow.back();

    // The bingo takes one off this match's remaining count, while the other keeps the 20 set
    // above.
    EXPECT_FLOAT_EQ(match.remainBingo, 19.0f);
    EXPECT_TRUE(match.markByItem);
    EXPECT_FLOAT_EQ(otherMatch.remainBingo, 20.0f);
    EXPECT_FALSE(otherMatch.markByItem);
    EXPECT_EQ(otherMatch.lastGeneratedNumber, 1);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(otherCollection.Count(), 1);
    EXPECT_FALSE(otherBoard.CheckIfNumberWasGenerated(topRow.front()));
    EXPECT_EQ(other.GetMarkingCount(), 1) << "only its own centre";

    // The other match plays on by its own rules: a touch there is a plain single-card daub.
    otherBoard.OnBallCalled(topRow.front());
    EXPECT_EQ(other.Clicked(0, 0), Models::DaubResult::Success);
    EXPECT_EQ(other.CardExp(), GameUtils::CalculateExp(2, 1));
    EXPECT_TRUE(match.markByItem) << "a touch in the other match leaves this one's item flag";
}

}  // namespace
}  // namespace rules_test
