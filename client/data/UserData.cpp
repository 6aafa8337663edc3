/*
 * Replaces the whole player record, then raises an event for each observed value that differs.
 */
#include "client/data/UserData.h"

void UserData::Apply(const StoredUserData& record) {
    const int oldLevel = level, oldCoin = coin, oldExp = total_exp, oldPowerUps = powerUpCount;
    static_cast<StoredUserData&>(*this) = record;
    // The old values go back in so that the setters below see a difference; otherwise no event
    // would be raised.
    level = oldLevel;
    coin = oldCoin;
    total_exp = oldExp;
    powerUpCount = oldPowerUps;
    SetLevel(record.level);
    SetCoin(record.coin);
    SetTotalExp(record.total_exp);
    SetPowerUpCount(record.powerUpCount);
}

void UserData::Assign(int& field, int value, engine::Event<int, UserData>& event) {
    if (field == value) return;
    field = value;
    event.Raise(*this, value);
}
