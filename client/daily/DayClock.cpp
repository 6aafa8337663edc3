/*
 * Keeps one anchor, the moment matching engine time 0, and adds unscaled engine time to it for
 * each reading; setting the time only moves the anchor, so the clock runs on from there.
 */
#include "client/daily/DayClock.h"

#include <optional>

#include "client/match/GameUtils.h"
#include "engine/Time.h"

namespace {

using namespace std::chrono;

std::optional<system_clock::time_point> anchor;  // Now() at engine time 0

system_clock::duration EngineTime() {
    return duration_cast<system_clock::duration>(duration<double>(engine::Time::UnscaledTime()));
}

}  // namespace

system_clock::time_point DayClock::Anchor() {
    // Fixed once: the system clock is not read again after this.
    if (!anchor) anchor = system_clock::now() - EngineTime();
    return *anchor;
}

system_clock::time_point DayClock::Now() { return Anchor() + EngineTime(); }

void DayClock::SetNow(system_clock::time_point now) { anchor = now - EngineTime(); }

sys_days DayClock::Today() { return floor<days>(Now()); }

int DayClock::SecondsToMidnight() { return GameUtils::SecondsToNextMidnightUtc(Now()); }
