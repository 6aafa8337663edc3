/*
 * Fills an event's parameters with values taken, at the moment of the call, from the player's
 * data, the current match and a clock supplied through the sources. The event's spec lists which
 * parameters it wants; each index is turned into one value and stored under that parameter's key.
 * The three day counts share one static calculation that is handed the current time. The player
 * source must be set before parameters are filled, while the spec data may be null.
 */
#include "client/analytics/AppEventCommonParameters.h"

#include <spdlog/fmt/fmt.h>
#include <ctime>

#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"

namespace {

std::tm LocalTime(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

// The year is read in UTC, not local time: the epoch, 1970-01-01 00:00 UTC, is still 1969 on a
// local clock west of Greenwich and would miss the 1970 test in DayCount.
int YearOf(std::chrono::sys_seconds at) {
    return static_cast<int>(std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(at)}.year());
}

}  // namespace

// A stored date D against the local time now N: the login count says -1 for no date (a year
// below 1000), the purchase count -1 for none (1970, or absent); a D not before N, or on N's
// calendar day, counts 0; otherwise the whole part of the days between them plus one, so
// yesterday evening counts 1. An absent date counts -1 for all three: there is nothing to count from.
int AppEventCommonParameters::DayCount(const protocol::DateTime& stored, std::chrono::system_clock::time_point now,
                                       DayCountOf kind) {
    if (!stored) return -1;
    const auto d = *stored;
    // Without this test a placeholder such as year 1 would be counted as a real login centuries
    // ago.
    if (kind == DayCountOf::LastLogin && YearOf(d) < 1000) return -1;
    if (d >= now) return 0;
    const std::tm dl = LocalTime(d), nl = LocalTime(now);
    // Needed because the sum below never gives 0 for a past date: 08:00 to 20:00 today is 0.5
    // days, plus one, cut to 1.
    if (dl.tm_year == nl.tm_year && dl.tm_mon == nl.tm_mon && dl.tm_mday == nl.tm_mday) return 0;
    if (kind == DayCountOf::LastPurchase && YearOf(d) == 1970) return -1;
    // Elapsed time, not midnights passed: 18:00 yesterday to 09:00 today is 0.625 days and gives
    // 1, while 01:00 yesterday to 23:00 today is about 1.92 and gives 2.
    const double days = std::chrono::duration<double, std::ratio<86400>>(now - d).count();
    return std::max(0, static_cast<int>(days + 1));
}

int AppEventCommonParameters::GetDurationAfterAccountCreated() const {
    return DayCount(_sources.player->userData.reg_datetime, _sources.now(), DayCountOf::Install);
}

int AppEventCommonParameters::GetDurationAfterLastPay() const {
    return DayCount(_sources.player->userData.last_pay_datetime, _sources.now(), DayCountOf::LastPurchase);
}

int AppEventCommonParameters::GetDurationAfterPrevAccess() const {
    return DayCount(_sources.player->userData.prev_access_datetime, _sources.now(), DayCountOf::LastLogin);
}

void AppEventCommonParameters::SetCommonParamList(platform::AppEventParams& params,
                                                  const protocol::events::EventSpec& event) const {
    // The cast is unchecked, so the spec's indices must match the numbering of ParamType.
    for (std::size_t i = 0; i < event.CommonCount(); ++i)
        SetParam(params, static_cast<ParamType>(event.common[i].index));
}

void AppEventCommonParameters::SetParam(platform::AppEventParams& params, ParamType type) const {
    const PlayerDataManager& player = *_sources.player;
    const auto& user = player.userData;
    const bool social = !user.fb_uid.empty();
    platform::AppEventValue value;
    switch (type) {
        case ParamType::PLAYER_UID: value = social ? user.fb_uid : user.uid; break;
        case ParamType::PLAYER_LOGGED_IN_AS: value = std::string(social ? "Facebook" : "Guest"); break;
        case ParamType::DID_PLAYER_EVER_PAY: value = std::string(user.pay_count > 0 ? "YES" : "NO"); break;
        case ParamType::PLAYER_DAYS_SINCE_INSTALL: value = GetDurationAfterAccountCreated(); break;
        case ParamType::PLATFORM: value = GetPlatformName(); break;
        // The sum of the counts over all item entries, not the number of different items.
        case ParamType::PLAYER_ITEM_AMOUNT: {
            int total = 0;
            for (const auto& item : user.user_item) total += item.count;
            value = total;
            break;
        }
        case ParamType::PLAYER_COIN: value = user.coin; break;
        case ParamType::PLAYER_TOTAL_PURCHASE_COUNT: value = user.pay_count; break;
        case ParamType::FIRST_TIME_PURCHASE: value = std::string(user.pay_count <= 0 ? "YES" : "NO"); break;
        case ParamType::PLAYER_ITEM_REMAINS_FREEDAUB:
        case ParamType::PLAYER_ITEM_REMAINS_DOUBLEDAUB:
        case ParamType::PLAYER_ITEM_REMAINS_CHEST:
        case ParamType::PLAYER_ITEM_REMAINS_DOUBLEXP:
        case ParamType::PLAYER_ITEM_REMAINS_DOUBLECOIN:
        case ParamType::PLAYER_ITEM_REMAINS_INSTANWIN:
        case ParamType::PLAYER_ITEM_REMAINS_MONEYSQUARE:
            // The item number is the offset from the FREEDAUB enumerator plus one, so FREEDAUB
            // itself asks for item 1. These enumerators must stay consecutive and in item order,
            // or a key would carry another item's count.
            value = player.GetItemCount(static_cast<int>(type) -
                                        static_cast<int>(ParamType::PLAYER_ITEM_REMAINS_FREEDAUB) + 1);
            break;
        case ParamType::PLAYER_LEVEL: value = user.level; break;
        case ParamType::PUZZLE_COMPLETED_COUNT: value = player.GetCompletedPuzzleCount(); break;
        case ParamType::PLAYER_RANKING: value = player.gameInfo.rank_info.my_rank; break;
        case ParamType::PLAYER_TOTAL_SPENT_IN_DOLLAR: value = static_cast<float>(user.pay_price); break;
        case ParamType::PLAYER_DAYS_SINCE_LAST_PURCHASE: value = GetDurationAfterLastPay(); break;
        case ParamType::BINGO_CARD_TYPE:
            // The value is a number during a match and text outside one. The match is read only
            // after this test.
            if (InMatchScene())
                value = static_cast<int>(_sources.match->bingoCardsLayout);
            else
                value = std::string("N/A");
            break;
        case ParamType::PUZZLE_TYPE: {
            // No match, no spec data and an unknown puzzle all end as a null pointer, reported as
            // N/A.
            const SpecPuzzle* puzzle =
                InMatchScene() && _sources.spec ? _sources.spec->GetPuzzle(_sources.match->currentPuzzleNo) : nullptr;
            value = puzzle ? puzzle->puzzle_title : std::string("N/A");
            break;
        }
        case ParamType::PLAYER_RANK_TIER: value = player.GetTier(); break;
        case ParamType::PLAYER_DAYS_SINCE_LAST_LOGIN: value = GetDurationAfterPrevAccess(); break;
        case ParamType::TIME_STAMP_DAY: {
            static constexpr const char* kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
            // tm_wday counts from 0 for Sunday, which fixes the order of the table.
            value = std::string(kDays[LocalTime(_sources.now()).tm_wday]);
            break;
        }
        case ParamType::TIME_STAMP_TIME_IN_A_DAY: {
            const std::tm local = LocalTime(_sources.now());
            // Integer division rounds the minutes down to the half hour: 14:47 gives 47 / 30 * 30
            // = 30, so "14:30", and 14:29 gives "14:00".
            value = fmt::format("{:02}:{:02}", local.tm_hour, local.tm_min / 30 * 30);
            break;
        }
        // Returns before the store below, so no key is added.
        case ParamType::Max: return;
    }
    params[std::string(ParamKey(type))] = std::move(value);
}
