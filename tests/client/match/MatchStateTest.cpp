#include <gtest/gtest.h>

#include "client/match/GameDataManager.h"
#include "client/match/GameDefines.h"
#include "protocol/JsonMapping.h"

namespace {

TEST(GameDefines, SpecOptionsReplaceOnlyWhatTheyCarry) {
    GameDefines::ApplySpecOptions({{"BINGO_LEFT_DOWN_SPEED_STEP_1", "1.5"},
                                   {"BINGO_LEFT_DOWN_START_RATIO_STEP_3_RANGE", "0.2"},
                                   {"BINGO_LEFT_DOWN_SPEED_STEP_2", ""},
                                   {"BINGO_LEFT_DOWN_SPEED_STEP_3", "fast"},
                                   {"AD_ON_OFF_INGAME_TO_LOBBY", "1"},
                                   {"AD_ON_OFF_LEVEL_UP", ""}});
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownSpeedStep1, 1.5f);
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownStartRatioStep3Range, 0.2f);
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownSpeedStep2, 2.2f) << "empty keeps the default";
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownSpeedStep3, 4.0f) << "unreadable keeps the default";
    EXPECT_FLOAT_EQ(GameDefines::bingoLeftDownSpeedStep1Range, 0.5f) << "absent keeps the default";
    EXPECT_EQ(GameDefines::adOnOffIngameToLobby, 1);
    EXPECT_EQ(GameDefines::adOnOffLevelUp, 1);
    GameDefines::ApplySpecOptions({{"BINGO_LEFT_DOWN_SPEED_STEP_1", "1.0"},
                                   {"BINGO_LEFT_DOWN_START_RATIO_STEP_3_RANGE", "0.15"},
                                   {"AD_ON_OFF_INGAME_TO_LOBBY", "0"}});
}

TEST(GameDataManager, StartAnswerReplacesTheStockAndEmptiesTheUsedItems) {
    GameDataManager::Reset();
    GameDataManager::usedItemsInGame[3] = {3, 1};
    auto answer = protocol::ReadJson<PacketGameStartInfo>(
        R"({"game_key": 9, "count_remain_bingo": 50, "reduce_start": 10,
            "user_item": [{"item_idx": 4, "count": 2}, {"item_idx": 3, "count": 0}]})");
    ASSERT_TRUE(answer) << answer.ErrorText();
    GameDataManager::ApplyStartAnswer(*answer);
    ASSERT_TRUE(GameDataManager::gameStartInfo);
    EXPECT_EQ(GameDataManager::gameStartInfo->game_key, 9);
    EXPECT_EQ(GameDataManager::userItems.size(), 2u);
    EXPECT_EQ(GameDataManager::userItems.at(4).count, 2);
    EXPECT_TRUE(GameDataManager::usedItemsInGame.empty());
    GameDataManager::Reset();
}

TEST(GameDataManager, StartAnswerWithoutAStockLeavesItEmpty) {
    GameDataManager::Reset();
    GameDataManager::userItems[1] = {1, 5};
    auto answer = protocol::ReadJson<PacketGameStartInfo>(R"({"game_key": 1, "bingo_data": []})");
    ASSERT_TRUE(answer) << answer.ErrorText();
    GameDataManager::ApplyStartAnswer(*answer);
    EXPECT_TRUE(GameDataManager::userItems.empty());
    GameDataManager::Reset();
}

TEST(GameDataManager, RoomSetupResetsTheMatchCounters) {
    GameDataManager::currentGameState = GameState::Result;
    GameDataManager::isDoubleXp = GameDataManager::isDoubleCoin = true;
    GameDataManager::addCoin = GameDataManager::addItem = GameDataManager::player = GameDataManager::card = 4;
    GameDataManager::remainBingo = 3.5f;
    GameDataManager::currentPuzzleNo = 7;
    GameDataManager::ResetRoomStats();
    EXPECT_EQ(GameDataManager::currentGameState, GameState::Ready);
    EXPECT_FALSE(GameDataManager::isDoubleXp || GameDataManager::isDoubleCoin);
    EXPECT_EQ(GameDataManager::addCoin + GameDataManager::addItem + GameDataManager::player + GameDataManager::card, 0);
    EXPECT_EQ(GameDataManager::remainBingo, 0.0f);
    EXPECT_EQ(GameDataManager::currentPuzzleNo, 7) << "the chosen puzzle carries over";
    GameDataManager::Reset();
}

}  // namespace
