#pragma once
// Every daily feature (free spin, videos, missions, daily bingo card) resets at midnight UTC.
#include <chrono>
#include <cstdint>

namespace server::rules {

using TimePoint = std::chrono::system_clock::time_point;

// Days since 1970-01-01 UTC: two instants share a daily allowance when their day numbers match.
std::int64_t DayNumber(TimePoint t);

// Whole seconds from t to the next midnight UTC (86400 exactly at midnight).
int SecondsToMidnight(TimePoint t);

}  // namespace server::rules
