#pragma once
#include <string>
#include <vector>

#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsLobby.h"
#include "client/ui/Popup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/SocialSdk.h"

// Where the settings popup sends the player: support mail and the store pages.
struct SettingsLinks {
    std::string supportMail = "support@bingo.example";
    std::string storePage = "https://store.bingo.example/app/bingo";
    std::string storeDetailsPrefix = "https://store.bingo.example/app/";
};

// The three sound switches, the account's details, social sign-in, support mail and the
// store links.
class PopupSettings final : public Popup {
public:
    std::vector<std::string> otherGameList{"bingo.party", "bingo.solitaire", "bingo.words"};
    SettingsLinks links;
    engine::Text* textNickname = nullptr;
    engine::Text* textUID = nullptr;
    engine::Text* textDeviceID = nullptr;
    engine::Text* textVersion = nullptr;
    engine::Toggle* toggleSFX = nullptr;
    engine::Toggle* toggleVoice = nullptr;
    engine::Toggle* toggleMusic = nullptr;
    engine::GameObject* FBLoginButton = nullptr;
    // After a social sign-in: the lobby loaded afresh for the signed-in account.
    std::function<void()> reloadLobby;
    // Opens a link; the desktop's opener unless a test puts its own.
    std::function<void(const std::string&)> openUrl;

    void OnPopupShow() override;
    void ChangeSFXOnOff(bool isOn);
    void ChangeVoiceOnOff(bool isOn);
    void ChangeMusicOnOff(bool isOn);
    void FacebookLogin();
    void SendMail();
    void GoToOtherGame();
    void GoToReview();

    void AuthCallback(const platform::SocialLoginResult& result);
    void NameCallback(const platform::SocialProfileResult& result);
    void NetRequestUserLoginCallback_Facebook(const ResPacketUserLogin& res);

private:
    void Open(const std::string& url);
};
