/*
 * Ties each sound's enum value to its clip name through two tables indexed by that value. NameOf
 * picks the table by the key's type, and the text it returns is what the clip lists are searched
 * with. Adding a sound means changing an enum and its table together.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The effects and music the game plays; each member's name is its clip's name.
enum class Sfx_Name : std::int32_t {
    bt_common_reward,
    bt_common_reward_coin,
    bt_common_touch,
    bt_ingame_bingo_1,
    bt_ingame_bingo_2,
    bt_ingame_bingo_3,
    bt_ingame_bingo_4,
    bt_ingame_bingo_5,
    bt_ingame_gauge_on,
    bt_ingame_item,
    bt_ingame_item_setting,
    bt_ingame_left_count,
    bt_ingame_left_count_end,
    bt_ingame_load,
    bt_ingame_marking,
    bt_ingame_marking_miss,
    bt_result_count_end,
    bt_result_count_loop,
    bt_result_count_point_1,
    bt_result_count_point_2,
    bt_result_count_start,
    bt_result_popup,
    bt_result_puzzle_get,
    bt_result_ranking_up,
    bt_spin_1_start,
    bt_spin_2_pin,
    bt_spin_3_reward,
    bt_spin_load,
};

enum class Bgm_Name : std::int32_t { bt_ingame_bgm, bt_lobby_bgm };

// Entries stand in the enum's order: bt_common_touch is 2 and finds its name at index 2. Leaving
// one out of the middle would shift the later names and make the last one empty.
inline constexpr std::array<std::string_view, 28> sfxNames = {
    "bt_common_reward",         "bt_common_reward_coin", "bt_common_touch",         "bt_ingame_bingo_1",
    "bt_ingame_bingo_2",        "bt_ingame_bingo_3",     "bt_ingame_bingo_4",       "bt_ingame_bingo_5",
    "bt_ingame_gauge_on",       "bt_ingame_item",        "bt_ingame_item_setting",  "bt_ingame_left_count",
    "bt_ingame_left_count_end", "bt_ingame_load",        "bt_ingame_marking",       "bt_ingame_marking_miss",
    "bt_result_count_end",      "bt_result_count_loop",  "bt_result_count_point_1", "bt_result_count_point_2",
    "bt_result_count_start",    "bt_result_popup",       "bt_result_puzzle_get",    "bt_result_ranking_up",
    "bt_spin_1_start",          "bt_spin_2_pin",         "bt_spin_3_reward",        "bt_spin_load",
};
inline constexpr std::array<std::string_view, 2> bgmNames = {"bt_ingame_bgm", "bt_lobby_bgm"};

// The index is not checked, so the key must be a declared member, 0 to 27 here.
constexpr std::string_view NameOf(Sfx_Name key) { return sfxNames[static_cast<std::size_t>(key)]; }
constexpr std::string_view NameOf(Bgm_Name key) { return bgmNames[static_cast<std::size_t>(key)]; }
