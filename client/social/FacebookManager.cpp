/*
 * Fetches profile pictures, logs in through the social SDK and loads the friend list. A picture is
 * looked for in memory, then on disk, then over the network, and the latter two meet in Show,
 * which creates the texture and answers the waiting callbacks. Callbacks for one id are gathered
 * in _waiting so that they share a download.
 */
#include "client/social/FacebookManager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "client/net/NetRequestsAccount.h"
#include "client/social/FriendListParsing.h"
#include "engine/Engine.h"
#include "platform/sdl/ImageDecoder.h"

void FacebookManager::Awake() {
    platform::HttpSettings settings;
    settings.timeout = std::chrono::seconds(10);
    settings.maxAnswerBytes = 1024 * 1024;
    _http = std::make_unique<platform::HttpClient>(settings);
    // cacheDir and cacheCapBytes are read only here, so set them before Awake. An empty directory
    // means no disk cache.
    if (!cacheDir.empty()) _disk = std::make_unique<platform::PictureDiskCache>(cacheDir, cacheCapBytes);
    if (!platform::SocialSdk::Instance()) spdlog::info("Failed to Init Facebook!!");
}

// Uses _http unchecked, so Awake must have run.
void FacebookManager::Update() { _http->Poll(); }

void FacebookManager::FacebookLogin(std::function<void(const platform::SocialLoginResult&)> authCallback) {
    auto* sdk = platform::SocialSdk::Instance();
    if (!sdk) {
        // Without an SDK the callback is still answered, immediately and within this call.
        authCallback({"this build has no social layer", false});
        return;
    }
    sdk->Login(std::move(authCallback));
}

void FacebookManager::GetFacebookPicture(const std::string& facebook_id, PictureCallback callback) {
    if (facebook_id.empty()) return;
    if (auto found = facebookPictures.find(facebook_id); found != facebookPictures.end()) {
        callback(found->second);
        return;
    }
    if (_disk)
        if (auto bytes = _disk->Read(facebook_id)) {
            // Queued first because Show takes its callbacks from _waiting.
            _waiting[facebook_id].push_back(std::move(callback));
            Show(facebook_id, *bytes);
            return;
        }
    auto* sdk = platform::SocialSdk::Instance();
    const std::string url = sdk ? sdk->PictureUrl(facebook_id) : std::string();
    // Leaves before _waiting is touched: an entry without a download would make later requests
    // wait for one that never started. The callback is not called.
    if (url.empty()) return;
    auto& waiting = _waiting[facebook_id];
    waiting.push_back(std::move(callback));
    if (waiting.size() > 1) return;  // its download is on the way
    ++downloadsStarted;
    // The answer may arrive after this manager is gone; the handle then gives null and the answer
    // is dropped.
    engine::Handle<FacebookManager> self(this);
    _http->Get(url, {}, [self, facebook_id](const platform::HttpAnswer& answer) {
        if (auto* manager = self.Get()) manager->Downloaded(facebook_id, answer);
    });
}

void FacebookManager::Downloaded(const std::string& id, const platform::HttpAnswer& answer) {
    if (!answer.transportOk || answer.status != 200) {
        spdlog::info("Facebook Image Download Error : {}",
                     answer.transportOk ? "HTTP " + std::to_string(answer.status) : answer.error);
        // Forgetting the waiting callbacks lets the next request start a new download.
        _waiting.erase(id);
        return;
    }
    Show(id, answer.body);
    // Only bytes that became a picture reach the disk, so an undecodable answer is not stored.
    if (_disk && facebookPictures.contains(id)) _disk->Write(id, answer.body);
}

void FacebookManager::Show(const std::string& id, const std::string& bytes) {
    // The callbacks are taken out before anything can fail or call back, so a callback may ask for
    // pictures again without disturbing this loop.
    auto callbacks = std::move(_waiting[id]);
    _waiting.erase(id);
    auto decoded = platform::ImageDecoder::Decode(bytes);
    engine::Renderer* renderer = GetEngine().LastRenderer();
    if (!decoded || !renderer) {
        spdlog::info("Facebook Image Download Error : {}", decoded ? "no renderer yet" : decoded.ErrorText());
        return;
    }
    ProfilePicture picture;
    picture.sprite.texture = renderer->CreateTexture(decoded->width, decoded->height, decoded->rgba.data());
    picture.sprite.rect = {0, 0, static_cast<float>(decoded->width), static_cast<float>(decoded->height)};
    const auto& kept = facebookPictures.emplace(id, picture).first->second;
    for (auto& callback : callbacks) callback(kept);
}

void FacebookManager::GetFriendList() {
    engine::Handle<FacebookManager> self(this);
    NetRequestUserFriendList::Request([self](const ResPacketUserFriendList& res) {
        auto* manager = self.Get();
        if (!manager || res.code != 0) {
            spdlog::info("social friends: the server refused the list with code {}", res.code);
            return;
        }
        // Friends and requested friends are merged into the shape handed to the parser, such as
        // {"data":[{"id":"1","name":"A"}]}. Absent lists and entries without an fb_uid are
        // skipped.
        nlohmann::json data = nlohmann::json::array();
        for (const auto* list : {&res.data.friend_uid_list, &res.data.friend_requested_bingo_list})
            if (*list)
                for (const auto& item : **list)
                    if (!item.fb_uid.empty()) data.push_back({{"id", item.fb_uid}, {"name", item.nickname}});
        // Replaces the previous friend list as a whole; a refused request leaves it as it was.
        manager->friendListDic = FriendListParsing::Parsing(nlohmann::json{{"data", data}}.dump());
    });
}
