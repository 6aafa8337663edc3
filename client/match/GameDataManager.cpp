#include "client/match/GameDataManager.h"

void GameDataManager::ApplyStartAnswer(const PacketGameStartInfo& info) {
    gameStartInfo = info;
    userItems.clear();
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

void GameDataManager::Reset() {
    lastGeneratedNumber = 1;
    gameStartInfo.reset();
    userItems.clear();
    usedItemsInGame.clear();
    gameEndInfo.reset();
    bingoCardGenerateSequece = 0;
    remainBallCountWhenEnd = 0;
    markByItem = false;
    currentPuzzleNo = 1;
    bingoCardsLayout = Tarsel::Code::Infrastructure::Layout::BingoCardsLayout::Undefined;
    isAfterGamePlay = false;
    ResetRoomStats();
}
