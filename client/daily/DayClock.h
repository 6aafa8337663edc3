#pragma once
#include <chrono>

// The time of day for the daily countdowns. It runs on the game's own clock from the moment
// it is first read, so a headless run's virtual clock moves the day on as a real run's clock
// does; SetNow puts the day at a given moment, for a run that must see midnight.
class DayClock {
public:
    static std::chrono::system_clock::time_point Now();
    static void SetNow(std::chrono::system_clock::time_point now);
    // Seconds (whole, rounded up) until the next midnight UTC after Now().
    static int SecondsToMidnight();
    static std::chrono::sys_days Today();

private:
    static std::chrono::system_clock::time_point Anchor();
};
