#pragma once
// The lobby state, the daily wheels, mission rewards and the shop.
#include "protocol/Envelope.h"
#include "protocol/PacketCommonReward.h"
#include "protocol/PacketDailyMissionInfo.h"
#include "protocol/PacketGetGameInfo.h"
#include "protocol/PacketRankInfo.h"
#include "protocol/PacketUserDataInfo.h"
#include "protocol/PacketUserLevelUpInfo.h"
#include "protocol/WireFields.h"

#include <string>
#include <vector>

// ---- requests

struct ReqPacketGetGameInfo : ReqPacketBase {};

struct ReqPacketLobbySpin : ReqPacketBase {
    int spin_type = 0;  // 1 free, 2 coins, 3 video ad
    WIRE_FIELDS_OF(ReqPacketBase, spin_type)
};

struct ReqPacketDailyMissionReward : ReqPacketBase {
    int mid = 0;
    WIRE_FIELDS_OF(ReqPacketBase, mid)
};

struct ReqPacketBuyItem : ReqPacketBase {
    int sid = 0;  // the product's `sid` in the shop_item table
    WIRE_FIELDS_OF(ReqPacketBase, sid)
};

struct ReqPacketAdReward : ReqPacketBase {
    // Where the video was watched: 1 the power-up offer before a match, 3 the coin shop,
    // 4 the power-up shop, 6 the daily bingo's out-of-balls popup.
    int type = 0;
    WIRE_FIELDS_OF(ReqPacketBase, type)
};

struct ReqPacketSetUserPayment : ReqPacketBase {
    std::string product_id;
    int type = 0;                // 1 a coin product, 2 the starter pack, 3 any other pack
    std::string receipt;         // the store's receipt, unchanged
    std::string currency_price;  // the store's local price as decimal text
    std::string currency_code;   // ISO 4217
    WIRE_FIELDS_OF(ReqPacketBase, product_id, type, receipt, currency_price, currency_code)
};

// ---- answer contents

struct PacketRewardData {
    int spin_no = 0;  // the winning slot, 1-based: where the wheel stops
    int reward_type = 0;
    int reward_index = 0;
    int reward_amount = 0;
    WIRE_FIELDS(spin_no, reward_type, reward_index, reward_amount)
};

struct PacketLobbySpin {
    PacketRewardData reward_data;
    PacketRankInfo rank_info;  // the rank board after the spin
    PacketUserDataInfo user;
    PacketUserLevelUpInfo user_level_up_info;
    PacketDailyMissionInfo daily_mission_info;
    WIRE_FIELDS(reward_data, rank_info, user, user_level_up_info, daily_mission_info)
};

struct PacketDailyMissionReward {
    std::vector<PacketCommonReward> reward_list;
    PacketDailyMissionInfo daily_mission_info;
    PacketUserDataInfo user;
    WIRE_FIELDS(reward_list, daily_mission_info, user)
};

struct PacketBuyItemInfo {
    PacketUserDataInfo user;
    std::vector<PacketCommonReward> reward_list;
    WIRE_FIELDS(user, reward_list)
};

struct PacketAdReward {
    PacketUserDataInfo user;
    std::vector<PacketCommonReward> reward_list;
    int remain_ad_shop_coin = 0;
    int remain_ad_shop_item = 0;
    WIRE_FIELDS(user, reward_list, remain_ad_shop_coin, remain_ad_shop_item)
};

struct PacketSetUserPaymentInfo {
    int ret = 0;
    PacketUserDataInfo user;
    std::vector<PacketCommonReward> reward_list;
    WIRE_FIELDS(ret, user, reward_list)
};

// ---- answers

struct ResPacketGetGameInfo : ResPacketBase {
    PacketGetGameInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketLobbySpin : ResPacketBase {
    PacketLobbySpin data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketDailyMissionReward : ResPacketBase {
    PacketDailyMissionReward data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketBuyItem : ResPacketBase {
    PacketBuyItemInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketAdReward : ResPacketBase {
    PacketAdReward data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketSetUserPayment : ResPacketBase {
    PacketSetUserPaymentInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};
