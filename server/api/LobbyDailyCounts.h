#pragma once
// How much of a daily allowance (free spin, video spin, each kind of video) is used today;
// a new day starts at midnight UTC with nothing used.
#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/WireNumbers.h"
#include "server/db/Store.h"
#include "server/rules/DailyClock.h"
#include "server/seed/GameTables.h"

namespace server {

inline std::int64_t DailyCount(Tx& tx, std::int64_t uid, rules::TimePoint now, std::string_view what) {
    auto row = tx.QueryOne("SELECT count FROM daily_counts WHERE uid = ? AND day = ? AND what = ?",
                           {uid, rules::DayNumber(now), what});
    return row ? row->Int(0) : 0;
}

inline void CountDaily(Tx& tx, std::int64_t uid, rules::TimePoint now, std::string_view what) {
    tx.Exec(
        "INSERT INTO daily_counts (uid, day, what, count) VALUES (?, ?, ?, 1) "
        "ON CONFLICT (uid, day, what) DO UPDATE SET count = daily_counts.count + 1",
        {uid, rules::DayNumber(now), what});
}

// Videos of a kind (the ad_reward `type`) that may still be rewarded today.
inline std::int64_t RemainVideos(Tx& tx, std::int64_t uid, rules::TimePoint now, int type) {
    using namespace protocol::VideoPlace;
    const char* limit = type == PowerUpOffer      ? "AD_POWERUP_DAILY"
                        : type == CoinShop        ? "AD_SHOP_COIN_DAILY"
                        : type == PowerUpShop     ? "AD_SHOP_ITEM_DAILY"
                        : type == DailyBingoBalls ? "AD_BALL_DAILY"
                                                  : nullptr;
    if (!limit) return 0;
    auto left =
        seed::GameTables::Default().OptionInt(limit, 0) - DailyCount(tx, uid, now, "video_" + std::to_string(type));
    return left > 0 ? left : 0;
}

}  // namespace server
