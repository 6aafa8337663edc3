#pragma once
// Opening and settling a match, the puzzle reward, and the daily bingo card.
#include "client/net/NetRequest.h"
#include "protocol/Commands.h"

#include <vector>

struct NetRequestGameStart : NetRequest<protocol::commands::GameStart, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int cardCount, Callback callback);
};

// The match's key, power-up flags, coins and puzzle come from the match state.
struct NetRequestGameEnd : NetRequest<protocol::commands::GameEnd, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int score, int countBingo, int countRemainTurn, int countMarking,
                        const std::vector<int>& usedItemIndexList, const std::vector<int>& newUnlockPuzzleIndex,
                        Callback callback);
};

struct NetRequestGamePuzzleClaim : NetRequest<protocol::commands::GamePuzzleClaim, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int puzzle_no, Callback callback);
};

struct NetRequestGetDailyBingoData : NetRequest<protocol::commands::GetDailyBingoData, OnRefusal::StopSilently> {
    static void Request(Callback callback);
};

struct NetRequestCallBall : NetRequest<protocol::commands::CallBall, OnRefusal::StopSilently> {
    static void Request(Callback callback);
};
