#pragma once
// Opening and settling a match, the puzzle reward, and the daily bingo card.
#include "client/net/NetRequest.h"
#include "protocol/Commands.h"

struct NetRequestGameStart : NetRequest<protocol::commands::GameStart, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int cardCount, Callback callback);
};

// The settlement as the match built it; the envelope is added here.
struct NetRequestGameEnd : NetRequest<protocol::commands::GameEnd, OnRefusal::OpenDisconnectedPopup> {
    static void Request(ReqPacketGameEnd settlement, Callback callback);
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
