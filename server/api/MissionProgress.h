#pragma once
// Daily missions: progress counted by kind (GAME, BINGO, DAUB, SPIN, DAILY_BALL, ITEM_USE),
// reset at midnight UTC; a reached goal waits for its reward to be collected.
#include <cstdint>
#include <string_view>

#include "protocol/PacketDailyMissionInfo.h"
#include "server/db/Store.h"
#include "server/rules/DailyClock.h"

namespace server {

void AdvanceMissions(Tx& tx, std::int64_t uid, rules::TimePoint now, std::string_view kind, std::int64_t amount);

// One record per mission row, in table order. A reached goal reads is_complete 1 and
// is_claim 1 until its reward is collected, then is_complete 1 and is_claim 0.
// Marks today's reward of a reached goal as collected; false when there is none to collect.
bool CollectMission(Tx& tx, std::int64_t uid, rules::TimePoint now, int mid);

PacketDailyMissionInfo MissionInfo(Tx& tx, std::int64_t uid, rules::TimePoint now);

}  // namespace server
