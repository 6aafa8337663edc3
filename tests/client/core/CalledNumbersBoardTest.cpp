/*
 * Checks that the board keeps two separate facts about a number: whether a ball called it, and
 * which colour it shows. Calls go straight to the board, while daubs reach it through the
 * fixture's cards, and either may come first. The list of called numbers still waiting for a daub
 * depends on both.
 */
#include "tests/client/core/RulesFixture.h"

#include "protocol/WireNumbers.h"

namespace rules_test {
namespace {

using Core::BoardCellColor;

TEST_F(RulesMatch, CalledNumbersLightAndListAscending) {
    AddCard();
    Call({40, 3, 20});
    EXPECT_TRUE(board.CheckIfNumberWasGenerated(40));
    EXPECT_FALSE(board.CheckIfNumberWasGenerated(41));
    EXPECT_EQ(board.ColorOf(3), BoardCellColor::Called);
    EXPECT_EQ(board.GetNotMarkedButGeneratedBallNumber(), (std::vector<int>{3, 20, 40}));
}

TEST_F(RulesMatch, DaubOnTheOnlyCardHoldingANumberTurnsItGreen) {
    auto& card = AddCard();
    CallAndDaub(card, {20});
    EXPECT_EQ(board.ColorOf(20), BoardCellColor::Green);
    EXPECT_TRUE(board.GetNotMarkedButGeneratedBallNumber().empty());
}

TEST_F(RulesMatch, PowerUpDaubBeforeTheCallStaysGreenAfterIt) {
    AddCard();
    std::vector<std::pair<int, BoardCellColor>> painted;
    // Records each repaint. The single entry expected at the end means that the later call stores
    // the number without painting the green cell again.
    board.colorChanged = [&](int n, BoardCellColor color) { painted.emplace_back(n, color); };
    collection.PutItem(protocol::Wire(ItemType::FreeDaub), {2});
    scheduler.Advance(0.5f);
    EXPECT_EQ(board.ColorOf(2), BoardCellColor::Green);
    board.OnBallCalled(2);
    EXPECT_EQ(board.ColorOf(2), BoardCellColor::Green);
    EXPECT_TRUE(board.CheckIfNumberWasGenerated(2));
    EXPECT_TRUE(board.GetNotMarkedButGeneratedBallNumber().empty());
    EXPECT_EQ(painted, (std::vector<std::pair<int, BoardCellColor>>{{2, BoardCellColor::Green}}));
}

TEST_F(RulesMatch, CentreIsNeverCalledButTurnsGreen) {
    AddCard();
    EXPECT_FALSE(board.CheckIfNumberWasGenerated(76));
    // Green comes from the new card's own centre daub; no ball is involved, so the number stays
    // uncalled.
    EXPECT_TRUE(board.IsGreen(76));
}

}  // namespace
}  // namespace rules_test
