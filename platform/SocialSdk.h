#pragma once
#include <functional>
#include <string>

namespace platform {

struct SocialLoginResult {
    std::string error;  // empty on success
    bool cancelled = false;
};

struct SocialProfileResult {
    std::string error;  // empty on success
    std::string name;
};

// The social sign-in the game talks to: an account chosen by the player, with a stable id and
// a display name. Results arrive on the main thread, possibly in a later frame.
class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void Login(std::function<void(const SocialLoginResult&)> done) = 0;
    virtual void LogOut() = 0;
    // The signed-in account's id; empty when signed out.
    virtual std::string UserId() const = 0;
    // The secret that shows the server this device holds the signed-in account; never logged.
    virtual std::string Proof() = 0;
    virtual void QueryProfile(std::function<void(const SocialProfileResult&)> done) = 0;
    // Where the picture of a social id is fetched from; empty when there is none to fetch.
    virtual std::string PictureUrl(const std::string& socialId) const = 0;

    // The instance the game uses; the program installs it at start-up. Null without one.
    static SocialSdk* Instance();
    static void SetInstance(SocialSdk* sdk);
};

}  // namespace platform
