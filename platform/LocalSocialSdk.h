#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/PrefStore.h"
#include "platform/SocialSdk.h"

namespace platform {

// The social sign-in kept on this device: the player gives a name in a dialog, and each name is
// an account of its own whose id is derived from the device id and the name, so the same name
// signs in to the same player again and another name is another player. The name signed in
// last is remembered across runs until LogOut.
class LocalSocialSdk final : public SocialSdk {
public:
    // Asks the player for a name and answers once: the name, or none when the player cancels.
    using NameAsker = std::function<void(std::function<void(std::optional<std::string>)>)>;

    static constexpr std::size_t maxNameBytes = 24;

    LocalSocialSdk(std::filesystem::path dir, std::string deviceId, NameAsker askName);

    bool IsInitialized() const override { return true; }
    bool IsLoggedIn() const override { return !_name.empty(); }
    void Login(std::function<void(const SocialLoginResult&)> done) override;
    void LogOut() override;
    std::string UserId() const override;
    // Made at random the first time an account signs in here and kept with the preferences.
    std::string Proof() override;
    void QueryProfile(std::function<void(const SocialProfileResult&)> done) override;
    // Our server draws a picture for every id this layer makes; none before the server is known.
    std::string PictureUrl(const std::string& socialId) const override;
    void SetPictureServer(std::function<std::string()> serverUrl) { _serverUrl = std::move(serverUrl); }

    // Spaces trimmed and runs of spaces made one; empty when nothing printable is left or it is
    // longer than maxNameBytes.
    static std::string CleanName(const std::string& name);

private:
    PrefStore _prefs;
    std::string _deviceId;
    NameAsker _askName;
    std::string _name;
    std::function<std::string()> _serverUrl;
};

}  // namespace platform
