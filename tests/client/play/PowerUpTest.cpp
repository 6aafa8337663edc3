#include <nlohmann/json.hpp>

#include <algorithm>

#include "client/core/scene/GeneratedNumbersManager.h"
#include "client/result/ResultTally.h"
#include "protocol/WireNumbers.h"
#include "tests/client/net/LoopbackServer.h"
#include "tests/client/play/PlayFixture.h"

namespace {

using nlohmann::json;
using play_test::PlayFixture;
using namespace Tarsel::Code::Infrastructure;

// Two cards with no number in common, so "one per card" is visible per card.
json Card(int shift) {
    auto column = [shift](int from, int count) {
        json numbers = json::array();
        for (int i = 0; i < count; ++i) numbers.push_back(from + (i + shift) % 15);
        return numbers;
    };
    return {{"B", column(1, 5)},
            {"I", column(16, 5)},
            {"N", column(31, 4)},
            {"G", column(46, 5)},
            {"O", column(61, 5)}};
}

json StartAnswer(const json& items) {
    // The countdown waits for the last ball, and nobody else wins before twenty are left.
    json data = {{"game_key", 9},     {"count_user_card", 2},     {"count_player", 60},
                 {"count_card", 200}, {"count_remain_bingo", 50}, {"reduce_start", 0},
                 {"user_item", items}};
    data["bingo_data"] = json::array({Card(0), Card(5)});
    return {{"code", 0}, {"data", data}};
}

json Stock(std::initializer_list<std::pair<int, int>> counts) {
    json items = json::array();
    for (auto [kind, count] : counts) items.push_back({{"item_idx", kind}, {"count", count}});
    return items;
}

class PowerUps : public PlayFixture {
protected:
    void SetUp() override {
        engine::Random::Shared().Seed(11);
        Open(server.Url());
        net->SetToken("token");
    }
    // A two-card match in play with the given stock.
    void Play(const json& items) {
        server.Answer("/api/v1/game/game_start", {200, StartAnswer(items).dump()});
        OpenMatch(2);
        ASSERT_TRUE(FramesUntil([this] { return UIManager::Instance().IsLoadingShown(); }, 100));
        AwaitAnswers();
        ASSERT_TRUE(FramesUntil([this] { return match.currentGameState == GameState::Playing; }, 400));
    }
    // Fills the gauge as three touch-daubs would; auto mode uses the item.
    void FillGauge() {
        Gauge().targetGaugeValue = 1.02f;
        FramesUntil([this] { return Gauge().Level() == 0 && !match.usedItemsInGame.empty(); }, 200);
    }
    // Per card, the cells other than the centre that carry a daub mark / an item marker.
    std::vector<int> PerCard(bool items) {
        std::vector<int> counts(2, 0);
        const auto cells = Cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const bool centre = cells[i]->Row() == 2 && cells[i]->Column() == 2;
            const bool shows = items ? cells[i]->item.Get() != nullptr : cells[i]->successMark.Get() != nullptr;
            if (!centre && shows) ++counts[i / 25];
        }
        return counts;
    }
    std::vector<Views::CardNumberView*> CellsWithItems() {
        std::vector<Views::CardNumberView*> cells;
        for (auto* cell : Cells())
            if (cell->item.Get()) cells.push_back(cell);
        return cells;
    }
    ReqPacketGameEnd Settlement() {
        std::vector<BingoUIData> records;
        for (const auto& record : Locator().CardsCollection().GetBingoUIIDatas())
            if (record) records.push_back(*record);
        engine::Random draws(3);
        return ResultTally::Count(records, match, {}, draws).Request(match);
    }

    clienttest::LoopbackServer server;
};

struct PowerUpCase {
    const char* name;
    ItemType kind;
    int daubsPerCard;  // daubed by the item itself
    int itemsPerCard;  // markers that wait for the player's daub
    // After the player daubs the cell holding the item:
    int addCoin, addItem, doubleXp, doubleCoin, instantWins, roomDrop;
};

class PowerUpKinds : public PowerUps, public testing::WithParamInterface<PowerUpCase> {};

TEST_P(PowerUpKinds, LandOnTheCardsAndReachTheSettlement) {
    const auto& c = GetParam();
    const int kind = static_cast<int>(c.kind);
    Play(Stock({{kind, 1}}));
    ASSERT_EQ(Gauge().currentItemIndex, kind);
    const std::vector<int> openingItems = PerCard(true);
    const std::vector<Views::CardNumberView*> openingCells = CellsWithItems();
    FillGauge();
    engine.StepSeconds(1.5);  // the flight to the cells
    EXPECT_EQ(PerCard(false), std::vector<int>(2, c.daubsPerCard));
    // The opening's exp and puzzle items are markers too: ours come on top of them.
    const std::vector<int> items = PerCard(true);
    for (int card = 0; card < 2; ++card) EXPECT_EQ(items[card], openingItems[card] + c.itemsPerCard) << "card " << card;
    // The used item leaves the stock and is reported; its own daubs never charge the gauge.
    EXPECT_EQ(match.userItems.at(kind).count, 0);
    EXPECT_EQ(match.usedItemsInGame.at(kind).count, 1);
    EXPECT_EQ(Gauge().targetGaugeValue, 0.0f);

    if (c.itemsPerCard > 0) {
        // The cell holding the item waits for its ball; then the player daubs it.
        Views::CardNumberView* target = nullptr;
        for (auto* cell : CellsWithItems())
            if (std::find(openingCells.begin(), openingCells.end(), cell) == openingCells.end()) target = cell;
        ASSERT_NE(target, nullptr);
        const int number = target->GetNumber();
        auto* board = Locator().GeneratedNumbersManager();
        ASSERT_TRUE(FramesUntil([&] { return board->CheckIfNumberWasGenerated(number); }, 76 * 350));
        const float roomBefore = match.remainBingo;
        target->Clicked();
        ASSERT_NE(target->successMark.Get(), nullptr);
        EXPECT_FLOAT_EQ(roomBefore - match.remainBingo, static_cast<float>(c.roomDrop));
    }
    const ReqPacketGameEnd end = Settlement();
    EXPECT_EQ(end.item_index_list, std::vector<int>{kind});
    EXPECT_EQ(end.add_coin, c.addCoin);
    EXPECT_EQ(match.addItem, c.addItem);
    EXPECT_EQ(end.is_double_xp, c.doubleXp);
    EXPECT_EQ(end.is_double_coin, c.doubleCoin);
    int instantWins = 0;
    for (const auto& record : Locator().CardsCollection().GetBingoUIIDatas())
        if (record) instantWins += record->result.instantWinCount;
    EXPECT_EQ(instantWins, c.instantWins);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PowerUpKinds,
    testing::Values(PowerUpCase{"free daub", ItemType::FreeDaub, 1, 0, 0, 0, 0, 0, 0, 0},
                    // A draw takes one number per tier of sharing; cards with nothing in common have one tier.
                    PowerUpCase{"double daub", ItemType::DoubleDaub, 1, 0, 0, 0, 0, 0, 0, 0},
                    PowerUpCase{"chest", ItemType::Chest, 0, 1, 0, 1, 0, 0, 0, 0},
                    PowerUpCase{"double xp", ItemType::DoubleXP, 0, 1, 0, 0, 1, 0, 0, 0},
                    PowerUpCase{"double coin", ItemType::DoubleCoin, 0, 1, 0, 0, 0, 1, 0, 0},
                    PowerUpCase{"instant win", ItemType::InstantWin, 0, 1, 0, 0, 0, 0, 1, 1},
                    PowerUpCase{"money square", ItemType::MoneySquare, 0, 1, 3, 0, 0, 0, 0, 0}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(PowerUps, OnlyKindsStillOwnedLoadAndAnEmptyStockStopsTheGauge) {
    Play(Stock({{static_cast<int>(ItemType::DoubleXP), 2}, {static_cast<int>(ItemType::Chest), 0}}));
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        ASSERT_EQ(Gauge().currentItemIndex, static_cast<int>(ItemType::DoubleXP));
        Gauge().targetGaugeValue = 1.02f;
        ASSERT_TRUE(FramesUntil(
            [this, use] { return match.usedItemsInGame.count(4) && match.usedItemsInGame.at(4).count == use + 1; },
            200));
    }
    EXPECT_EQ(Gauge().currentItemIndex, 0);
    EXPECT_EQ(match.userItems.at(4).count, 0);
    EXPECT_FALSE(match.usedItemsInGame.count(3));
    // Nothing loaded: a daub no longer charges.
    Gauge().OnNumberMarked(Gauge(), {Models::BingoLetter::B, 0, 1, 0, 1});
    EXPECT_EQ(Gauge().targetGaugeValue, 0.0f);
}

TEST_F(PowerUps, WithAutoOffAFullGaugeWaitsForATouchAndATouchBelowFullDoesNothing) {
    Play(Stock({{static_cast<int>(ItemType::Chest), 3}}));
    Gauge().OnClickAuto();
    Gauge().targetGaugeValue = 0.68f;
    engine.StepSeconds(2);
    Gauge().OnClickUse();
    EXPECT_TRUE(match.usedItemsInGame.empty());
    Gauge().targetGaugeValue = 1.02f;
    engine.StepSeconds(2);
    EXPECT_EQ(Gauge().Level(), 1.0f);
    EXPECT_TRUE(match.usedItemsInGame.empty());
    Gauge().OnClickUse();
    EXPECT_EQ(match.usedItemsInGame.at(3).count, 1);
    EXPECT_EQ(match.userItems.at(3).count, 2);
    EXPECT_EQ(Gauge().Level(), 0.0f);
}

}  // namespace
