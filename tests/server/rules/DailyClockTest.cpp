/*
 * Checks day numbers and the seconds left in the day at fixed UTC times, mostly on either side of
 * one midnight.
 */
#include <gtest/gtest.h>

#include "server/rules/DailyClock.h"

using namespace server::rules;
using namespace std::chrono;

namespace {

TimePoint At(int64_t unixSeconds, int ms = 0) { return TimePoint(seconds(unixSeconds)) + milliseconds(ms); }

constexpr int64_t kMidnight = 1798502400;  // 2026-12-29 00:00:00 UTC

}  // namespace

TEST(DailyClock, TheDayChangesExactlyAtMidnightUtc) {
    // The last millisecond of one day against the first of the next.
    EXPECT_EQ(DayNumber(At(kMidnight)) - DayNumber(At(kMidnight - 1, 999)), 1);
    EXPECT_EQ(DayNumber(At(kMidnight)), DayNumber(At(kMidnight + 86399, 999)));
    EXPECT_EQ(DayNumber(At(kMidnight + 86400)) - DayNumber(At(kMidnight)), 1);
    EXPECT_EQ(DayNumber(At(0)), 0);
    // Times before 1970 must round down; plain integer division would give day 0.
    EXPECT_EQ(DayNumber(At(-1)), -1);
}

TEST(DailyClock, SecondsToMidnightCountDownToTheNextDay) {
    EXPECT_EQ(SecondsToMidnight(At(kMidnight)), 86400);
    EXPECT_EQ(SecondsToMidnight(At(kMidnight + 5)), 86395);
    EXPECT_EQ(SecondsToMidnight(At(kMidnight - 1)), 1);
    // At 22:00 two of the 24 hours remain.
    EXPECT_EQ(SecondsToMidnight(At(kMidnight + 22 * 3600)), 2 * 3600);
}
