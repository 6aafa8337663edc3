#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The enumerations whose member names the events carry as values (through LogTypeText).
enum class AdWatchingAccessedBy : std::int32_t {
    Coin_Shop = 0,
    Item_Shop = 1,
    Daily_Spin = 2,
    LevelUp_Popup = 3,
    Game_Start_Popup = 4,
    No_BingoBall_Popup = 5
};
enum class LobbySpinAccessedBy : std::int32_t { Automatic_Popup = 0, Icon_in_Lobby = 1, ETC = 2 };
enum class FacebookLoginWhere : std::int32_t { Title = 0, SettingUI = 1, ETC = 2 };
enum class CoinConsumedBy : std::int32_t { Daily_Spin = 0, PowerUpItem = 1 };
enum class ScoreEarnedBy : std::int32_t { NULL_ = 0, Daily_Spin = 1, Bingo_Result = 2, Etc = 3 };
enum class AppEventItemType : std::int32_t {
    FreeDaub = 1,
    DoubleDaub = 2,
    Chest = 3,
    DoubleXP = 4,
    DoubleCoin = 5,
    InstantWin = 6,
    MoneySquare = 7
};
enum class ItemEarnedBy : std::int32_t {
    NULL_ = 0,
    Purchased_with_Coins = 1,
    Daily_Spin = 2,
    Package_Product = 3,
    LevelUp_Reward = 4,
    Puzzle_Completed_Reward = 5,
    Ranking_Tier_Reward = 6
};
enum class LevelUpWhere : std::int32_t { NULL_ = 0, DailySpin = 1, GameClear = 2 };
// How the coin shop was opened; the shop screens keep it for the purchase event.
enum class ShopHowToOpen : std::int32_t { Daily_Spin = 0, Buy_PowerUP = 1, Automatic_Popup = 2, NULL_ = 3 };

// The members by number, under their names ("NULL" for the member that C++ spells NULL_).
template <class E>
struct EnumMembers;
#define APP_EVENT_MEMBERS(E, ...)                                                 \
    template <>                                                                   \
    struct EnumMembers<E> {                                                       \
        static constexpr std::pair<int, std::string_view> list[] = {__VA_ARGS__}; \
    };
APP_EVENT_MEMBERS(AdWatchingAccessedBy, {0, "Coin_Shop"}, {1, "Item_Shop"}, {2, "Daily_Spin"}, {3, "LevelUp_Popup"},
                  {4, "Game_Start_Popup"}, {5, "No_BingoBall_Popup"})
APP_EVENT_MEMBERS(LobbySpinAccessedBy, {0, "Automatic_Popup"}, {1, "Icon_in_Lobby"}, {2, "ETC"})
APP_EVENT_MEMBERS(FacebookLoginWhere, {0, "Title"}, {1, "SettingUI"}, {2, "ETC"})
APP_EVENT_MEMBERS(CoinConsumedBy, {0, "Daily_Spin"}, {1, "PowerUpItem"})
APP_EVENT_MEMBERS(ScoreEarnedBy, {0, "NULL"}, {1, "Daily_Spin"}, {2, "Bingo_Result"}, {3, "Etc"})
APP_EVENT_MEMBERS(AppEventItemType, {1, "FreeDaub"}, {2, "DoubleDaub"}, {3, "Chest"}, {4, "DoubleXP"},
                  {5, "DoubleCoin"}, {6, "InstantWin"}, {7, "MoneySquare"})
APP_EVENT_MEMBERS(ItemEarnedBy, {0, "NULL"}, {1, "Purchased_with_Coins"}, {2, "Daily_Spin"}, {3, "Package_Product"},
                  {4, "LevelUp_Reward"}, {5, "Puzzle_Completed_Reward"}, {6, "Ranking_Tier_Reward"})
APP_EVENT_MEMBERS(LevelUpWhere, {0, "NULL"}, {1, "DailySpin"}, {2, "GameClear"})
APP_EVENT_MEMBERS(ShopHowToOpen, {0, "Daily_Spin"}, {1, "Buy_PowerUP"}, {2, "Automatic_Popup"}, {3, "NULL"})
#undef APP_EVENT_MEMBERS

// "N/A" for "NULL"; otherwise the text with every "_" as a space.
std::string GetLogTypeString(std::string_view enumString);

// A member as its log text; a number that names no member as its decimal digits.
template <class E>
std::string LogTypeText(E value) {
    for (const auto& [number, name] : EnumMembers<E>::list)
        if (number == static_cast<int>(value)) return GetLogTypeString(name);
    return std::to_string(static_cast<int>(value));
}
