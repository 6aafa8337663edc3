#pragma once
#include "engine/base/Event.h"
#include "protocol/DateTime.h"
#include "protocol/WireFields.h"

#include <string>
#include <vector>

struct UserItemInfo {
    int item_idx = 0;  // the power-up's id, the item table's `iid`
    int count = 0;
    UserItemInfo() = default;
    UserItemInfo(int itemIdx, int itemCount) : item_idx(itemIdx), count(itemCount) {}
    WIRE_FIELDS(item_idx, count)
};

// The account record's plain fields; the server's player record is their source.
struct UserDataFields {
    std::string uid = "10002";  // what a fresh installation sends until its first sign-in
    std::string fb_uid;
    std::string aos_uid;
    std::string ios_uid;
    std::string nickname;
    int tier = 0;
    int score = 0;
    int count_bingo = 0;
    int count_game = 0;
    int count_card = 0;
    int count_mission = 0;
    int pay_count = 0;
    double pay_price = 0;
    protocol::DateTime first_pay_datetime;
    protocol::DateTime last_pay_datetime;
    protocol::DateTime last_access_datetime;
    protocol::DateTime prev_access_datetime;  // the sign-in before this run's
    protocol::DateTime reg_datetime;
    std::vector<UserItemInfo> user_item;
    int user_tier = 0;
    int ball = 0;
    WIRE_FIELDS(uid, fb_uid, aos_uid, ios_uid, nickname, tier, score, count_bingo, count_game, count_card,
                count_mission, pay_count, pay_price, first_pay_datetime, last_pay_datetime, last_access_datetime,
                prev_access_datetime, reg_datetime, user_item, user_tier, ball)
};

// The "UserData" text: the plain fields and the four observed values, by name.
struct StoredUserData : UserDataFields {
    int coin = 0;
    int total_exp = 0;
    int level = 0;
    int powerUpCount = 0;
    WIRE_FIELDS_OF(UserDataFields, coin, total_exp, level, powerUpCount)
};

// The account record. Coins, experience, level and the power-up total tell their subscribers
// (the lobby's counters) each time they really change, with the new value.
class UserData : public UserDataFields {
public:
    UserData() = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    engine::Event<int, UserData> eventCoinChange;
    engine::Event<int, UserData> eventExpChange;
    engine::Event<int, UserData> eventLevelChange;
    engine::Event<int, UserData> eventPowerUpCountChange;

    int Coin() const { return _coin; }
    int TotalExp() const { return _totalExp; }
    int Level() const { return _level; }
    int PowerUpCount() const { return _powerUpCount; }
    void SetCoin(int value) { Assign(_coin, value, eventCoinChange); }
    void SetTotalExp(int value) { Assign(_totalExp, value, eventExpChange); }
    void SetLevel(int value) { Assign(_level, value, eventLevelChange); }
    void SetPowerUpCount(int value) { Assign(_powerUpCount, value, eventPowerUpCountChange); }

    StoredUserData ToStored() const;
    void FromStored(const StoredUserData& stored);

private:
    void Assign(int& field, int value, engine::Event<int, UserData>& event);

    int _coin = 0;
    int _totalExp = 0;
    int _level = 0;
    int _powerUpCount = 0;
};
