#pragma once
// Opening and settling a match, the puzzle reward, and the daily bingo card.
#include "protocol/Envelope.h"
#include "protocol/Grid.h"
#include "protocol/PacketCommonReward.h"
#include "protocol/PacketDailyMissionInfo.h"
#include "protocol/PacketGameStartInfo.h"
#include "protocol/PacketRankInfo.h"
#include "protocol/PacketUserDataInfo.h"
#include "protocol/PacketUserLevelUpInfo.h"
#include "protocol/PacketUserPuzzleInfo.h"
#include "protocol/PacketUserRankTier.h"
#include "protocol/WireFields.h"

#include <optional>
#include <vector>

// ---- requests

struct ReqPacketGameStart : ReqPacketBase {
    int count_user_card = 0;  // 1 to 4
    WIRE_FIELDS_OF(ReqPacketBase, count_user_card)
};

// The player's tally of one match.
struct ReqPacketGameEnd : ReqPacketBase {
    int game_key = 0;
    int score = 0;
    int count_bingo = 0;
    int count_remain_turn = 0;         // balls uncalled when the end countdown began
    int count_marking = 0;             // cells with a result mark, the free centres included
    std::vector<int> item_index_list;  // one power-up id per use
    int is_double_xp = 0;
    int is_double_coin = 0;
    int add_coin = 0;  // already doubled when double-coin was active
    int puzzle_no = 0;
    std::vector<int> part_no_array;  // pieces newly unlocked; [] when none
    WIRE_FIELDS_OF(ReqPacketBase, game_key, score, count_bingo, count_remain_turn, count_marking, item_index_list,
                   is_double_xp, is_double_coin, add_coin, puzzle_no, part_no_array)
};

struct ReqPacketGamePuzzleClaim : ReqPacketBase {
    int puzzle_no = 0;
    WIRE_FIELDS_OF(ReqPacketBase, puzzle_no)
};

struct ReqPacketGetDailyBingoData : ReqPacketBase {};

struct ReqPacketCallBall : ReqPacketBase {};

// ---- answer contents

struct PacketGameEndInfo {
    PacketUserLevelUpInfo user_level_up_info;
    PacketUserRankTier user_rank_tier;
    PacketRankInfo postRankInfo;  // the rank board after the match
    std::vector<PacketUserPuzzleInfo> user_puzzle_info;
    PacketUserDataInfo user;
    PacketDailyMissionInfo daily_mission_info;
    WIRE_FIELDS(user_level_up_info, user_rank_tier, postRankInfo, user_puzzle_info, user, daily_mission_info)
};

struct PacketGamePuzzleClaim {
    std::vector<PacketCommonReward> reward_list;
    PacketUserDataInfo user;
    std::vector<PacketUserPuzzleInfo> user_puzzle_info;
    WIRE_FIELDS(reward_list, user, user_puzzle_info)
};

struct PacketDailyBingoData {
    int user_ball = 0;
    int total_bingo_count = 0;
    protocol::Grid base_map{};                                 // the numbers; 99 marks the free centre
    protocol::Grid marked_map{};                               // 1 marked, 2 marked and on a completed line
    int remain_time = 0;                                       // seconds until the card resets
    std::optional<std::vector<PacketRankInfoItem>> rank_list;  // none: keep the held ranking
    WIRE_FIELDS(user_ball, total_bingo_count, base_map, marked_map, remain_time, rank_list)
};

struct PacketCallBallRewardList {
    std::vector<PacketCommonReward> reward_list;
    WIRE_FIELDS(reward_list)
};

struct PacketCallBallData {
    int user_ball = 0;
    int ball_number = 0;
    bool marked = false;      // false when the number's cell was marked already
    int selected_row = 0;     // -1 when the number is not on the card
    int selected_column = 0;  // -1 when the number is not on the card
    int total_bingo_count = 0;
    std::vector<int> bingo_line_array;  // line codes 1 to 13 completed by this call
    protocol::Grid base_map{};
    protocol::Grid marked_map{};
    PacketUserDataInfo user;
    std::vector<PacketCallBallRewardList> reward_array;  // one list per reward popup
    PacketDailyMissionInfo daily_mission_info;
    WIRE_FIELDS(user_ball, ball_number, marked, selected_row, selected_column, total_bingo_count, bingo_line_array,
                base_map, marked_map, user, reward_array, daily_mission_info)
};

// ---- answers

struct ResPacketGameStart : ResPacketBase {
    PacketGameStartInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketGameEnd : ResPacketBase {
    PacketGameEndInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketGamePuzzleClaim : ResPacketBase {
    PacketGamePuzzleClaim data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketGetDailyBingoData : ResPacketBase {
    PacketDailyBingoData data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketCallBall : ResPacketBase {
    PacketCallBallData data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};
