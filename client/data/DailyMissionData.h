#pragma once
#include "protocol/SpecTableRows.h"

// One row of the daily mission list: the mission's table row with the player's progress on it.
struct DailyMissionData : PacketSpecMission {
    int mission_value = 0;
    int is_complete = 0;
    int is_claim = 0;
};
