#pragma once
#include "engine/base/Event.h"
#include "protocol/DateTime.h"
#include "protocol/PacketUserDataInfo.h"
#include "protocol/WireFields.h"

// The "UserData" text: the player record as the server last sent it, with what the device
// adds to it.
struct StoredUserData : PacketUserDataInfo {
    protocol::DateTime prev_access_datetime;  // the sign-in before this run's
    int powerUpCount = 0;
    StoredUserData() { uid = "10002"; }  // what a fresh installation sends until its first sign-in
    WIRE_FIELDS_OF(PacketUserDataInfo, prev_access_datetime, powerUpCount)
};

// The account record. Coins, experience, level and the power-up total tell their subscribers
// (the lobby's counters) each time they really change, with the new value: change them only
// through their setters or Apply.
class UserData : public StoredUserData {
public:
    UserData() = default;
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    engine::Event<int, UserData> eventCoinChange;
    engine::Event<int, UserData> eventExpChange;
    engine::Event<int, UserData> eventLevelChange;
    engine::Event<int, UserData> eventPowerUpCountChange;

    int Coin() const { return coin; }
    int TotalExp() const { return total_exp; }
    int Level() const { return level; }
    int PowerUpCount() const { return powerUpCount; }
    void SetCoin(int value) { Assign(coin, value, eventCoinChange); }
    void SetTotalExp(int value) { Assign(total_exp, value, eventExpChange); }
    void SetLevel(int value) { Assign(level, value, eventLevelChange); }
    void SetPowerUpCount(int value) { Assign(powerUpCount, value, eventPowerUpCountChange); }

    // Takes a whole record; once every member is in place, the observed values that changed
    // tell their subscribers (level, coins, experience, power-ups, in that order).
    void Apply(const StoredUserData& record);

private:
    void Assign(int& field, int value, engine::Event<int, UserData>& event);
};
