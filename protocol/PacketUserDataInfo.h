#pragma once
#include "protocol/DateTime.h"
#include "protocol/PacketUserItemInfo.h"
#include "protocol/WireFields.h"

#include <string>
#include <vector>

// The player's whole server-side state; every answer that changes what the player owns
// carries it as `user`, and the client applies it as a whole.
struct PacketUserDataInfo {
    std::string uid;
    std::string fb_uid;
    std::string aos_uid;
    std::string ios_uid;
    std::string nickname;
    int tier = 0;
    int level = 0;
    int coin = 0;
    int score = 0;
    int total_exp = 0;
    int count_bingo = 0;
    int count_game = 0;
    int count_card = 0;
    int count_mission = 0;
    int pay_count = 0;
    double pay_price = 0;
    int ball = 0;
    protocol::DateTime first_pay_datetime;
    protocol::DateTime last_pay_datetime;
    protocol::DateTime last_access_datetime;
    protocol::DateTime reg_datetime;
    std::vector<PacketUserItemInfo> user_item;
    int user_tier = 0;  // spending tier: chooses the pack offers
    WIRE_FIELDS(uid, fb_uid, aos_uid, ios_uid, nickname, tier, level, coin, score, total_exp, count_bingo, count_game,
                count_card, count_mission, pay_count, pay_price, ball, first_pay_datetime, last_pay_datetime,
                last_access_datetime, reg_datetime, user_item, user_tier)
};
