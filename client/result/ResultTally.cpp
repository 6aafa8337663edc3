/*
 * Adds up the finished cards, applies the bonuses and turns the totals into the end-of-game
 * request. Count runs first and Request reads its result. Count also changes the match, so call it
 * once per match: under Double Coin a second call would turn 50 coins into 200.
 */
#include "client/result/ResultTally.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "client/match/GameUtils.h"

ResultTally ResultTally::Count(const std::vector<BingoUIData>& datas, GameDataManager& match,
                               const std::vector<int>& unlocked, engine::Random& random) {
    ResultTally t;
    for (const auto& data : datas)
        for (const auto& item : data.items) {
            if (!item.sprite.empty()) ++t.resultTotalmarkingCount;
            if (item.missed) t.isPerfectDaubs = false;
        }
    for (const auto& data : datas) {
        const auto& r = data.result;
        t.resultExpsBefore.push_back(r.cardExp);
        // Bingos and instant wins together count for at most five: 4 + 3 is passed on as 5. The
        // bingo total below stays uncapped and leaves instant wins out.
        const int after =
            GameUtils::CalculateResultBingoCardExp(r.cardExp, std::min(5, r.bingoCount + r.instantWinCount));
        t.resultExpsAfter.push_back(after);
        t.resultTotalExp += after;
        t.resultTotalBingoCount += r.bingoCount;
        t.resultTotalPuzzleCount += r.cardPuzzle;
    }
    t.resultNewUnlockPuzzleIndexs =
        GameUtils::OnDrawNewUnlockPuzzlePieces(t.resultTotalPuzzleCount, GameUtils::GetLockedPuzzlePieces(unlocked),
                                               random);
    t.resultAddItem = match.addItem;
    if (match.isDoubleCoin) match.addCoin *= 2;
    t.resultAddCoin = match.addCoin;
    t.resultTotalExpDoubleXp = match.isDoubleXp ? t.resultTotalExp * 2 : t.resultTotalExp;
    // The bonuses stack: 1000 becomes 2000 under double XP and 2800 with perfect daubs. The cast
    // drops any fraction, so 33 gives 46.
    t.resultTotalExpPerfect = t.isPerfectDaubs ? static_cast<int>(static_cast<float>(t.resultTotalExpDoubleXp) * 1.4f)
                                               : t.resultTotalExpDoubleXp;
    spdlog::debug("TOTAL RESULT // resultTotalExp // {}", t.resultTotalExp);
    for (const auto& [kind, used] : match.usedItemsInGame) {
        // An item used three times is listed three times.
        for (int i = 0; i < used.count; ++i) t.usedItemIndexList.push_back(used.item_idx);
        t.usedItemCount += used.count;
    }
    t.score = std::max({0, t.resultTotalExp, t.resultTotalExpDoubleXp, t.resultTotalExpPerfect});
    return t;
}

ReqPacketGameEnd ResultTally::Request(const GameDataManager& match) const {
    // Without a puzzle draw, an empty list is sent.
    return match.GameEndRecord(score, resultTotalBingoCount, match.remainBallCountWhenEnd, resultTotalmarkingCount,
                               usedItemIndexList, resultNewUnlockPuzzleIndexs.value_or(std::vector<int>{}));
}
