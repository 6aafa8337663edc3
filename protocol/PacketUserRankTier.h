#pragma once
#include "protocol/PacketCommonReward.h"
#include "protocol/WireFields.h"

#include <string>
#include <vector>

struct PacketUserRankTier {
    int tier = 0;
    int reward_tier = 0;        // the step within the tier; with `tier` it picks a rank table row
    std::string reard_percent;  // spelled so on the wire; carried, not used
    int is_rewarded = 0;        // 1 when this answer granted a rank-tier reward
    std::vector<PacketCommonReward> reward_list;
    WIRE_FIELDS(tier, reward_tier, reard_percent, is_rewarded, reward_list)
};
