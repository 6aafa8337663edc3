/*
 * Checks the state a match lives on: tuning values overridden by text options, the stock taken
 * from the start answer, the counters reset for a new room, and the settlement record built at the
 * end. The tests fill the fields with values that differ from the expected ones first, so a step
 * that did nothing would show.
 */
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
    // The values belong to GameDefines and outlive this test, so the three that changed are put
    // back for the tests that follow. The checks above are EXPECT, not ASSERT, so a failure there
    // still reaches this line.
    GameDefines::ApplySpecOptions({{"BINGO_LEFT_DOWN_SPEED_STEP_1", "1.0"},
                                   {"BINGO_LEFT_DOWN_START_RATIO_STEP_3_RANGE", "0.15"},
                                   {"AD_ON_OFF_INGAME_TO_LOBBY", "0"}});
}

// The stock is keyed by item_idx, and an item with a count of 0 keeps its entry, hence a size of
// 2.
TEST(GameDataManager, StartAnswerReplacesTheStockAndEmptiesTheUsedItems) {
    GameDataManager match;
    match.usedItemsInGame[3] = {3, 1};
    auto answer = protocol::ReadJson<PacketGameStartInfo>(
        R"({"game_key": 9, "count_remain_bingo": 50, "reduce_start": 10,
            "user_item": [{"item_idx": 4, "count": 2}, {"item_idx": 3, "count": 0}]})");
    ASSERT_TRUE(answer) << answer.ErrorText();
    match.ApplyStartAnswer(*answer);
    ASSERT_TRUE(match.gameStartInfo);
    EXPECT_EQ(match.gameStartInfo->game_key, 9);
    EXPECT_EQ(match.userItems.size(), 2u);
    EXPECT_EQ(match.userItems.at(4).count, 2);
    EXPECT_TRUE(match.usedItemsInGame.empty());
}

// The answer replaces the stock instead of merging into it: with no user_item in the JSON, the
// five pieces of item 1 held before are gone as well.
TEST(GameDataManager, StartAnswerWithoutAStockLeavesItEmpty) {
    GameDataManager match;
    match.userItems[1] = {1, 5};
    auto answer = protocol::ReadJson<PacketGameStartInfo>(R"({"game_key": 1, "bingo_data": []})");
    ASSERT_TRUE(answer) << answer.ErrorText();
    match.ApplyStartAnswer(*answer);
    EXPECT_TRUE(match.userItems.empty());
}

TEST(GameDataManager, RoomSetupResetsTheMatchCounters) {
    GameDataManager match;
    match.currentGameState = GameState::Result;
    match.isDoubleXp = match.isDoubleCoin = true;
    match.addCoin = match.addItem = match.player = match.card = 4;
    match.remainBingo = 3.5f;
    match.currentPuzzleNo = 7;
    match.ResetRoomStats();
    EXPECT_EQ(match.currentGameState, GameState::Ready);
    EXPECT_FALSE(match.isDoubleXp || match.isDoubleCoin);
    EXPECT_EQ(match.addCoin + match.addItem + match.player + match.card, 0);
    EXPECT_EQ(match.remainBingo, 0.0f);
    EXPECT_EQ(match.currentPuzzleNo, 7) << "the chosen puzzle carries over";
}

// The arguments supply the play results; the key, the bonuses and the puzzle come from the match's
// own fields. Flags turn into 1 or 0, and an item used twice stays in the list twice, so {3, 3}
// must not be collapsed.
TEST(GameDataManager, SettlementTakesItsKeyBonusesAndPuzzleFromTheMatch) {
    GameDataManager match;
    PacketGameStartInfo start;
    start.game_key = 991;
    match.ApplyStartAnswer(start);
    match.isDoubleCoin = true;
    match.addCoin = 12;
    match.currentPuzzleNo = 3;
    const ReqPacketGameEnd req = match.GameEndRecord(1500, 2, 9, 30, {3, 3}, {});
    EXPECT_EQ(req.game_key, 991);
    EXPECT_EQ(req.score, 1500);
    EXPECT_EQ(req.count_bingo, 2);
    EXPECT_EQ(req.count_remain_turn, 9);
    EXPECT_EQ(req.count_marking, 30);
    EXPECT_EQ(req.is_double_coin, 1);
    EXPECT_EQ(req.is_double_xp, 0);
    EXPECT_EQ(req.add_coin, 12);
    EXPECT_EQ(req.puzzle_no, 3);
    EXPECT_EQ(req.item_index_list, (std::vector<int>{3, 3}));
    EXPECT_EQ(GameDataManager{}.GameEndRecord(0, 0, 0, 0, {}, {}).game_key, 0) << "no start answer, no key";
}

}  // namespace
