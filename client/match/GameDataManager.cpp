/*
 * Carries a match from the server's start answer to the request that settles it. ApplyStartAnswer
 * keeps the answer and its items, ResetRoomStats clears the counters and bonus flags, and
 * GameEndRecord joins what the state holds by then with the tally its caller passes. A reset after
 * the start answer is harmless to the game key, since it leaves the answer and item maps
 * untouched.
 */
#include "client/match/GameDataManager.h"

#include <stdexcept>

namespace {
// Borrowed, not owned: the installed object must outlive its use, and installing null makes
// Instance throw again.
GameDataManager* installed = nullptr;
}  // namespace

GameDataManager& GameDataManager::Instance() {
    if (!installed) throw std::logic_error("GameDataManager used before start-up installed it");
    return *installed;
}

void GameDataManager::SetInstance(GameDataManager* match) { installed = match; }

void GameDataManager::ApplyStartAnswer(const PacketGameStartInfo& info) {
    gameStartInfo = info;
    userItems.clear();
    // If an item_idx occurs twice in the list, the later entry wins.
    for (const auto& item : info.user_item) userItems[item.item_idx] = item;
    usedItemsInGame.clear();
}

void GameDataManager::ResetRoomStats() {
    currentGameState = GameState::Ready;
    isDoubleXp = false;
    isDoubleCoin = false;
    addCoin = 0;
    addItem = 0;
    remainBingo = 0;
    player = 0;
    card = 0;
}

ReqPacketGameEnd GameDataManager::GameEndRecord(int score, int countBingo, int countRemainTurn, int countMarking,
                                                const std::vector<int>& usedItemIndexList,
                                                const std::vector<int>& newUnlockPuzzleIndex) const {
    ReqPacketGameEnd req;
    // The key is 0 when no start answer has been applied.
    req.game_key = gameStartInfo ? gameStartInfo->game_key : 0;
    req.score = score;
    req.count_bingo = countBingo;
    req.count_remain_turn = countRemainTurn;
    req.count_marking = countMarking;
    req.item_index_list = usedItemIndexList;
    req.is_double_xp = isDoubleXp ? 1 : 0;
    req.is_double_coin = isDoubleCoin ? 1 : 0;
    req.add_coin = addCoin;
    req.puzzle_no = currentPuzzleNo;
    req.part_no_array = newUnlockPuzzleIndex;
    return req;
}
