#pragma once
#include "protocol/WireFields.h"

#include <vector>

struct PacketUserMission {
    int mid = 0;
    int mission_goal = 0;
    int mission_value = 0;  // progress so far
    int is_complete = 0;
    int is_claim = 0;
    WIRE_FIELDS(mid, mission_goal, mission_value, is_complete, is_claim)
};

struct PacketDailyMissionInfo {
    std::vector<PacketUserMission> user_mission;  // in the order of the mission table
    int remain_time = 0;
    WIRE_FIELDS(user_mission, remain_time)
};
