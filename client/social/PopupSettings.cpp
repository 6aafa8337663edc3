/*
 * Shows the account details and sound settings, saves each changed switch, opens outside links and
 * signs the player in socially. The sign-in is a chain in which each step starts the next: the
 * social dialog, the profile query for the name, the login request to the game server, and the
 * request for the lobby state. Any step can fail and end the chain. The popup may close in
 * between, so the callbacks hold a handle, and those that run under the loading indicator hide it
 * themselves when the popup is gone.
 */
#include "client/social/PopupSettings.h"

#include <spdlog/spdlog.h>

#include "client/analytics/AppEventManager.h"
#include "client/data/PlayerDataManager.h"
#include "client/net/NetworkManager.h"
#include "client/social/FacebookManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "engine/base/Random.h"
#include "platform/AppVersion.h"
#include "platform/UrlOpener.h"
#include "protocol/WireNumbers.h"

void PopupSettings::OnPopupShow() {
    Popup::OnPopupShow();
    auto& player = PlayerDataManager::Instance();
    textNickname->text = player.userData.nickname;
    textUID->text = player.userData.uid;
    // A new request is built only to read the device id it would carry; it isn't sent.
    textDeviceID->text = NetworkManager::Instance().NewRequest<ReqPacketBase>().device_id;
    textVersion->text = platform::AppVersion();
    const auto& s = player.settingData;
    // Set without notifying, so that showing the stored values isn't taken for a change by the
    // player.
    toggleSFX->SetIsOnWithoutNotify(s.isSFXOn);
    toggleVoice->SetIsOnWithoutNotify(s.isVoiceOn);
    toggleMusic->SetIsOnWithoutNotify(s.isMusicOn);
    auto* sdk = platform::SocialSdk::Instance();
    // Signed in socially means this account is a social one, not only that the layer remembers a name.
    FBLoginButton->SetActive(!(sdk && sdk->IsLoggedIn() && !player.userData.fb_uid.empty()));
}

void PopupSettings::ChangeSFXOnOff(bool isOn) {
    auto& player = PlayerDataManager::Instance();
    player.settingData.isSFXOn = isOn;
    player.SaveSettingData();
}

void PopupSettings::ChangeVoiceOnOff(bool isOn) {
    auto& player = PlayerDataManager::Instance();
    player.settingData.isVoiceOn = isOn;
    player.SaveSettingData();
}

void PopupSettings::ChangeMusicOnOff(bool isOn) {
    auto& player = PlayerDataManager::Instance();
    player.settingData.isMusicOn = isOn;
    player.SaveSettingData();
    // The setting is already saved, so it holds even when no sound manager is registered to act on
    // it now.
    if (auto* sound = SoundManager::Registered()) {
        if (isOn)
            sound->RestartBgm();
        else
            sound->StopBgm();
    }
}

void PopupSettings::FacebookLogin() {
    auto* social = FacebookManager::Registered();
    if (!social) return;
    engine::Handle<PopupSettings> self(this);
    auto* sdk = platform::SocialSdk::Instance();
    // Already signed in to the social layer, but perhaps not to a social game account: the dialog
    // is skipped and an empty result, which carries no error, takes the same path as a fresh
    // sign-in.
    if (sdk && sdk->IsLoggedIn()) {
        ui::ShowLoading();
        AuthCallback({});
        return;
    }
    // The name dialog is the player's to answer, so no loading indicator covers it.
    social->FacebookLogin([self](const platform::SocialLoginResult& r) {
        if (auto* popup = self.Get()) popup->AuthCallback(r);
    });
}

void PopupSettings::AuthCallback(const platform::SocialLoginResult& result) {
    auto* sdk = platform::SocialSdk::Instance();
    if (!result.error.empty())
        spdlog::info("social sign-in: {}", result.error);
    else if (result.cancelled)
        spdlog::info("User cancelled Login");
    // The result alone isn't enough; the social layer must also report a signed-in player, since
    // the profile query and the login rely on it.
    if (!result.error.empty() || result.cancelled || !sdk || !sdk->IsLoggedIn()) {
        ui::HideLoading();
        return;
    }
    ui::ShowLoading();
    engine::Handle<PopupSettings> self(this);
    // The indicator shown above must end on each path. With the popup alive NameCallback takes
    // that over; otherwise it is hidden right here.
    sdk->QueryProfile([self](const platform::SocialProfileResult& r) {
        if (auto* popup = self.Get())
            popup->NameCallback(r);
        else
            ui::HideLoading();
    });
    // Started alongside the profile query; the login doesn't wait for the friends to arrive.
    if (auto* social = FacebookManager::Registered()) social->GetFriendList();
}

void PopupSettings::NameCallback(const platform::SocialProfileResult& result) {
    if (!result.error.empty()) {
        spdlog::info("social profile: {}", result.error);
        ui::HideLoading();
        return;
    }
    auto* sdk = platform::SocialSdk::Instance();
    engine::Handle<PopupSettings> self(this);
    // The server gets the social id and name together with the proof from the social layer as the
    // last argument. The indicator stays on until this answer comes.
    NetRequestUserLogin::Request(
        protocol::SocialType::Social, sdk->UserId(), result.name,
        [self](const ResPacketUserLogin& res) {
            if (auto* popup = self.Get())
                popup->NetRequestUserLoginCallback_Facebook(res);
            else
                ui::HideLoading();
        },
        sdk->Proof());
}

void PopupSettings::NetRequestUserLoginCallback_Facebook(const ResPacketUserLogin& res) {
    // Hidden before the refusal check, so that a refused login doesn't leave it covering the
    // screen.
    ui::HideLoading();
    if (NetRequestUserLogin::Refused(res)) return;
    auto& player = PlayerDataManager::Instance();
    player.SetDataFriendLists(res.data);
    player.SetDataByPacketUserDataInfo(res.data.user);
    // The new account's data and token are put in place before the lobby state is requested, so
    // that request is made under the new account.
    NetworkManager::Instance().SetToken(res.data.token);
    // The popup may be gone by the answer; the reload is kept with the request.
    NetRequestGetGameInfo::Request([reload = reloadLobby](const ResPacketGetGameInfo& info) {
        if (info.code != 0) {
            NetworkManager::Instance().ReportConnectionLost("the lobby state was refused with code " +
                                                            std::to_string(info.code));
            return;
        }
        // The state is stored before the reload runs, so the lobby is rebuilt from the new
        // account's values. A nonzero code returns earlier and reloads nothing.
        PlayerDataManager::Instance().SetGameInfoData(info.data);
        if (reload) reload();
    });
    if (auto* events = AppEventManager::Installed()) events->SendAppEventFacebookLogin(FacebookLoginWhere::SettingUI);
}

void PopupSettings::SendMail() { Open("mailto:" + links.supportMail + "?subject=Something"); }

void PopupSettings::GoToOtherGame() {
    // An empty list offers nothing to pick from and would give the range no valid index.
    if (otherGameList.empty()) return;
    // The upper bound has to be exclusive for the index to fit: with three games the pick must be
    // 0, 1 or 2.
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(otherGameList.size()));
    Open(links.storeDetailsPrefix + otherGameList[static_cast<std::size_t>(pick)]);
}

void PopupSettings::GoToReview() { Open(links.storePage); }

void PopupSettings::Open(const std::string& url) {
    // A given opener replaces the platform's completely, and its outcome isn't checked; only a
    // failure of the platform's opener is logged.
    if (openUrl) {
        openUrl(url);
        return;
    }
    if (auto opened = platform::UrlOpener::Open(url); !opened)
        spdlog::warn("cannot open {}: {}", url, opened.ErrorText());
}
