// A card on the engine: created from the start answer, touched, daubed by items on the clock.
#include "client/core/scene/GeneratedNumbersManager.h"
#include "client/core/scene/generators/BingoBallsSource.h"
#include "client/core/scene/views/BingoCardView.h"
#include "protocol/WireNumbers.h"
#include "tests/client/core/SceneFixture.h"

namespace scene_test {
namespace {

// Drives a single card view inside a running engine and checks what a touch or an item does to it.
// Setup deals one grid, lets the factory build the card and steps a frame before looking the view
// up by path. CallANumberOnTheCard then runs the real ball source on the engine clock to get a
// number the card can daub, and CellOf turns that number into its view. The tests touch the view
// and read the outcome from the card model, the gauge, the board and the recorded effects and
// sounds.
class CardOnScreen : public MatchScene {
protected:
    CardOnScreen() {
        Deal({rules_test::StandardGrid()});
        Locator().CardsFactory()->CreateAndLayout(Layout::BingoCardsLayout::SingleCard);
        engine.StepFrames(1);
        card = engine.Find("UICanvas/CoreSceneObjects/CardsLayoutManager/SingleCardLayout/BingoCard")
                   ->GetComponent<Views::BingoCardView>();
    }
    // Calls balls until one that the card holds; returns it.
    int CallANumberOnTheCard() {
        auto* source = Locator().BingoBallsSource();
        match.currentGameState = GameState::Playing;
        source->Begin(0.1f);
        // Eighty steps of 0.1 s at a 0.1 s ball interval are more than the 75 numbers in play.
        for (int i = 0; i < 80; ++i) {
            engine.StepSeconds(0.1);
            int n = match.lastGeneratedNumber;
            if (card->Model()->GetCardNumberViewAsValue(n) && !card->Model()->IsMarked(n)) {
                match.currentGameState = GameState::Ready;
                return n;
            }
        }
        ADD_FAILURE() << "no ball on the card";
        return 0;
    }
    Views::CardNumberView& CellOf(int number) {
        const auto* cell = card->Model()->GetCardNumberViewAsValue(number);
        // Cells lie row by row, so the index is row * 5 + column: the centre 76 is 2 * 5 + 2 = 12.
        // The number must be on the card, because the lookup result is used unchecked.
        return *card->cells[cell->verticalIndex * 5 + static_cast<int>(cell->columnLetter)].Get();
    }
    Views::BingoCardView* card = nullptr;
};

TEST_F(CardOnScreen, StartsWithItsNumbersAndTheFreeCentreDaubed) {
    ASSERT_TRUE(card && card->Model());
    EXPECT_EQ(card->cells[0]->Text(), "1");
    EXPECT_EQ(card->cells[12]->Text(), "");
    EXPECT_TRUE(card->Model()->IsMarked(76));
    EXPECT_EQ(effects.CountShown(IdleEffectType::SuccessMark), 1);
    EXPECT_EQ(effects.images, std::vector<std::string>{"76 centre"});
    EXPECT_TRUE(card->cells[12]->successMark);
    EXPECT_TRUE(Gauge().gaugeUps.size() == 1 && Gauge().numbers[0] == 76) << "the gauge hears the centre too";
}

TEST_F(CardOnScreen, TouchOnACalledNumberDaubsItAndTurnsTheBoardGreen) {
    int n = CallANumberOnTheCard();
    CellOf(n).Clicked();
    EXPECT_TRUE(card->Model()->IsMarked(n));
    EXPECT_EQ(card->Model()->CardExp(), 2);
    EXPECT_EQ(Gauge().gaugeUps.back(), 1);
    EXPECT_EQ(Gauge().numbers.back(), n);
    auto& board = At<Core::GeneratedNumbersManager>("GeneratedNumbersManager");
    EXPECT_EQ(board.Cell(n)->Color(), Views::GeneratedNumberView::Green);
    EXPECT_TRUE(CellOf(n).successMark);
}

TEST_F(CardOnScreen, FingerOnTheCellDaubsItThroughItsButton) {
    int n = CallANumberOnTheCard();
    Tap(CellOf(n).GetTransform().WorldPosition());
    EXPECT_TRUE(card->Model()->IsMarked(n));
    EXPECT_EQ(sound.Count("bt_ingame_marking"), 2);  // the centre, then the touch
}

TEST_F(CardOnScreen, TouchOnAnUncalledNumberShowsThePenalty) {
    // The ball source is not started here, so 1 is on the card (cell 0) but has not been called.
    CellOf(1).Clicked();
    EXPECT_FALSE(card->Model()->IsMarked(1));
    ASSERT_EQ(effects.texts.size(), 1u);
    EXPECT_NE(effects.texts[0].find("-5 xp"), std::string::npos);
    EXPECT_EQ(sound.Count("bt_ingame_marking_miss"), 1);
}

TEST_F(CardOnScreen, DisabledCardIgnoresTouches) {
    int n = CallANumberOnTheCard();
    Collection().DisableAllCards();
    CellOf(n).Clicked();
    EXPECT_FALSE(card->Model()->IsMarked(n));
    Collection().EnableAllCards();
    CellOf(n).Clicked();
    EXPECT_TRUE(card->Model()->IsMarked(n));
}

TEST_F(CardOnScreen, FreeDaubTappedDuringItsFlightCountsOnce) {
    int n = CallANumberOnTheCard();
    Collection().PutItem(protocol::Wire(ItemType::FreeDaub), {n});
    ASSERT_EQ(effects.flights.size(), 1u);
    // 0.2 s is still inside the flight, so the touch daubs first and the item then lands on a
    // daubed cell. A second daub would put n in the gauge's list twice.
    engine.StepSeconds(0.2);
    CellOf(n).Clicked();
    engine.StepSeconds(1.0);
    EXPECT_EQ(std::count(Gauge().numbers.begin(), Gauge().numbers.end(), n), 1);
    EXPECT_EQ(card->Model()->CardExp(), 2);
}

TEST_F(CardOnScreen, ItemLandsAfterItsFlightAndIsGivenBackWhenDaubed) {
    int n = CallANumberOnTheCard();
    Collection().PutItem(protocol::Wire(ItemType::MoneySquare), {n});
    engine.StepSeconds(0.4);
    // The item reaches the cell between 0.4 s and 0.6 s after PutItem; until then the cell's
    // handle is empty.
    EXPECT_FALSE(CellOf(n).item);
    engine.StepSeconds(0.2);
    EXPECT_TRUE(CellOf(n).item);
    CellOf(n).Clicked();
    EXPECT_FALSE(CellOf(n).item);
    EXPECT_EQ(match.addCoin, 3);
    EXPECT_EQ(effects.CountShown(IdleEffectType::MarkedMoneySquare), 1);
}

}  // namespace
}  // namespace scene_test
