#pragma once
#include <map>
#include <optional>

#include "client/core/layout/BingoCardsLayout.h"
#include "client/match/GameState.h"
#include "protocol/MatchRecords.h"
#include "protocol/PacketGameStartInfo.h"
#include "protocol/PacketUserItemInfo.h"

// The match state every in-match part reads; process-wide, never stored on the device.
struct GameDataManager {
    static inline int lastGeneratedNumber = 1;
    static inline std::optional<PacketGameStartInfo> gameStartInfo;
    static inline std::map<int, PacketUserItemInfo> userItems;       // by item kind
    static inline std::map<int, PacketUserItemInfo> usedItemsInGame;  // by item kind
    static inline std::optional<PacketGameEndInfo> gameEndInfo;
    static inline int bingoCardGenerateSequece = 0;
    static inline int remainBallCountWhenEnd = 0;
    static inline bool markByItem = false;
    static inline float remainBingo = 0;
    static inline int player = 0;
    static inline int card = 0;
    static inline bool isDoubleXp = false;
    static inline bool isDoubleCoin = false;
    static inline int addItem = 0;
    static inline int addCoin = 0;
    static inline int currentPuzzleNo = 1;
    static inline Tarsel::Code::Infrastructure::Layout::BingoCardsLayout bingoCardsLayout =
        Tarsel::Code::Infrastructure::Layout::BingoCardsLayout::Undefined;
    static inline GameState currentGameState = GameState::Ready;
    static inline bool isAfterGamePlay = false;

    // A successful start answer: keeps it, takes its power-up stock (none when the answer
    // carries no list) and starts this match's used items at none.
    static void ApplyStartAnswer(const PacketGameStartInfo& info);
    // Room setup: Ready, no bonuses, counters at 0.
    static void ResetRoomStats();
    // Every field back to its value at process start.
    static void Reset();
};
