#pragma once
// The rows of the ten design tables as the server publishes them, and the table version row.
// Reward triples n stand for reward_type_n, reward_index_n, reward_amount_n, each with the
// meaning of PacketCommonReward.
#include "protocol/DateTime.h"
#include "protocol/WireFields.h"

#include <string>

struct PacketSpecDataVersion {
    int seq = 0;
    std::string table_name;
    int table_version = 0;  // grows when the table changes
    protocol::DateTime m_date;
    WIRE_FIELDS(seq, table_name, table_version, m_date)
};

// A named tuning option, its value as text.
struct PacketSpecOption {
    int oid = 0;
    std::string option_id;
    std::string option_value;
    WIRE_FIELDS(oid, option_id, option_value)
};

struct PacketSpecExp {
    int level = 0;
    int total_exp = 0;  // accumulated experience at which the level is reached
    WIRE_FIELDS(level, total_exp)
};

// A power-up.
struct PacketSpecItem {
    int iid = 0;  // 1 to the number of rows
    std::string item_name;
    int prob = 0;  // weight when one is drawn at random
    std::string item_desc;
    WIRE_FIELDS(iid, item_name, prob, item_desc)
};

struct PacketSpecPuzzle {
    int pid = 0;
    std::string puzzle_title;
    std::string puzzle_sub_title;
    int unlock_level = 0;
    int count_bonus = 0;     // experience-bonus cells per card in a match for this puzzle
    int max_puzzle = 0;      // pieces
    int prob_puzzle = 0;     // percent chance that a card gets a puzzle-piece cell
    std::string difficulty;  // "E", "N" or "H"
    int reward_type_1 = 0;
    int reward_index_1 = 0;
    int reward_amount_1 = 0;
    int reward_type_2 = 0;
    int reward_index_2 = 0;
    int reward_amount_2 = 0;
    int reward_type_3 = 0;
    int reward_index_3 = 0;
    int reward_amount_3 = 0;
    int reward_type_4 = 0;
    int reward_index_4 = 0;
    int reward_amount_4 = 0;
    WIRE_FIELDS(pid, puzzle_title, puzzle_sub_title, unlock_level, count_bonus, max_puzzle, prob_puzzle, difficulty,
                reward_type_1, reward_index_1, reward_amount_1, reward_type_2, reward_index_2, reward_amount_2,
                reward_type_3, reward_index_3, reward_amount_3, reward_type_4, reward_index_4, reward_amount_4)
};

// One slot of a spin wheel; the rows of one tier share spin_type and spin_price.
struct PacketSpecSpinItem {
    int sid = 0;
    int spin_type = 0;  // 1 free, 2 coins, 3 video ad
    int spin_no = 0;    // the slot's position on its wheel, 1-based
    int spin_tier = 0;  // the wheel
    int spin_price = 0;
    int reward_type = 0;
    int reward_index = 0;
    int reward_amount = 0;
    WIRE_FIELDS(sid, spin_type, spin_no, spin_tier, spin_price, reward_type, reward_index, reward_amount)
};

struct PacketSpecRank {
    int rid = 0;
    int tier = 0;
    int reward_tier = 0;
    int rank_percent = 0;
    int reward_type_1 = 0;
    int reward_index_1 = 0;
    int reward_amount_1 = 0;
    int reward_type_2 = 0;
    int reward_index_2 = 0;
    int reward_amount_2 = 0;
    int reward_type_3 = 0;
    int reward_index_3 = 0;
    int reward_amount_3 = 0;
    int reward_type_4 = 0;
    int reward_index_4 = 0;
    int reward_amount_4 = 0;
    WIRE_FIELDS(rid, tier, reward_tier, rank_percent, reward_type_1, reward_index_1, reward_amount_1, reward_type_2,
                reward_index_2, reward_amount_2, reward_type_3, reward_index_3, reward_amount_3, reward_type_4,
                reward_index_4, reward_amount_4)
};

// A coin product sold in the store.
struct PacketSpecShopCoin {
    int sid = 0;
    std::string product_id;
    std::string name;
    int coin = 0;
    double price = 0;
    int use = 0;
    WIRE_FIELDS(sid, product_id, name, coin, price, use)
};

// A power-up bundle bought with coins.
struct PacketSpecShopItem {
    int sid = 0;
    std::string name;
    int reward_amount = 0;
    int coin_price = 0;
    int use = 0;
    WIRE_FIELDS(sid, name, reward_amount, coin_price, use)
};

// A pack sold in the store.
struct PacketSpecStarterPack {
    int sid = 0;
    std::string product_id;
    std::string name;
    int reward_type_1 = 0;
    int reward_index_1 = 0;
    int reward_amount_1 = 0;
    int reward_type_2 = 0;
    int reward_index_2 = 0;
    int reward_amount_2 = 0;
    int reward_type_3 = 0;
    int reward_index_3 = 0;
    int reward_amount_3 = 0;
    int reward_type_4 = 0;
    int reward_index_4 = 0;
    int reward_amount_4 = 0;
    int reward_type_5 = 0;
    int reward_index_5 = 0;
    int reward_amount_5 = 0;
    int reward_type_6 = 0;
    int reward_index_6 = 0;
    int reward_amount_6 = 0;
    int reward_type_7 = 0;
    int reward_index_7 = 0;
    int reward_amount_7 = 0;
    int reward_type_8 = 0;
    int reward_index_8 = 0;
    int reward_amount_8 = 0;
    double price = 0;
    int use = 0;
    WIRE_FIELDS(sid, product_id, name, reward_type_1, reward_index_1, reward_amount_1, reward_type_2, reward_index_2,
                reward_amount_2, reward_type_3, reward_index_3, reward_amount_3, reward_type_4, reward_index_4,
                reward_amount_4, reward_type_5, reward_index_5, reward_amount_5, reward_type_6, reward_index_6,
                reward_amount_6, reward_type_7, reward_index_7, reward_amount_7, reward_type_8, reward_index_8,
                reward_amount_8, price, use)
};

struct PacketSpecMission {
    int mid = 0;
    std::string mission_title;
    int mission_goal = 0;
    int reward_type_1 = 0;
    int reward_index_1 = 0;
    int reward_amount_1 = 0;
    int reward_type_2 = 0;
    int reward_index_2 = 0;
    int reward_amount_2 = 0;
    int reward_type_3 = 0;
    int reward_index_3 = 0;
    int reward_amount_3 = 0;
    WIRE_FIELDS(mid, mission_title, mission_goal, reward_type_1, reward_index_1, reward_amount_1, reward_type_2,
                reward_index_2, reward_amount_2, reward_type_3, reward_index_3, reward_amount_3)
};
