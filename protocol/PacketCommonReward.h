#pragma once
#include "protocol/WireFields.h"

// One reward: type 1 a power-up (reward_index is its id), 2 coins, 3 experience (also rank
// score), 4 daily-bingo balls.
struct PacketCommonReward {
    int reward_type = 0;
    int reward_index = 0;
    int reward_amount = 0;
    WIRE_FIELDS(reward_type, reward_index, reward_amount)
};
