#pragma once
#include "protocol/PacketUserItemInfo.h"
#include "protocol/WireFields.h"

#include <vector>

// One dealt card, by column: B, I, G and O hold rows 0 to 4; N holds rows 0, 1, 3 and 4
// (row 2 is the free centre).
struct PacketBingoDataInfo {
    std::vector<int> B;
    std::vector<int> I;
    std::vector<int> N;
    std::vector<int> G;
    std::vector<int> O;
    WIRE_FIELDS(B, I, N, G, O)
};

// What the server deals for one match.
struct PacketGameStartInfo {
    int game_key = 0;
    std::vector<PacketBingoDataInfo> bingo_data;  // one per requested card, in card order
    int count_user_card = 0;
    int count_player = 0;
    int count_card = 0;
    int count_remain_bingo = 0;
    int reduce_start = 0;  // uncalled balls at or below which the room's end countdown runs
    std::vector<PacketUserItemInfo> user_item;
    WIRE_FIELDS(game_key, bingo_data, count_user_card, count_player, count_card, count_remain_bingo, reduce_start,
                user_item)
};
