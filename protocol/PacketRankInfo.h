/*
 * Carries a ranking and the player's own place in it; the item record also serves alone as the
 * daily bingo card's ranking rows.
 */
#pragma once
#include "protocol/WireFields.h"

#include <string>
#include <vector>

struct PacketRankInfoItem {
    std::string user_name;
    std::string uid;
    std::string fb_uid;
    int rank = 0;
    int score = 0;
    WIRE_FIELDS(user_name, uid, fb_uid, rank, score)
};

// The rank board.
struct PacketRankInfo {
    int my_rank = 0;  // 0 while the player has no place
    int count_total_user = 0;
    std::vector<PacketRankInfoItem> ranking_list;
    WIRE_FIELDS(my_rank, count_total_user, ranking_list)
};
