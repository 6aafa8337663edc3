/*
 * Holds the one shared notices object and counts missions whose is_complete and is_claim both
 * equal 1.
 */
#include "client/daily/DailyNotices.h"

DailyNotices& DailyNotices::Shared() {
    static DailyNotices shared;
    return shared;
}

int DailyNotices::MissionBadgeCount(const PacketDailyMissionInfo& info) {
    int count = 0;
    for (const auto& mission : info.user_mission) count += mission.is_complete == 1 && mission.is_claim == 1;
    return count;
}
