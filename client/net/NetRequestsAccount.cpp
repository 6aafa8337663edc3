/*
 * Turns each account call into one server command. NewRecord fills the common members, the method
 * adds its own arguments, and the shared base builds and posts the command. The callback runs
 * later, from the network manager's per-frame poll, and only for an answer that could be read.
 * Sign-in and the account reset add a step of their own to this path.
 */
#include "client/net/NetRequestsAccount.h"

#include <spdlog/spdlog.h>

void NetRequestUserLogin::Request(int social_type, const std::string& social_id, const std::string& social_name,
                                  Callback callback, const std::string& social_proof) {
    auto req = NewRecord();
    req.social_type = social_type;
    req.social_id = social_id;
    req.social_name = social_name;
    req.social_proof = social_proof;
    req.onesignal_player_id = NetworkManager::Instance().PushPlayerId();
    auto cmd = MakeCommand(req, std::move(callback));
    // Send offers no access to the command, so its two halves are called separately here. The flag
    // must be set before Post hands the command over.
    cmd->logAnswer = false;
    Post(std::move(cmd));
}

void NetRequestUserInfo::Request(const std::string& uid, Callback callback) {
    auto req = NewRecord();
    // Replaces the current player's uid, which NewRecord had put in the same member.
    req.uid = uid;  // the friend's uid travels in the one `uid` member
    Send(req, std::move(callback));
}

void NetRequestUserFriendList::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }

void NetRequestUserAddFriend::Request(const std::string& uid, Callback callback) {
    auto req = NewRecord();
    req.friend_uid = uid;
    Send(req, std::move(callback));
}

void NetRequestUserMessage::Request(Callback callback) { Send(NewRecord(), std::move(callback)); }

void NetRequestUserMessageAccept::Request(int mid, Callback callback) {
    auto req = NewRecord();
    req.mid = mid;
    Send(req, std::move(callback));
}

void NetRequestUserMessageDelete::Request(int mid, Callback callback) {
    auto req = NewRecord();
    req.mid = mid;
    Send(req, std::move(callback));
}

void NetRequestUserRequestBingo::Request(const std::string& uid, Callback callback) {
    auto req = NewRecord();
    req.friend_uid = uid;
    Send(req, std::move(callback));
}

void NetRequestResetUser::Request(Callback callback) {
    const std::string& password = NetworkManager::Instance().AdminPassword();
    if (password.empty()) {
        // The callback is not called on this path, so a caller must not wait for it.
        spdlog::info("account reset not sent: no administrator password is configured");
        return;
    }
    auto req = NewRecord();
    req.password = password;
    Send(req, std::move(callback));
}
