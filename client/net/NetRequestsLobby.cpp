/*
 * Sends the lobby, wheel, reward and shop commands. Each method takes a record with the common
 * members filled in, adds its arguments and passes it to Send with the callback. No state is kept
 * between calls, and the answer reaches only the callback.
 */
#include "client/net/NetRequestsLobby.h"

void NetRequestGetGameInfo::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }

void NetRequestLobbySpin::Request(int spin_type, Callback callback) {
    auto req = NewRecord();
    req.spin_type = spin_type;
    Send(req, std::move(callback));
}

void NetRequestDailyMissionReward::Request(int mid, Callback callback) {
    auto req = NewRecord();
    req.mid = mid;
    Send(req, std::move(callback));
}

void NetRequestBuyItem::Request(int sid, Callback callback) {
    auto req = NewRecord();
    req.sid = sid;
    Send(req, std::move(callback));
}

void NetRequestAdReward::Request(int type, Callback callback) {
    auto req = NewRecord();
    req.type = type;
    Send(req, std::move(callback));
}

// Price, currency and receipt travel as the strings they were passed as; nothing is parsed or
// checked before sending.
void NetRequestSetUserPayment::Request(const std::string& product_id, int type, const std::string& currency_price,
                                       const std::string& currency_code, const std::string& receipt,
                                       Callback callback) {
    auto req = NewRecord();
    req.product_id = product_id;
    req.type = type;
    req.currency_price = currency_price;
    req.currency_code = currency_code;
    req.receipt = receipt;
    Send(req, std::move(callback));
}
