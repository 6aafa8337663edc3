#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/SceneSingleton.h"
#include "engine/ui/Sprite.h"
#include "platform/HttpClient.h"
#include "platform/PictureDiskCache.h"
#include "platform/SocialSdk.h"

// A decoded profile picture as a texture of the renderer.
struct ProfilePicture {
    engine::Sprite sprite;
};

// The social side of the game: the sign-in call, the players' pictures (from memory, from the
// disk cache, or fetched from the address the social layer gives) and the player's social
// friends.
class FacebookManager final : public SceneSingleton<FacebookManager> {
public:
    using PictureCallback = std::function<void(const ProfilePicture&)>;

    // Where the downloaded pictures are kept and how much room they may take; start-up sets it.
    static inline std::filesystem::path cacheDir;
    static inline std::size_t cacheCapBytes = 8 * 1024 * 1024;

    std::map<std::string, std::string> friendListDic;        // social id → name
    std::map<std::string, ProfilePicture> facebookPictures;  // social id → picture
    int downloadsStarted = 0;                                // for the cache's tests

    void FacebookLogin(std::function<void(const platform::SocialLoginResult&)> authCallback);
    // `callback` runs now for a picture in memory, else once it is read or fetched; never on failure.
    void GetFacebookPicture(const std::string& facebook_id, PictureCallback callback);
    // The player's social friends are the friends the server lists for the player.
    void GetFriendList();

protected:
    void Awake() override;
    void Update() override;

private:
    void Downloaded(const std::string& id, const platform::HttpAnswer& answer);
    void Show(const std::string& id, const std::string& bytes);

    std::unique_ptr<platform::HttpClient> _http;
    std::unique_ptr<platform::PictureDiskCache> _disk;
    std::map<std::string, std::vector<PictureCallback>> _waiting;  // one download per id
};
