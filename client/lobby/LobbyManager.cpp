/*
 * Opens the lobby's popups and keeps its notices, badges and package banner in step with the
 * player data. Friends, daily bingo and messages first show the loading screen and ask the server;
 * the answer is stored in the player data before the popup opens, and a refused one opens nothing.
 * Those answers may arrive after the lobby is gone, so their callbacks hold a handle and look the
 * lobby up again.
 */
#include "client/lobby/LobbyManager.h"

#include <spdlog/spdlog.h>

#include <set>

#include "client/analytics/AppEventManager.h"
#include "client/daily/DailyNotices.h"
#include "client/data/PlayerDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/match/GameDefines.h"
#include "client/net/NetRequestsAccount.h"
#include "client/net/NetRequestsMatch.h"
#include "client/store/AdMobManager.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"

bool LobbyManager::HasFeature(PopupType type) {
    auto* list = PopupList::Registered();
    if (list && list->GetPopup(type)) return true;
    // Shared by all calls for the life of the process, so each missing popup is logged once,
    // however often its button is pressed.
    static std::set<PopupType> told;
    if (told.insert(type).second)
        spdlog::info("lobby: {} is not in this build yet; its button opens nothing", PopupTypeName(type));
    return false;
}

// Returns null when the popup is not listed or no popup manager is registered; closeEvent is then
// dropped without being called.
Popup* LobbyManager::OpenFeature(PopupType type, std::function<void()> closeEvent) {
    if (!HasFeature(type)) return nullptr;
    auto* popups = PopupManager::Registered();
    return popups ? popups->Open(type, std::move(closeEvent)) : nullptr;
}

void LobbyManager::Start() {
    if (auto* sound = SoundManager::Registered()) sound->PlayBgm(Bgm_Name::bt_lobby_bgm);
    SetSpinNotice();
    SetCollectNotice();
    // The badges wake with the scene, after this controller was first enabled.
    RefreshMessageNotiBadge();
    RefreshDailyMissionNotiBadge();
    // The callback captures this object directly, so OnDestroy has to unsubscribe it.
    DailyNotices::Shared().changed.Subscribe(this, "lobby", [this](DailyNotices&, const DailyNoticesChanged&) {
        SetSpinNotice();
        RefreshDailyMissionNotiBadge();
        RefreshPuzzle();
    });
    // All three conditions must hold, and a player exactly at interstitialAboveLevel gets no ad.
    if (GameDefines::adOnOffIngameToLobby == 1 && GameDataManager::Instance().isAfterGamePlay &&
        PlayerDataManager::Instance().userData.Level() > interstitialAboveLevel)
        if (auto* ads = AdMobManager::Registered()) ads->ShowInterstitial();
}

void LobbyManager::OnDestroy() { DailyNotices::Shared().changed.UnsubscribeAll(this); }

void LobbyManager::OnEnable() {
    RefreshPackageBanner();
    RefreshMessageNotiBadge();
    RefreshDailyMissionNotiBadge();
    // Tested on each enabling, so the offer comes back whenever the lobby is shown again with the
    // total still at or below the limit.
    if (PlayerDataManager::Instance().userData.PowerUpCount() <= starterPackOfferAt) OpenPopupStarterPack();
}

void LobbyManager::OpenPopupGameStart() { OpenFeature(PopupType::PopupGameStart); }

void LobbyManager::OpenPopupFriend() {
    // Checked before the request, so that a popup that cannot open costs neither a loading screen
    // nor a server call.
    if (!HasFeature(PopupType::PopupFriends)) return;
    ui::ShowLoading();
    engine::Handle<LobbyManager> self(this);
    NetRequestUserFriendList::Request([self](const ResPacketUserFriendList& res) {
        // Hidden before the refusal check, so that a refused answer does not leave the loading
        // screen up.
        ui::HideLoading();
        if (NetRequestUserFriendList::Refused(res)) return;
        auto& player = PlayerDataManager::Instance();
        // Stored even when the lobby has gone by now; only the opening below depends on it.
        player.SetDataFriendLists(res.data);
        AppEventManager::whereBingoBallRequest = "Lobby";
        if (auto* lobby = self.Get()) lobby->OpenFeature(PopupType::PopupFriends);
    });
}

void LobbyManager::OpenPopupSettings() { OpenFeature(PopupType::PopupSettings); }

void LobbyManager::OpenPopupPuzzleCollection() {
    // Opening the collection counts as seeing the notice: the flag is cleared first because
    // SetCollectNotice draws from it.
    puzzleCollectNotice = false;
    SetCollectNotice();
    OpenFeature(PopupType::PopupPuzzleCollection);
}

void LobbyManager::OpenPopupStarterPack() { OpenFeature(PopupType::PopupStarterPack); }

void LobbyManager::OpenPopupDailyMission() { OpenFeature(PopupType::PopupDailyMission); }

void LobbyManager::OpenPopupLobbySpin() { OpenFeature(PopupType::PopupLobbySpin); }

void LobbyManager::OpenPopupUserProfile() { OpenFeature(PopupType::PopupMyUserProfile); }

void LobbyManager::OpenPopupDailyBingo() {
    if (!HasFeature(PopupType::PopupDailyBingo)) return;
    spdlog::debug("OnPopupDailyBingo ");
    ui::ShowLoading();
    engine::Handle<LobbyManager> self(this);
    NetRequestGetDailyBingoData::Request([self](const ResPacketGetDailyBingoData& res) {
        ui::HideLoading();
        if (NetRequestGetDailyBingoData::Refused(res)) return;
        auto& player = PlayerDataManager::Instance();
        player.user_ball = res.data.user_ball;
        player.total_bingo_count = res.data.total_bingo_count;
        player.base_map = res.data.base_map;
        player.marked_map = res.data.marked_map;
        player.dailyBingoRemainTime = static_cast<float>(res.data.remain_time);
        player.SetDataDailyBingoRankList(res.data.rank_list);
        if (auto* lobby = self.Get()) lobby->OpenFeature(PopupType::PopupDailyBingo);
    });
}

void LobbyManager::OpenPopupMessage() {
    if (!HasFeature(PopupType::PopupMessageList)) return;
    ui::ShowLoading();
    engine::Handle<LobbyManager> self(this);
    NetRequestUserMessage::Request([self](const ResPacketUserMessage& res) {
        ui::HideLoading();
        if (NetRequestUserMessage::Refused(res)) return;
        PlayerDataManager::Instance().SetDataUserMessages(res.data.userMessages);
        if (auto* lobby = self.Get())
            lobby->OpenFeature(PopupType::PopupMessageList, [self] {
                // The lobby may also go while the popup is open, hence the second lookup. The
                // badge is counted again on closing because messages can be removed from the list
                // meanwhile.
                if (auto* live = self.Get()) live->RefreshMessageNotiBadge();
            });
    });
}

// The shop's tabs come with the shop itself.
void LobbyManager::OpenPopupIAPShop(bool) { OpenFeature(PopupType::PopupIAPShop); }

void LobbyManager::SetSpinNotice() {
    if (auto* notice = spinNotice.Get())
        notice->SetActive(DailyNotices::SpinWaiting(PlayerDataManager::Instance().gameInfo));
}

void LobbyManager::SetCollectNotice() {
    if (auto* notice = collectNotice.Get()) notice->SetActive(puzzleCollectNotice);
}

void LobbyManager::RefreshPackageBanner() {
    if (auto* title = packageNameText.Get()) title->text = "POWER PACK";
    if (auto* bg = packageBgImage.Get())
        if (auto* sprites = UISpriteManager::Registered()) bg->sprite = sprites->packageBanner2;
    // All icons go off first, so that at most the one for the current tier is left showing.
    for (auto& icon : packageIcons)
        if (auto* object = icon.Get()) object->SetActive(false);
    const int tier = PlayerDataManager::Instance().userData.user_tier;
    // Tiers pair up by halving: 0 and 1 use icon 0, 2 and 3 icon 1, 4 and 5 icon 2. Negative tiers
    // need the explicit test, since -1 / 2 is 0 and would show the first icon.
    if (tier < 0 || tier > 5) return;
    if (auto* object = packageIcons[static_cast<std::size_t>(tier / 2)].Get()) object->SetActive(true);
}

// Counts the messages already held and asks the server for nothing, so it is only as fresh as the
// last stored list.
void LobbyManager::RefreshMessageNotiBadge() {
    if (auto* badge = messageNotiBadge.Get())
        badge->SetValue(static_cast<int>(PlayerDataManager::Instance().userMessages.size()));
}

void LobbyManager::RefreshDailyMissionNotiBadge() {
    if (auto* badge = dailyMissionNotiBadge.Get())
        badge->SetValue(DailyNotices::MissionBadgeCount(PlayerDataManager::Instance().gameInfo.daily_mission_info));
}

void LobbyManager::RefreshPuzzle() {
    // The callback may be unset, in which case a change in the daily notices redraws no puzzles.
    if (refreshPuzzles) refreshPuzzles();
}
