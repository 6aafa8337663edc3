/*
 * Declares the account commands as stateless types, each tying an entry of the command table to a
 * refusal policy. A caller runs Request and, inside the callback, hands the answer to the same
 * type's Refused, stopping when it returns true. The policy decides whether a refusal also raises
 * the connection-lost event.
 */
#pragma once
// Sign-in, profiles, friends, messages and the administrator's account reset.
#include "client/net/NetRequest.h"
#include "protocol/Commands.h"

#include <string>

struct NetRequestUserLogin : NetRequest<protocol::commands::UserLogin, OnRefusal::OpenDisconnectedPopup> {
    // `social_proof`: the social layer's secret for the account; empty for a guest.
    static void Request(int social_type, const std::string& social_id, const std::string& social_name,
                        Callback callback, const std::string& social_proof = {});
};

// A refused lookup makes Refused return true without raising ConnectionLost, so the player sees no
// popup from it.
struct NetRequestUserInfo : NetRequest<protocol::commands::UserInfo, OnRefusal::StopSilently> {
    static void Request(const std::string& uid, Callback callback);
};

struct NetRequestUserFriendList : NetRequest<protocol::commands::UserFriendList, OnRefusal::OpenDisconnectedPopup> {
    static void Request(Callback callback);
};

// The uid given here is the friend's and is sent as friend_uid; the common uid member still names
// the player.
struct NetRequestUserAddFriend : NetRequest<protocol::commands::UserAddFriend, OnRefusal::StopSilently> {
    static void Request(const std::string& uid, Callback callback);
};

struct NetRequestUserMessage : NetRequest<protocol::commands::UserMessage, OnRefusal::OpenDisconnectedPopup> {
    static void Request(Callback callback);
};

// Acts on the single message that mid names.
struct NetRequestUserMessageAccept : NetRequest<protocol::commands::UserMessageAccept, OnRefusal::StopSilently> {
    static void Request(int mid, Callback callback);
};

struct NetRequestUserMessageDelete : NetRequest<protocol::commands::UserMessageDelete, OnRefusal::StopSilently> {
    static void Request(int mid, Callback callback);
};

struct NetRequestUserRequestBingo : NetRequest<protocol::commands::UserRequestBingo, OnRefusal::StopSilently> {
    static void Request(const std::string& uid, Callback callback);
};

// Administration only. Without a configured password nothing is sent.
struct NetRequestResetUser : NetRequest<protocol::commands::ResetUser, OnRefusal::OpenDisconnectedPopup> {
    static void Request(Callback callback);
};
