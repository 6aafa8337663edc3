#pragma once
#include "engine/base/Event.h"
#include "protocol/PacketDailyMissionInfo.h"
#include "protocol/PacketGetGameInfo.h"

struct DailyNoticesChanged {};

// What the lobby's spin notice and mission badge show, and the signal the daily popups raise
// after an answer that moves them, so the lobby redraws them (and its puzzle list) then.
class DailyNotices {
public:
    static DailyNotices& Shared();

    // A free or video spin is waiting.
    static bool SpinWaiting(const PacketGetGameInfo& info) {
        return info.is_user_free_spin > 0 || info.is_user_ad_spin > 0;
    }
    // Finished missions whose reward waits to be collected.
    static int MissionBadgeCount(const PacketDailyMissionInfo& info);

    engine::Event<DailyNoticesChanged, DailyNotices> changed;
    void Raise() { changed.Raise(*this, {}); }
};
