#pragma once
#include <string>

// One row of the daily mission list: the spec row with the player's progress on it.
struct DailyMissionData {
    int mid = 0;
    std::string mission_title;
    int mission_goal = 0;
    int reward_type_1 = 0;
    int reward_index_1 = 0;
    int reward_amount_1 = 0;
    int reward_type_2 = 0;
    int reward_index_2 = 0;
    int reward_amount_2 = 0;
    int reward_type_3 = 0;
    int reward_index_3 = 0;
    int reward_amount_3 = 0;
    int mission_value = 0;
    int is_complete = 0;
    int is_claim = 0;
};
