/*
 * Builds the friend lists shown to a player from the friends, friend_requests and ball_requests
 * tables. LoadFriendLists runs one query for each list, and Items turns the rows into wire
 * records, so those queries must select the same four columns in the same order. Today's day
 * number decides which of the two friend lists a friend falls into.
 */
#include "server/api/SocialLists.h"

#include "protocol/DateTime.h"

namespace server {
namespace {

constexpr int kRecommended = 10;

// Expects uid, fb_uid, nickname and last_access_at in that order, the last in Unix seconds.
std::vector<PacketFriendListItem> Items(const std::vector<Row>& rows) {
    std::vector<PacketFriendListItem> items;
    items.reserve(rows.size());
    for (const auto& row : rows)
        items.push_back(
            PacketFriendListItem{std::to_string(row.Int(0)), row.Text(1), row.Text(2),
                                 protocol::FormatDateTime(std::chrono::sys_seconds(std::chrono::seconds(row.Int(3))))});
    return items;
}

// Recently active players who are neither friends nor in a pending request either way.
std::vector<PacketFriendListItem> Recommended(Tx& tx, std::int64_t uid) {
    // The uid is bound four times, once for each placeholder before the limit. Equal access times
    // are ordered by uid, so the choice is stable.
    return Items(
        tx.Query("SELECT p.uid, p.fb_uid, p.nickname, p.last_access_at FROM players p WHERE p.uid <> ? "
                 "AND NOT EXISTS (SELECT 1 FROM friends f WHERE f.uid = ? AND f.friend_uid = p.uid) "
                 "AND NOT EXISTS (SELECT 1 FROM friend_requests r WHERE (r.from_uid = ? AND r.to_uid = p.uid) "
                 "OR (r.from_uid = p.uid AND r.to_uid = ?)) ORDER BY p.last_access_at DESC, p.uid DESC LIMIT ?",
                 {uid, uid, uid, uid, kRecommended}));
}

}  // namespace

// Counts UTC days since the epoch: second 86,399 is still day 0 and second 86,400 starts day 1. A
// ball can therefore be asked for again from midnight UTC.
std::int64_t DayNumber(std::chrono::system_clock::time_point now) {
    return std::chrono::floor<std::chrono::days>(now).time_since_epoch().count();
}

PacketUserFriendList LoadFriendLists(Tx& tx, std::int64_t uid, std::chrono::system_clock::time_point now) {
    const std::int64_t today = DayNumber(now);
    PacketUserFriendList lists;
    // Friends not yet asked for a ball today. The next query is the same with EXISTS, so a friend
    // is in exactly one of the two lists and moves back when the day changes.
    lists.friend_uid_list = Items(tx.Query(
        "SELECT p.uid, p.fb_uid, p.nickname, p.last_access_at FROM friends f JOIN players p ON p.uid = f.friend_uid "
        "WHERE f.uid = ? AND NOT EXISTS (SELECT 1 FROM ball_requests b WHERE b.from_uid = f.uid "
        "AND b.to_uid = f.friend_uid AND b.day = ?) ORDER BY p.nickname, p.uid",
        {uid, today}));
    lists.friend_requested_bingo_list = Items(tx.Query(
        "SELECT p.uid, p.fb_uid, p.nickname, p.last_access_at FROM friends f JOIN players p ON p.uid = f.friend_uid "
        "WHERE f.uid = ? AND EXISTS (SELECT 1 FROM ball_requests b WHERE b.from_uid = f.uid "
        "AND b.to_uid = f.friend_uid AND b.day = ?) ORDER BY p.nickname, p.uid",
        {uid, today}));
    // Requests this player has sent and that are still pending, oldest first; those received are
    // not listed here.
    lists.friend_requested_list =
        Items(tx.Query("SELECT p.uid, p.fb_uid, p.nickname, p.last_access_at FROM friend_requests r JOIN players p "
                       "ON p.uid = r.to_uid WHERE r.from_uid = ? ORDER BY r.at, p.uid",
                       {uid}));
    lists.friend_recommend_list = Recommended(tx, uid);
    return lists;
}

PacketUserFriendList NewPlayerFriendLists(Tx& tx, std::int64_t uid) {
    PacketUserFriendList lists;
    // Set to empty lists without a query, so they are present in the answer; only the
    // recommendations are read from the database.
    lists.friend_uid_list.emplace();
    lists.friend_requested_bingo_list.emplace();
    lists.friend_requested_list.emplace();
    lists.friend_recommend_list = Recommended(tx, uid);
    return lists;
}

}  // namespace server
