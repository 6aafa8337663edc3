/*
 * Ties the lobby and shop commands to their refusal policies. A caller starts one with Request and
 * tests the answer with the same type's Refused. Apart from the lobby state, a non-zero code here
 * both stops the caller and reports a lost connection.
 */
#pragma once
// The lobby state, the daily wheels, mission rewards and the shop.
#include "client/net/NetRequest.h"
#include "protocol/Commands.h"

#include <string>

// Inside the sign-in chain the lobby state is taken as it comes.
struct NetRequestGetGameInfo : NetRequest<protocol::commands::GetGameInfo, OnRefusal::NotChecked> {
    // Refused returns false for this command even when `code` is not 0, so a caller that needs to
    // know must read `code` itself.
    static void Request(Callback callback);
};

struct NetRequestLobbySpin : NetRequest<protocol::commands::LobbySpin, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int spin_type, Callback callback);
};

struct NetRequestDailyMissionReward
    : NetRequest<protocol::commands::DailyMissionReward, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int mid, Callback callback);
};

struct NetRequestBuyItem : NetRequest<protocol::commands::BuyItem, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int sid, Callback callback);
};

struct NetRequestAdReward : NetRequest<protocol::commands::AdReward, OnRefusal::OpenDisconnectedPopup> {
    static void Request(int type, Callback callback);
};

struct NetRequestSetUserPayment : NetRequest<protocol::commands::SetUserPayment, OnRefusal::OpenDisconnectedPopup> {
    static void Request(const std::string& product_id, int type, const std::string& currency_price,
                        const std::string& currency_code, const std::string& receipt, Callback callback);
};
