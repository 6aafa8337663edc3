#pragma once
#include "protocol/PacketCommonReward.h"
#include "protocol/WireFields.h"

#include <vector>

struct PacketUserLevelUpInfo {
    int level = 0;        // the level reached
    int is_rewarded = 0;  // 1 when a level-up happened and its reward was granted
    std::vector<PacketCommonReward> reward_list;
    WIRE_FIELDS(level, is_rewarded, reward_list)
};
