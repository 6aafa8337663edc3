#pragma once
#include <map>
#include <optional>
#include <vector>

#include "client/match/BingoCardsLayout.h"
#include "client/match/GameState.h"
#include "protocol/MatchRecords.h"
#include "protocol/PacketGameStartInfo.h"
#include "protocol/PacketUserItemInfo.h"

// The state every in-match part reads, handed to the parts that need it; never stored on the
// device. The run's services own the one the entry popups fill and the match scene plays on.
struct GameDataManager {
    // Throws when start-up installed none.
    static GameDataManager& Instance();
    static void SetInstance(GameDataManager* match);

    int lastGeneratedNumber = 1;
    std::optional<PacketGameStartInfo> gameStartInfo;
    std::map<int, PacketUserItemInfo> userItems;        // by item kind
    std::map<int, PacketUserItemInfo> usedItemsInGame;  // by item kind
    std::optional<PacketGameEndInfo> gameEndInfo;
    int bingoCardGenerateSequece = 0;
    int remainBallCountWhenEnd = 0;
    bool markByItem = false;
    float remainBingo = 0;
    int player = 0;
    int card = 0;
    bool isDoubleXp = false;
    bool isDoubleCoin = false;
    int addItem = 0;
    int addCoin = 0;
    int currentPuzzleNo = 1;
    Tarsel::Code::Infrastructure::Layout::BingoCardsLayout bingoCardsLayout =
        Tarsel::Code::Infrastructure::Layout::BingoCardsLayout::Undefined;
    GameState currentGameState = GameState::Ready;
    bool isAfterGamePlay = false;

    // A successful start answer: keeps it, takes its power-up stock (none when the answer
    // carries no list) and starts this match's used items at none.
    void ApplyStartAnswer(const PacketGameStartInfo& info);
    // Room setup: Ready, no bonuses, counters at 0.
    void ResetRoomStats();
    // The settlement request for this match: its key, bonuses and puzzle from the state, the
    // tally from the result (the envelope is the transport's).
    ReqPacketGameEnd GameEndRecord(int score, int countBingo, int countRemainTurn, int countMarking,
                                   const std::vector<int>& usedItemIndexList,
                                   const std::vector<int>& newUnlockPuzzleIndex) const;
};
