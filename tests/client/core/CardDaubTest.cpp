// Touches, forced daubs, experience and items on one card and across cards.
#include "tests/client/core/RulesFixture.h"

#include "client/match/GameUtils.h"
#include "protocol/WireNumbers.h"

namespace rules_test {
namespace {

using Models::DaubResult;

// One move of a daub case: a ball call when the flag is true, otherwise a touch on the card. C and
// T below build the two kinds.
struct Step {
    bool call;
    int number;
};
Step C(int n) { return {true, n}; }
Step T(int n) { return {false, n}; }

// A case is played on a fresh card whose centre is already daubed. The expected result is that of
// the last touch alone, while experience and misses are totals over all steps.
struct DaubCase {
    const char* name;
    std::vector<Step> steps;
    DaubResult lastTouch;
    int exp;    // the n-th daub of a card earns n (the centre is the first and earns nothing)
    int fails;  // miss sounds
};

class CardDaub : public RulesMatch, public testing::WithParamInterface<DaubCase> {};

TEST_P(CardDaub, FollowsTheCalledNumbers) {
    const auto& c = GetParam();
    auto& card = AddCard();
    DaubResult last = DaubResult::Ignored;
    for (const Step& step : c.steps) {
        // Calls go to the board and touches to the card. The card has to learn from the board
        // whether its number was called, which is why the order of the steps matters.
        if (step.call)
            board.OnBallCalled(step.number);
        else
            last = Touch(card, step.number);
    }
    EXPECT_EQ(last, c.lastTouch);
    EXPECT_EQ(card.CardExp(), c.exp);
    EXPECT_EQ(sound.Count("bt_ingame_marking_miss"), c.fails);
    EXPECT_EQ(presenter.Count("fail"), c.fails);
}

// The centre is daub one, so three touches earn 2 + 3 + 4 = 9. A miss then takes 5 and leaves 4.
// After a single daub the same miss would give 2 - 5 = -3, which is held at 0. A missed cell stays
// open and can be daubed once its number is called.
INSTANTIATE_TEST_SUITE_P(
    Rules, CardDaub,
    testing::Values(
        DaubCase{"called and on the card", {C(2), T(2)}, DaubResult::Success, 2, 0},
        DaubCase{
            "three daubs earn two three and four", {C(2), C(3), C(4), T(2), T(3), T(4)}, DaubResult::Success, 9, 0},
        DaubCase{"not called costs nothing below zero", {T(2)}, DaubResult::Fail, 0, 1},
        DaubCase{"not called takes five", {C(2), C(3), C(4), T(2), T(3), T(4), T(5)}, DaubResult::Fail, 4, 1},
        DaubCase{"penalty floors at zero", {C(2), T(2), T(5)}, DaubResult::Fail, 0, 1},
        DaubCase{"already daubed does nothing", {C(2), T(2), T(2)}, DaubResult::AlreadyMarked, 2, 0},
        DaubCase{"a failed cell can be daubed once called", {T(2), C(2), T(2)}, DaubResult::Success, 2, 1},
        DaubCase{"a called ball not on the card is not a daub", {C(40), T(2)}, DaubResult::Fail, 0, 1}),
    [](const auto& info) { return Slug(info.param.name); });

TEST_F(RulesMatch, NewCardHasItsCentreDaubedAndNoExperience) {
    auto& card = AddCard();
    EXPECT_TRUE(card.Cell(2, 2).marked);
    EXPECT_EQ(card.Cell(2, 2).number, 76);
    EXPECT_EQ(card.GetMarkingCount(), 1);
    EXPECT_EQ(card.CardExp(), 0);
    // The centre goes through the ordinary daub path with its presenter line and sound, but earns
    // nothing and does not count as a called number.
    EXPECT_EQ(presenter.lines.front(), "success 2 2 76");
    EXPECT_EQ(sound.Count("bt_ingame_marking"), 1);
    EXPECT_FALSE(board.CheckIfNumberWasGenerated(76));
}

TEST_F(RulesMatch, CentreIsDaubedOnTheNextUpdateNotDuringCreation) {
    // Built by hand because AddCard hands back a card whose centre is already daubed.
    cards.push_back(
        std::make_unique<BingoCardModel>(StandardGrid(), 0,
                                         Models::CardServices{match, board, collection, scheduler, nullptr}));
    EXPECT_FALSE(cards.back()->Cell(2, 2).marked);
    // Zero time is enough: the daub is waiting in the scheduler and runs on its next update.
    scheduler.Advance(0);
    EXPECT_TRUE(cards.back()->Cell(2, 2).marked);
}

TEST_F(RulesMatch, SameNumberOnMoreCardsEarnsTheBonus) {
    for (int i = 0; i < 4; ++i) AddCard();
    board.OnBallCalled(2);
    // Second daub of each card (marking count 2), bonus by how many cards have it daubed.
    const int expected[] = {GameUtils::CalculateExp(2, 1), 2 + 25, 2 + 50, 2 + 99};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Touch(*cards[i], 2), DaubResult::Success);
        EXPECT_EQ(cards[i]->CardExp(), expected[i]) << "card " << i;
    }
}

// A disabled card answers Ignored even for the uncalled 3, which would otherwise be a miss. The
// ignored touch leaves no trace, so the same cell can still be daubed after enabling.
TEST_F(RulesMatch, DisabledCardIgnoresTouches) {
    auto& card = AddCard();
    board.OnBallCalled(2);
    collection.DisableAllCards();
    EXPECT_EQ(Touch(card, 2), DaubResult::Ignored);
    EXPECT_EQ(Touch(card, 3), DaubResult::Ignored);
    EXPECT_EQ(card.CardExp(), 0);
    collection.EnableAllCards();
    EXPECT_EQ(Touch(card, 2), DaubResult::Success);
}

TEST_F(RulesMatch, DaubEventTellsWhetherTheGaugeCharges) {
    auto& card = AddCard();
    std::vector<int> gaugeUps;
    // Attached after AddCard, so the centre's daub is not in the list. A touch reports 1 and an
    // item's daub reports 0.
    card.numberMarked = [&](const Models::CardNumberModel&, const Events::Args::CardNumberMarkedEventArgs& args) {
        gaugeUps.push_back(args.GaugeUp);
    };
    board.OnBallCalled(2);
    Touch(card, 2);
    collection.PutItem(protocol::Wire(ItemType::FreeDaub), {3});
    // The flight takes 0.5 s: 0.49 stops just short of the landing and another 0.02 passes it.
    scheduler.Advance(0.49f);
    EXPECT_FALSE(card.Cell(2, 0).marked) << "the free daub is still flying";
    scheduler.Advance(0.02f);
    EXPECT_TRUE(card.Cell(2, 0).marked) << "an uncalled number is daubed by the item";
    EXPECT_EQ(gaugeUps, (std::vector<int>{1, 0}));
    EXPECT_EQ(presenter.Count("fly 2 0 0"), 1);
    EXPECT_EQ(sound.Count("bt_ingame_marking_miss"), 0);
}

// A tap during a free daub's flight daubs the cell; the landing must not daub it again.
TEST_F(RulesMatch, ForcedDaubOnACellTappedDuringTheFlightCountsOnce) {
    auto& card = AddCard();
    int daubs = 0;
    card.numberMarked = [&](const Models::CardNumberModel&, const Events::Args::CardNumberMarkedEventArgs&) {
        ++daubs;
    };
    board.OnBallCalled(2);
    collection.PutItem(protocol::Wire(ItemType::FreeDaub), {2});
    scheduler.Advance(0.2f);
    EXPECT_EQ(Touch(card, 2), DaubResult::Success);
    // Goes well past the landing at 0.5 s, so a second daub would have happened by now and raised
    // the counter, the experience and the marking count.
    scheduler.Advance(1.0f);
    EXPECT_EQ(daubs, 1);
    EXPECT_EQ(card.CardExp(), GameUtils::CalculateExp(2, 1));
    EXPECT_EQ(card.GetMarkingCount(), 2);
}

// Item daubs count as single-card daubs even when the player touched a number meanwhile.
TEST_F(RulesMatch, ItemDaubsKeepTheSingleCardFactorAfterATapDuringTheFlight) {
    auto& first = AddCard();
    auto& second = AddCard();
    // The collection sends the daub to both cards, and both land after the touch below.
    collection.PutItem(protocol::Wire(ItemType::FreeDaub), {2});
    scheduler.Advance(0.1f);
    board.OnBallCalled(20);
    Touch(first, 20);  // a touch daub: markByItem goes false
    // The flag lives on the match and is shared by all cards, so a touch can clear it while item
    // daubs are still in flight. A landing therefore cannot rely on the value left from its
    // sending.
    EXPECT_FALSE(match.markByItem);
    scheduler.Advance(1.0f);
    ASSERT_TRUE(first.IsMarked(2));
    ASSERT_TRUE(second.IsMarked(2));
    EXPECT_EQ(first.CardExp(), 2 + 3);  // 20 as its 2nd daub, 2 as its 3rd
    // With the touch bonus this would be 2 + 25 = 27, because the first card already has 2 daubed.
    EXPECT_EQ(second.CardExp(), 2) << "no second-card bonus for an item daub";
}

// What one item should change when its cell is daubed. roomBingos is how much the room's counter
// of remaining bingos drops; the two effects are the one shown after landing and the one shown at
// the daub.
struct ItemCase {
    const char* name;
    ItemType item;
    int addItem, addCoin;
    bool doubleXp, doubleCoin;
    int instantWins, puzzles, expBonus;
    int roomBingos;
    IdleEffectType onCell, whenDaubed;
};

class CardItem : public RulesMatch, public testing::WithParamInterface<ItemCase> {};

TEST_P(CardItem, TakesEffectWhenItsCellIsDaubed) {
    const auto& c = GetParam();
    auto& card = AddCard();
    collection.PutItem(static_cast<int>(c.item), {2});
    EXPECT_EQ(sound.Count("bt_ingame_item_setting"), 1);
    // The item has to land before the touch, since one that arrives at a daubed cell is dropped.
    scheduler.Advance(0.5f);
    EXPECT_EQ(card.Cell(1, 0).itemIndex, static_cast<int>(c.item));
    EXPECT_EQ(presenter.Count("item 1 0 " + std::to_string(static_cast<int>(c.onCell))), 1);

    board.OnBallCalled(2);
    EXPECT_EQ(Touch(card, 2), DaubResult::Success);
    EXPECT_EQ(match.addItem, c.addItem);
    EXPECT_EQ(match.addCoin, c.addCoin);
    EXPECT_EQ(match.isDoubleXp, c.doubleXp);
    EXPECT_EQ(match.isDoubleCoin, c.doubleCoin);
    EXPECT_EQ(card.InstantWinCount(), c.instantWins);
    EXPECT_EQ(card.CardPuzzle(), c.puzzles);
    // 2 is what the card's second daub earns; anything above that comes from the item.
    EXPECT_EQ(card.CardExp(), 2 + c.expBonus);
    EXPECT_FLOAT_EQ(match.remainBingo, 20.0f - c.roomBingos);
    EXPECT_EQ(presenter.Count("marked-item 1 0 " + std::to_string(static_cast<int>(c.whenDaubed))), 1);
    // Index 0 means no item. Emptying the cell at the daub keeps the item from paying out again.
    EXPECT_EQ(card.Cell(1, 0).itemIndex, 0);
    EXPECT_EQ(presenter.Count("item-gone 1 0"), 1);
}

// Just the instant win lowers the room's counter and just the exp item adds experience, so the
// other rows also check that nothing leaks into those values.
INSTANTIATE_TEST_SUITE_P(Rules, CardItem,
                         testing::Values(ItemCase{"chest", ItemType::Chest, 1, 0, false, false, 0, 0, 0, 0,
                                                  IdleEffectType::ItemChest, IdleEffectType::MarkedChest},
                                         ItemCase{"double xp", ItemType::DoubleXP, 0, 0, true, false, 0, 0, 0, 0,
                                                  IdleEffectType::ItemDoubleXP, IdleEffectType::MarkedDoubleXP},
                                         ItemCase{"double coin", ItemType::DoubleCoin, 0, 0, false, true, 0, 0, 0, 0,
                                                  IdleEffectType::ItemDoubleCoin, IdleEffectType::MarkedDoubleCoin},
                                         ItemCase{"instant win", ItemType::InstantWin, 0, 0, false, false, 1, 0, 0, 1,
                                                  IdleEffectType::ItemInstantWin, IdleEffectType::MarkedInstantWin},
                                         ItemCase{"money square", ItemType::MoneySquare, 0, 3, false, false, 0, 0, 0, 0,
                                                  IdleEffectType::ItemMoneySquare, IdleEffectType::MarkedMoneySquare},
                                         ItemCase{"puzzle", ItemType::Puzzle, 0, 0, false, false, 0, 1, 0, 0,
                                                  IdleEffectType::ItemPuzzle, IdleEffectType::MarkedPuzzle},
                                         ItemCase{"exp", ItemType::Exp, 0, 0, false, false, 0, 0, 1, 0,
                                                  IdleEffectType::ItemExp, IdleEffectType::MarkedExp}),
                         [](const auto& info) { return Slug(info.param.name); });

TEST_F(RulesMatch, InstantWinCountsAsABingoWithoutALineAndFloorsTheRoomAtZero) {
    auto& card = AddCard();
    // Less than one bingo is left, so taking a whole one would give -0.5; the counter must stop at
    // 0.
    match.remainBingo = 0.5f;
    collection.PutItem(protocol::Wire(ItemType::InstantWin), {2});
    scheduler.Advance(0.5f);
    board.OnBallCalled(2);
    Touch(card, 2);
    // The card's own count covers completed patterns only, while the collection's total adds
    // instant wins. Code that needs the number of bingos must pick the right one.
    EXPECT_EQ(card.BingoCount(), 0);
    EXPECT_EQ(collection.GetAllBingoCount(), 1);
    EXPECT_FLOAT_EQ(match.remainBingo, 0.0f);
    EXPECT_EQ(sound.Count("bt_ingame_bingo_1"), 1);
}

// An item sent to a cell keeps it until it lands: a second item finds the cell taken.
TEST_F(RulesMatch, CellTakesOneItemAndKeepsItFromItsSending) {
    auto& card = AddCard();
    collection.PutItem(protocol::Wire(ItemType::Chest), {2});
    scheduler.Advance(0.2f);
    // 25 cells less the daubed centre and the reserved one.
    EXPECT_EQ(card.GetItemUnoccupiedNumbers().size(), 23u) << "the cell is taken while the chest flies";
    EXPECT_FALSE(card.PutItem(protocol::Wire(ItemType::DoubleXP), {2}));
    scheduler.Advance(1.0f);
    EXPECT_EQ(card.Cell(1, 0).itemIndex, protocol::Wire(ItemType::Chest));
    // Tried again after the landing: a cell is closed to new items both while one flies and while
    // one lies on it. A refusal returns false and schedules nothing.
    EXPECT_FALSE(card.PutItem(protocol::Wire(ItemType::MoneySquare), {2}));
    scheduler.Advance(1.0f);
    EXPECT_EQ(card.Cell(1, 0).itemIndex, protocol::Wire(ItemType::Chest));
    EXPECT_EQ(presenter.Count("item 1 0"), 1);

    board.OnBallCalled(2);
    Touch(card, 2);
    EXPECT_EQ(match.addItem, 1);
    EXPECT_FALSE(match.isDoubleXp);
    EXPECT_EQ(match.addCoin, 0);
}

// The touch at 0.2 s comes before the landing at 0.5 s. The chest then finds a daubed cell and
// vanishes without being shown, stored or paid out.
TEST_F(RulesMatch, ItemFlyingToACellDaubedMeanwhileIsLost) {
    auto& card = AddCard();
    collection.PutItem(protocol::Wire(ItemType::Chest), {2});
    board.OnBallCalled(2);
    scheduler.Advance(0.2f);
    Touch(card, 2);
    scheduler.Advance(1.0f);
    EXPECT_EQ(card.Cell(1, 0).itemIndex, 0);
    EXPECT_EQ(presenter.Count("item 1 0"), 0);
    EXPECT_EQ(match.addItem, 0);
}

TEST_F(RulesMatch, FreeDaubOnACellWithAnItemCollectsTheItem) {
    auto& card = AddCard();
    collection.PutItem(protocol::Wire(ItemType::MoneySquare), {2});
    scheduler.Advance(0.5f);
    // A free daub is accepted where a second item would be refused, because it daubs the cell
    // instead of lying on it. The number need not have been called for the coins to be collected.
    collection.PutItem(protocol::Wire(ItemType::FreeDaub), {2});
    scheduler.Advance(0.5f);
    EXPECT_TRUE(card.IsMarked(2));
    EXPECT_EQ(match.addCoin, 3);
}

TEST_F(RulesMatch, EndMarksSpareTheLastBallAndShowInTheResult) {
    auto& card = AddCard();
    CallAndDaub(card, {2});
    Call({3, 4});
    // The last ball is spared from the miss mark, so this must be set before ShowRemains.
    match.lastGeneratedNumber = 4;
    card.ShowRemains({2, 3, 4, 40});
    auto items = card.GetBingoUIIDataItems();
    // The list is row by row, index = row * 5 + column: 2 sits in row 1 of column B, so 5; the
    // centre is 2 * 5 + 2 = 12.
    EXPECT_EQ(items[5].number, 2);
    EXPECT_EQ(items[5].sprite, "resultCheck");
    EXPECT_FALSE(items[5].missed);
    EXPECT_EQ(items[10].sprite, "resultMiss");  // 3
    EXPECT_TRUE(items[10].missed);
    EXPECT_EQ(items[15].sprite, "");  // 4, the last ball
    EXPECT_FALSE(items[15].missed);
    EXPECT_EQ(items[12].number, 76);
    EXPECT_EQ(items[12].sprite, "resultCheck");
    // One end mark for four numbers: 2 is daubed, 4 is the last ball and 40 is not on the card,
    // which leaves 3.
    EXPECT_EQ(presenter.Count("end"), 1);
    auto result = card.GetBingoUIIDataResult();
    EXPECT_EQ(result.cardExp, 2);
    EXPECT_EQ(result.bingoCount, 0);
}

TEST_F(RulesMatch, MarkForceAndPutItemIgnoreNumbersNotOnTheCard) {
    auto& card = AddCard();
    card.MarkForce({40, 99});
    EXPECT_FALSE(card.PutItem(protocol::Wire(ItemType::Chest), {40}));
    card.ShowRemains({40});
    // Gives anything wrongly scheduled time to land. The marking count then still holds the centre
    // alone.
    scheduler.Advance(1.0f);
    EXPECT_EQ(card.GetMarkingCount(), 1);
    EXPECT_EQ(presenter.Count("end"), 0);
}

TEST(CardNumberModel, SecondInitializeFails) {
    Models::CardNumberModel cell;
    cell.Initialize(Models::BingoLetter::B, 0, 1);
    try {
        cell.Initialize(Models::BingoLetter::B, 0, 2);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "CardNumberView already initialzied");
    }
    // The refused call must throw before it changes anything, so the cell keeps its first number.
    EXPECT_EQ(cell.number, 1);
}

}  // namespace
}  // namespace rules_test
