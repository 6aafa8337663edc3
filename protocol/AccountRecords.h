#pragma once
// Sign-in, profiles, friends, messages and the administrator's account reset.
#include "protocol/Envelope.h"
#include "protocol/PacketFriendListItem.h"
#include "protocol/PacketUserDataInfo.h"
#include "protocol/WireFields.h"

#include <optional>
#include <string>
#include <vector>

// ---- requests

struct ReqPacketUserLogin : ReqPacketBase {
    int social_type = 1;  // 1 guest, 2 social account
    std::string social_id;
    std::string social_name;
    std::string onesignal_player_id;  // this device's push-service id
    // A social sign-in's proof that it holds the account: the secret the social layer made
    // with the account and sends with every sign-in to it. Unused by a guest sign-in.
    std::string social_proof;
    WIRE_FIELDS_OF(ReqPacketBase, social_type, social_id, social_name, onesignal_player_id, social_proof)
};

// Asks for another player's profile: the envelope's `uid` carries that player's uid.
struct ReqPacketUserInfo : ReqPacketBase {};

struct ReqPacketUserFriendList : ReqPacketBase {};

struct ReqPacketUserAddFriend : ReqPacketBase {
    std::string friend_uid;
    WIRE_FIELDS_OF(ReqPacketBase, friend_uid)
};

struct ReqPacketUserMessage : ReqPacketBase {};

struct ReqPacketUserMessageAccept : ReqPacketBase {
    int mid = 0;
    WIRE_FIELDS_OF(ReqPacketBase, mid)
};

struct ReqPacketUserMessageDelete : ReqPacketBase {
    int mid = 0;
    WIRE_FIELDS_OF(ReqPacketBase, mid)
};

struct ReqPacketUserRequestBingo : ReqPacketBase {
    std::string friend_uid;
    WIRE_FIELDS_OF(ReqPacketBase, friend_uid)
};

// The password has no value of its own here: the sender fills it from its settings.
struct ReqPacketResetUser : ReqPacketBase {
    std::string password;
    WIRE_FIELDS_OF(ReqPacketBase, password)
};

// ---- answer contents

// The four friend lists. A list the server leaves out is none, so the client keeps the one
// it holds.
struct PacketUserLoginInfo {
    PacketUserDataInfo user;
    std::string token;  // the access token for all later commands; never logged
    std::optional<std::vector<PacketFriendListItem>> friend_requested_bingo_list;  // asked for a ball today
    std::optional<std::vector<PacketFriendListItem>> friend_uid_list;              // not yet asked
    std::optional<std::vector<PacketFriendListItem>> friend_requested_list;        // sent a friend request
    std::optional<std::vector<PacketFriendListItem>> friend_recommend_list;        // recommended
    WIRE_FIELDS(user, token, friend_requested_bingo_list, friend_uid_list, friend_requested_list, friend_recommend_list)
};

struct PacketUserFriendList {
    std::optional<std::vector<PacketFriendListItem>> friend_requested_bingo_list;
    std::optional<std::vector<PacketFriendListItem>> friend_uid_list;
    std::optional<std::vector<PacketFriendListItem>> friend_requested_list;
    std::optional<std::vector<PacketFriendListItem>> friend_recommend_list;
    WIRE_FIELDS(friend_requested_bingo_list, friend_uid_list, friend_requested_list, friend_recommend_list)
};

struct PacketUserInfo {
    PacketUserDataInfo user;  // the player asked about
    WIRE_FIELDS(user)
};

struct PacketUserMessageItem {
    int mid = 0;
    int type = 0;  // 1 a friend request, 3 a request for a daily-bingo ball, 2 other notices
    std::string sender_uid;
    std::string fb_uid;
    std::string nickname;
    std::string message;
    std::string reg_datetime;  // shown as sent, never parsed
    WIRE_FIELDS(mid, type, sender_uid, fb_uid, nickname, message, reg_datetime)
};

struct PacketUserMessage {
    std::optional<std::vector<PacketUserMessageItem>> userMessages;  // none: keep the held list
    WIRE_FIELDS(userMessages)
};

struct PacketMessageAcceptResult {
    int type = 0;  // 1 a friendship was made, 2 a daily-bingo ball was given
    std::string sender_uid;
    std::string receiver_uid;
    WIRE_FIELDS(type, sender_uid, receiver_uid)
};

struct PacketMessageAccept {
    std::optional<PacketMessageAcceptResult> userMessage;
    WIRE_FIELDS(userMessage)
};

// ---- answers

struct ResPacketUserLogin : ResPacketBase {
    PacketUserLoginInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketUserInfo : ResPacketBase {
    PacketUserInfo data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketUserFriendList : ResPacketBase {
    PacketUserFriendList data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketUserAddFriend : ResPacketBase {};

struct ResPacketUserMessage : ResPacketBase {
    PacketUserMessage data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketUserMessageAccept : ResPacketBase {
    PacketMessageAccept data;
    WIRE_FIELDS_OF(ResPacketBase, data)
};

struct ResPacketUserMessageDelete : ResPacketBase {};

struct ResPacketUserRequestBingo : ResPacketBase {};

struct ResPacketResetUser : ResPacketBase {};
