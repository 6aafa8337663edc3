#include "client/net/NetRequestsMatch.h"

#include "client/match/GameDataManager.h"

void NetRequestGameStart::Request(int cardCount, Callback callback) {
    auto req = NewRecord();
    req.count_user_card = cardCount;
    Send(req, std::move(callback));
}

void NetRequestGameEnd::Request(int score, int countBingo, int countRemainTurn, int countMarking,
                                const std::vector<int>& usedItemIndexList,
                                const std::vector<int>& newUnlockPuzzleIndex, Callback callback) {
    auto req = NewRecord();
    req.game_key = GameDataManager::gameStartInfo ? GameDataManager::gameStartInfo->game_key : 0;
    req.score = score;
    req.count_bingo = countBingo;
    req.count_remain_turn = countRemainTurn;
    req.count_marking = countMarking;
    req.item_index_list = usedItemIndexList;
    req.is_double_xp = GameDataManager::isDoubleXp ? 1 : 0;
    req.is_double_coin = GameDataManager::isDoubleCoin ? 1 : 0;
    req.add_coin = GameDataManager::addCoin;
    req.puzzle_no = GameDataManager::currentPuzzleNo;
    req.part_no_array = newUnlockPuzzleIndex;
    Send(req, std::move(callback));
}

void NetRequestGamePuzzleClaim::Request(int puzzle_no, Callback callback) {
    auto req = NewRecord();
    req.puzzle_no = puzzle_no;
    Send(req, std::move(callback));
}

void NetRequestGetDailyBingoData::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }

void NetRequestCallBall::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }
