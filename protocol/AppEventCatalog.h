#pragma once
// Every analytics event the game sends: its name, its own parameter keys and the player
// parameters it carries, in the order they are added. The client builds its events from this
// table and the server accepts only what it lists, so the two cannot drift apart.
#include <array>
#include <cstddef>
#include <string_view>

namespace protocol::events {

// The player parameters by number; the key is the name, character for character.
inline constexpr std::array<std::string_view, 27> kCommonKeys{"PLAYER_UID",
                                                              "PLAYER_LOGGED_IN_AS",
                                                              "DID_PLAYER_EVER_PAY",
                                                              "PLAYER_DAYS_SINCE_INSTALL",
                                                              "PLATFORM",
                                                              "PLAYER_ITEM_AMOUNT",
                                                              "PLAYER_COIN",
                                                              "PLAYER_TOTAL_PURCHASE_COUNT",
                                                              "FIRST_TIME_PURCHASE",
                                                              "PLAYER_ITEM_REMAINS_FREEDAUB",
                                                              "PLAYER_ITEM_REMAINS_DOUBLEDAUB",
                                                              "PLAYER_ITEM_REMAINS_CHEST",
                                                              "PLAYER_ITEM_REMAINS_DOUBLEXP",
                                                              "PLAYER_ITEM_REMAINS_DOUBLECOIN",
                                                              "PLAYER_ITEM_REMAINS_INSTANWIN",
                                                              "PLAYER_ITEM_REMAINS_MONEYSQUARE",
                                                              "PLAYER_LEVEL",
                                                              "PUZZLE_COMPLETED_COUNT",
                                                              "PLAYER_RANKING",
                                                              "PLAYER_TOTAL_SPENT_IN_DOLLAR",
                                                              "PLAYER_DAYS_SINCE_LAST_PURCHASE",
                                                              "BINGO_CARD_TYPE",
                                                              "PUZZLE_TYPE",
                                                              "PLAYER_RANK_TIER",
                                                              "PLAYER_DAYS_SINCE_LAST_LOGIN",
                                                              "TIME_STAMP_DAY",
                                                              "TIME_STAMP_TIME_IN_A_DAY"};

// A player parameter by its number in kCommonKeys; a list's unused places read -1.
struct Common {
    int index = -1;
};

struct EventSpec {
    std::string_view name;
    std::array<std::string_view, 7> ownKeys;  // "" past the last
    std::array<Common, 19> common;            // in the order they are added

    constexpr std::size_t CommonCount() const {
        std::size_t n = 0;
        while (n < common.size() && common[n].index >= 0) ++n;
        return n;
    }
};

// Player-parameter selections several events share.
#define BINGO_COMMON_SOCIAL 0, 1, 4, 16, 2, 3, 25, 26
#define BINGO_COMMON_DAILY_BINGO 0, 1, 4, 16, 2, 3
#define BINGO_COMMON_PUZZLE 0, 1, 4, 16, 21, 22, 17, 23

inline constexpr std::array<EventSpec, 22> kEvents{{
    {"FRIENDS_CALL", {"PLAYER_NUMBER_OF_FRINEDS"}, {BINGO_COMMON_SOCIAL}},
    {"FRIENDS_ACCEPT", {"PLAYER_NUMBER_OF_FRINEDS"}, {0, 1, 4, 16, 2, 25, 26}},
    {"DAILYBINGO_BALL_CALLING", {}, {BINGO_COMMON_SOCIAL}},
    {"DAILYBINGO_BINGO", {"PLAYER_NUMBER_OF_FRINEDS", "BINGO_STATUS"}, {BINGO_COMMON_DAILY_BINGO}},
    {"DAILYBINGO_BALL_REQUEST", {"PLAYER_NUMBER_OF_FRINEDS", "WHERE", "COUNT_OF_BALLS"}, {BINGO_COMMON_DAILY_BINGO}},
    {"DAILYBINGO_BALL_ACCEPT", {"PLAYER_NUMBER_OF_FRINEDS"}, {BINGO_COMMON_DAILY_BINGO}},
    {"JIGSAW_PUZZLE_EARNED", {"JIGSAW_PUZZLE_INDEX"}, {BINGO_COMMON_PUZZLE}},
    {"JIGSAW_PUZZLE_COMPLETED", {"JIGSAW_PUZZLE_INDEX"}, {BINGO_COMMON_PUZZLE}},
    {"RANK_TIER_UP", {"UP_RANK_TIER", "CURRENT_RANK_TIER"}, {0, 1, 4, 22, 16}},
    {"LEVEL_UP", {"LEVEL_UP_WHERE"}, {0, 1, 4, 22, 16, 21}},
    {"BINGO_CLEARED", {"PLAYER_ITEM_USED_COUNT", "ITEM_USED_TYPE", "PLAYER_SCORE (EXP)"}, {0, 1, 4, 21, 22, 18}},
    {"BINGO_STARTED", {}, {0, 1, 4, 2, 16, 21, 3, 5, 22}},
    {"REWARD_AD_WATCHING_COMPLETED", {"FIRST_AD_WATCHING", "ACCESSED_BY"}, {0, 1, 4, 3, 2}},
    {"COINS_PURCHASE",
     {"HOW_MANY_COINS", "PRICE_IN_DOLLAR", "PRODUCT_TYPE", "NEEDED_COINS_FOR_WHAT", "PLAYER_COIN_BALANCE_BEFORE_EVENT"},
     {0, 1, 4, 3, 20, 7, 8}},
    {"INGAME_ITEM_EARNED", {"ITEM_TYPE", "HOW_MANY_ITEMS", "ITEM_EARNED_BY"}, {0, 1, 4}},
    {"ITEM_INGAME_USED", {"ITEM_TYPE", "ITEM_USED_COUNT", "ITEM_USED_TYPE"}, {0, 1, 4, 21}},
    {"DAILY_PLAYER_STATUS", {}, {0, 1, 4, 3, 6, 16, 7, 2, 17, 9, 10, 11, 12, 13, 14, 15, 5, 19, 20}},
    {"SCORE(EXP)_EARNED", {"HOW_MANY_SCORE(EXP)", "SCORE(EXP)_EARNED_BY"}, {0, 1, 4, 18, 23}},
    {"FACEBOOK_LOGIN", {"FROM_WHERE"}, {0, 2, 3}},
    {"SPIN_COLLECTED",
     {"SPIN_COST", "SPIN_COIN", "STEP_TIER", "REWARD_TYPE", "REWARD_INDEX", "REWARD_AMOUNT", "ACCESSED_BY"},
     {0, 1, 4, 2}},
    {"COIN_EARNED", {"HOW_MANY_COINS", "COIN_EARNED_BY"}, {0, 1, 4, 6, 7}},
    {"COIN_CONSUMED", {"HOW_MANY_COINS", "COIN_CONSUMED_TYPE"}, {0, 1, 4, 7, 16}},
}};

#undef BINGO_COMMON_SOCIAL
#undef BINGO_COMMON_DAILY_BINGO
#undef BINGO_COMMON_PUZZLE

// The table's row for an event name; nullptr for a name it does not list.
constexpr const EventSpec* Find(std::string_view name) {
    for (const auto& event : kEvents)
        if (event.name == name) return &event;
    return nullptr;
}

// Whether `key` belongs on the event: one of its own keys or one of its player parameters.
constexpr bool Allows(const EventSpec& event, std::string_view key) {
    for (const std::string_view& own : event.ownKeys)
        if (!own.empty() && own == key) return true;
    for (std::size_t i = 0; i < event.CommonCount(); ++i)
        if (kCommonKeys[static_cast<std::size_t>(event.common[i].index)] == key) return true;
    return false;
}

}  // namespace protocol::events
