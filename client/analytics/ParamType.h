/*
 * Numbers the player parameters and maps each number to the key sent with an event. The numbers
 * are positions in the catalog's kCommonKeys, so the enum and that table have to change together.
 */
#pragma once
#include <cstdint>
#include <string_view>

#include "protocol/AppEventCatalog.h"

// The player parameters an event can carry; the key sent is the member's name.
enum class ParamType : std::int32_t {
    // Values run from 0 without gaps because they index the key table.
    PLAYER_UID = 0,
    PLAYER_LOGGED_IN_AS = 1,
    DID_PLAYER_EVER_PAY = 2,
    PLAYER_DAYS_SINCE_INSTALL = 3,
    PLATFORM = 4,
    PLAYER_ITEM_AMOUNT = 5,
    PLAYER_COIN = 6,
    PLAYER_TOTAL_PURCHASE_COUNT = 7,
    FIRST_TIME_PURCHASE = 8,
    PLAYER_ITEM_REMAINS_FREEDAUB = 9,
    PLAYER_ITEM_REMAINS_DOUBLEDAUB = 10,
    PLAYER_ITEM_REMAINS_CHEST = 11,
    PLAYER_ITEM_REMAINS_DOUBLEXP = 12,
    PLAYER_ITEM_REMAINS_DOUBLECOIN = 13,
    PLAYER_ITEM_REMAINS_INSTANWIN = 14,
    PLAYER_ITEM_REMAINS_MONEYSQUARE = 15,
    PLAYER_LEVEL = 16,
    PUZZLE_COMPLETED_COUNT = 17,
    PLAYER_RANKING = 18,
    PLAYER_TOTAL_SPENT_IN_DOLLAR = 19,
    PLAYER_DAYS_SINCE_LAST_PURCHASE = 20,
    BINGO_CARD_TYPE = 21,
    PUZZLE_TYPE = 22,
    PLAYER_RANK_TIER = 23,
    PLAYER_DAYS_SINCE_LAST_LOGIN = 24,
    TIME_STAMP_DAY = 25,
    TIME_STAMP_TIME_IN_A_DAY = 26,
    Max = 27,  // not a parameter
};

// Catches a differing count, but not two entries in a different order.
static_assert(static_cast<std::size_t>(ParamType::Max) == protocol::events::kCommonKeys.size());

// PLAYER_COIN reads entry 6. `type` must be below Max, as the index is not checked.
inline std::string_view ParamKey(ParamType type) {
    return protocol::events::kCommonKeys[static_cast<std::size_t>(type)];
}
