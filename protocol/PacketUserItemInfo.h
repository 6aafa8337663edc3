#pragma once
#include "protocol/WireFields.h"

// One power-up kind and how many the player holds.
struct PacketUserItemInfo {
    int item_idx = 0;  // the power-up's id, 1-based, as the item table's `iid`
    int count = 0;
    WIRE_FIELDS(item_idx, count)
};
