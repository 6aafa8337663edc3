/*
 * Bundles the spin and ad values with the rank board, puzzles, rank tier and daily missions, so
 * that one JSON object fills them together through the nested records' own field lists.
 */
#pragma once
#include "protocol/PacketDailyMissionInfo.h"
#include "protocol/PacketRankInfo.h"
#include "protocol/PacketUserPuzzleInfo.h"
#include "protocol/PacketUserRankTier.h"
#include "protocol/WireFields.h"

#include <vector>

// The lobby state. Nested records the server leaves out read as records with zero values.
struct PacketGetGameInfo {
    int is_user_free_spin = 0;
    int is_user_ad_spin = 0;
    int remain_ad_shop_coin = 0;
    int remain_ad_shop_item = 0;
    int count_user_total_ad = 0;
    int user_spin_tier = 0;
    PacketRankInfo rank_info;
    std::vector<PacketUserPuzzleInfo> user_puzzle_info;
    PacketUserRankTier user_rank_tier;
    PacketDailyMissionInfo daily_mission_info;
    // A member left out of this list would be neither read nor written.
    WIRE_FIELDS(is_user_free_spin, is_user_ad_spin, remain_ad_shop_coin, remain_ad_shop_item, count_user_total_ad,
                user_spin_tier, rank_info, user_puzzle_info, user_rank_tier, daily_mission_info)
};
