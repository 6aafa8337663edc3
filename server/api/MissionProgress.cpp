/*
 * Counts daily progress in one row per player and mission, stamped with the day it belongs to.
 * Nothing is cleared at midnight: readers treat a row of another day as no progress, and the next
 * advance overwrites it. Advancing, collecting and listing must therefore all derive the day from
 * the same clock value.
 */
#include "server/api/MissionProgress.h"

#include <algorithm>
#include <map>

#include "server/seed/GameTables.h"

namespace server {
namespace {

struct Progress {
    std::int64_t value = 0;
    bool claimed = false;
};

// A missing row and a row of another day both give the default, zero and unclaimed.
Progress Today(Tx& tx, std::int64_t uid, int mid, std::int64_t day) {
    auto row = tx.QueryOne("SELECT day, value, claimed FROM daily_missions WHERE uid = ? AND mid = ?", {uid, mid});
    if (!row || row->Int(0) != day) return {};
    return {row->Int(1), row->Int(2) != 0};
}

}  // namespace

// Progress stops at the goal. With a goal of 10, a stored 8 and an amount of 5 give 10 if the row
// is from today, and 5 with the claim cleared if it is from an earlier day.
void AdvanceMissions(Tx& tx, std::int64_t uid, rules::TimePoint now, std::string_view kind, std::int64_t amount) {
    // A match without a bingo passes 0 and writes no row, and a negative amount cannot take
    // progress away.
    if (amount <= 0) return;
    const auto day = rules::DayNumber(now);
    for (const auto& mission : seed::GameTables::Default().Missions()) {
        if (mission.kind != kind) continue;
        // One statement: yesterday's progress starts over, today's grows up to the goal.
        tx.Exec(
            "INSERT INTO daily_missions (uid, mid, day, value, claimed) VALUES (?, ?, ?, ?, 0) "
            "ON CONFLICT (uid, mid) DO UPDATE SET "
            "value = CASE WHEN daily_missions.day <> excluded.day THEN excluded.value "
            "WHEN daily_missions.value + ? > ? THEN ? ELSE daily_missions.value + ? END, "
            "claimed = CASE WHEN daily_missions.day = excluded.day THEN daily_missions.claimed ELSE 0 END, "
            "day = excluded.day",
            {uid, mission.mid, day, std::min(mission.goal, amount), amount, mission.goal, mission.goal, amount});
    }
}

// The check and the mark are separate statements, so the caller's transaction has to keep two
// requests from both passing the check.
bool CollectMission(Tx& tx, std::int64_t uid, rules::TimePoint now, int mid) {
    const auto day = rules::DayNumber(now);
    for (const auto& mission : seed::GameTables::Default().Missions()) {
        if (mission.mid != mid) continue;
        auto progress = Today(tx, uid, mid, day);
        if (progress.value < mission.goal || progress.claimed) return false;
        tx.Exec("UPDATE daily_missions SET claimed = 1 WHERE uid = ? AND mid = ? AND day = ?", {uid, mid, day});
        return true;
    }
    return false;
}

PacketDailyMissionInfo MissionInfo(Tx& tx, std::int64_t uid, rules::TimePoint now) {
    const auto day = rules::DayNumber(now);
    std::map<int, Progress> today;  // one read for all the player's missions
    for (const auto& row :
         tx.Query("SELECT mid, value, claimed FROM daily_missions WHERE uid = ? AND day = ?", {uid, day}))
        today[static_cast<int>(row.Int(0))] = {row.Int(1), row.Int(2) != 0};
    PacketDailyMissionInfo info;
    info.remain_time = rules::SecondsToMidnight(now);
    for (const auto& mission : seed::GameTables::Default().Missions()) {
        auto found = today.find(mission.mid);
        // A mission without a row for today is still listed, with zero progress.
        const Progress progress = found == today.end() ? Progress{} : found->second;
        bool complete = progress.value >= mission.goal;
        info.user_mission.push_back({mission.mid, static_cast<int>(mission.goal), static_cast<int>(progress.value),
                                     complete ? 1 : 0, complete && !progress.claimed ? 1 : 0});
    }
    return info;
}

}  // namespace server
