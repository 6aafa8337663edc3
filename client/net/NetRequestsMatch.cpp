/*
 * Sends the match and daily bingo commands through the shared record, command and post steps.
 */
#include "client/net/NetRequestsMatch.h"

void NetRequestGameStart::Request(int cardCount, Callback callback) {
    auto req = NewRecord();
    req.count_user_card = cardCount;
    Send(req, std::move(callback));
}

void NetRequestGameEnd::Request(ReqPacketGameEnd settlement, Callback callback) {
    // Assigns the base part alone: the common members are filled in while the results already in
    // the settlement stay. Assigning the whole record would wipe them.
    static_cast<ReqPacketBase&>(settlement) = NewRecord();
    Send(settlement, std::move(callback));
}

void NetRequestGamePuzzleClaim::Request(int puzzle_no, Callback callback) {
    auto req = NewRecord();
    req.puzzle_no = puzzle_no;
    Send(req, std::move(callback));
}

void NetRequestGetDailyBingoData::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }

void NetRequestCallBall::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }
