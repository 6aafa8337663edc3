#include "client/data/UserData.h"

StoredUserData UserData::ToStored() const {
    StoredUserData stored;
    static_cast<UserDataFields&>(stored) = *this;
    stored.coin = _coin;
    stored.total_exp = _totalExp;
    stored.level = _level;
    stored.powerUpCount = _powerUpCount;
    return stored;
}

void UserData::FromStored(const StoredUserData& stored) {
    static_cast<UserDataFields&>(*this) = stored;
    SetLevel(stored.level);
    SetCoin(stored.coin);
    SetTotalExp(stored.total_exp);
    SetPowerUpCount(stored.powerUpCount);
}

void UserData::Assign(int& field, int value, engine::Event<int, UserData>& event) {
    if (field == value) return;
    field = value;
    event.Raise(*this, value);
}
