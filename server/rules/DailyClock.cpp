/*
 * Turns a time point into a UTC day number and the seconds left in that day, rounding down so that
 * instants before 1970 land in the right day.
 */
#include "server/rules/DailyClock.h"

namespace server::rules {

namespace {

constexpr std::int64_t kDaySeconds = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Division truncates towards zero: -1 / 86400 is 0, corrected here to -1.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int64_t UnixSeconds(TimePoint t) {
    using namespace std::chrono;
    return FloorDiv(duration_cast<milliseconds>(t.time_since_epoch()).count(), 1000);
}

}  // namespace

std::int64_t DayNumber(TimePoint t) { return FloorDiv(UnixSeconds(t), kDaySeconds); }

int SecondsToMidnight(TimePoint t) {
    std::int64_t s = UnixSeconds(t);
    return static_cast<int>((DayNumber(t) + 1) * kDaySeconds - s);
}

}  // namespace server::rules
