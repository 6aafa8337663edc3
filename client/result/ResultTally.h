#pragma once
#include <optional>
#include <vector>

#include "client/core/rules/models/BingoUIData.h"
#include "client/match/GameDataManager.h"
#include "engine/base/Random.h"

// The client's count of a finished match, as the settlement reports it and the result shows it.
struct ResultTally {
    int resultTotalPuzzleCount = 0;
    std::vector<int> resultExpsBefore;
    std::vector<int> resultExpsAfter;
    int resultTotalExp = 0;
    int resultTotalExpDoubleXp = 0;
    int resultTotalExpPerfect = 0;
    int resultAddCoin = 0;
    int resultAddItem = 0;
    bool isPerfectDaubs = true;
    int resultTotalBingoCount = 0;
    int resultTotalmarkingCount = 0;
    int score = 0;
    int usedItemCount = 0;
    std::vector<int> usedItemIndexList;
    std::optional<std::vector<int>> resultNewUnlockPuzzleIndexs;

    // Doubles the match's coins in place under Double Coin, as the request sends them.
    // `unlocked`: the current puzzle's pieces the player holds.
    static ResultTally Count(const std::vector<BingoUIData>& datas, GameDataManager& match,
                             const std::vector<int>& unlocked, engine::Random& random);
    ReqPacketGameEnd Request(const GameDataManager& match) const;
};
