/*
 * Shows the missions as scroll rows and lets the player collect a finished one after a rewarded
 * video. The claim flag is static, so one pending claim blocks each row, whichever row sent it. An
 * accepted claim updates the player data first and then opens the reward popup, whose callback
 * rebuilds the list. Meanwhile the popup counts down to midnight UTC and, once that has passed,
 * requests the lobby state for the new missions.
 */
#include "client/daily/PopupDailyMission.h"

#include <spdlog/spdlog.h>

#include "client/daily/DailyNotices.h"
#include "client/daily/DayClock.h"
#include "client/data/PlayerDataManager.h"
#include "client/match/GameUtils.h"
#include "client/net/NetRequestsLobby.h"
#include "client/result/EntryPopups.h"
#include "client/result/RewardPopups.h"
#include "client/store/AdMobManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"

// is_claim is tested first and means the reward can still be collected: a mission with both flags
// at 1 is RewardWaiting, and Collected needs is_complete without is_claim.
MissionState StateOf(const DailyMissionData& mission) {
    if (mission.is_claim == 1) return MissionState::RewardWaiting;
    return mission.is_complete == 1 ? MissionState::Collected : MissionState::InProgress;
}

void DailyMissionScroll::InitScroll() {
    const auto& player = PlayerDataManager::Instance();
    SetScroll(SpecDataManager::Instance().GetDailyMissionData(player.gameInfo.daily_mission_info.user_mission),
              itemTemplate);
    MoveScrollByIndex(0, false, 0.5f, MoveScrollIndexType::Center);
}

void DailyMissionScroll::OnEnable() {
    DynamicScroll::OnEnable();
    // With no rows there is nothing to centre on; InitScroll does the centring itself once it has
    // filled the list.
    if (DataCount() > 0) MoveScrollByIndex(0, false, 0.5f, MoveScrollIndexType::Center);
}

void DailyMissionScrollItem::SetData(const DailyMissionData& data, int newIndex,
                                     DynamicScroll<DailyMissionData>* scroll) {
    DynamicScrollItem::SetData(data, newIndex, scroll);
    dailyMissionData = data;
    Refresh();
}

// Sets each part on or off from the state alone, so a row that is handed another mission keeps
// nothing of the previous one.
void DailyMissionScrollItem::Refresh() {
    const auto& m = dailyMissionData;
    titleText->text = m.mission_title;
    processText->text = std::to_string(m.mission_value) + "/" + std::to_string(m.mission_goal);
    const auto state = StateOf(m);
    auto show = [](const engine::Handle<engine::GameObject>& object, bool shown) {
        if (auto* o = object.Get()) o->SetActive(shown);
    };
    show(completeObj, state == MissionState::Collected);
    show(rewardObj, state != MissionState::Collected);
    show(claimButtonObj, state == MissionState::RewardWaiting);
    show(disableButtonObj, state == MissionState::Collected);
    slider->GetGameObject().SetActive(state == MissionState::InProgress);
    // 3 of 4 fills the slider to 0.75; a goal of 0 gives an empty slider instead of a division by
    // zero. Setting it without notifying keeps the change from being reported as player input.
    if (state == MissionState::InProgress)
        slider->SetValueWithoutNotify(m.mission_goal > 0 ? static_cast<float>(m.mission_value) / m.mission_goal : 0);
    // rewardObj is hidden in this state, so the icons need no update.
    if (state == MissionState::Collected) return;
    const std::array<std::array<int, 3>, 3> rewards{{{m.reward_index_1, m.reward_type_1, m.reward_amount_1},
                                                     {m.reward_index_2, m.reward_type_2, m.reward_amount_2},
                                                     {m.reward_index_3, m.reward_type_3, m.reward_amount_3}}};
    for (std::size_t k = 0; k < rewardItemIcons.size(); ++k) {
        // A reward type of 0 marks an unused slot, whose icon is hidden.
        const bool given = rewards[k][1] != 0;
        rewardItemIcons[k]->GetGameObject().SetActive(given);
        if (given) rewardItemIcons[k]->SetData(rewards[k][0], rewards[k][1], rewards[k][2]);
    }
    // The button is enabled or disabled only here, so rows must be refreshed after a claim ends to
    // show it.
    if (auto* claim = claimButtonObj.Get())
        if (auto* button = claim->GetComponent<engine::Button>())
            button->SetInteractable(!PopupDailyMission::ClaimInFlight());
}

void DailyMissionScrollItem::OnClickClaim() {
    if (PopupDailyMission::ClaimInFlight() || StateOf(dailyMissionData) != MissionState::RewardWaiting) return;
    auto* ads = AdMobManager::Registered();
    if (!ads) return;
    // Copied out because the row may hold another mission, or be gone, by the time the video ends.
    const int mid = dailyMissionData.mid;
    ads->ShowRewardAd([mid] {
        // Checked again because the flag is raised only after the video, so the test at the press
        // cannot rule out a claim begun since.
        if (PopupDailyMission::_claimInFlight) return;
        spdlog::info("DoAfterReward!");
        PopupDailyMission::_claimInFlight = true;
        if (auto* ui = UIManager::Registered()) ui->ShowLoading();
        NetRequestDailyMissionReward::Request(mid, [](const ResPacketDailyMissionReward& res) {
            PopupDailyMission::_claimInFlight = false;
            if (auto* ui = UIManager::Registered()) ui->HideLoading();
            if (NetRequestDailyMissionReward::Refused(res)) {
                // Refreshes the rows with the flag already cleared, so their collect buttons can
                // be pressed again. If another popup is current, OnPopupShow does it later.
                if (auto* list = dynamic_cast<PopupDailyMission*>(PopupManager::Instance().GetCurrentPopup()))
                    list->missionScroll->RefreshAllItem();
                return;
            }
            auto& player = PlayerDataManager::Instance();
            player.gameInfo.daily_mission_info = res.data.daily_mission_info;
            player.SetDataByPacketUserDataInfo(res.data.user);
            DailyNotices::Shared().Raise();
            auto* popups = PopupManager::Registered();
            auto* reward = dynamic_cast<PopupGetReward*>(popups->Open(PopupType::PopupGetReward, [] {
                // The list is looked up afresh instead of captured, and is rebuilt only if it is
                // the current popup by then.
                if (auto* list = dynamic_cast<PopupDailyMission*>(PopupManager::Instance().GetCurrentPopup()))
                    list->InitScroll();
            }));
            if (reward) reward->SetData(res.data.reward_list, RewardPopupType::Reward);
        });
    });
}

void PopupDailyMission::InitScroll() { missionScroll->InitScroll(); }

void PopupDailyMission::OnPopupShow() {
    Popup::OnPopupShow();
    if (missionScroll->DataCount() > 0) missionScroll->RefreshAllItem();
}

void PopupDailyMission::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    InitScroll();
    // Scrolling stays off while the popup animates open; the rows are already filled in.
    missionScroll->SetEnabled(false);
}

void PopupDailyMission::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    missionScroll->SetEnabled(true);
    endDateTime = NextMidnightUtc(DayClock::Now());
}

void PopupDailyMission::Update() {
    // Zero until the opening animation completes, so no countdown or fetch starts before that.
    if (endDateTime.time_since_epoch().count() == 0) return;
    // Rounded up, so 0.2 s left still shows 1 and the branch below is reached only once midnight
    // has come.
    const auto left = std::chrono::ceil<std::chrono::seconds>(endDateTime - DayClock::Now()).count();
    if (left > 0) {
        remainTimeText->text = GameUtils::GetTimeFormat(static_cast<int>(left));
        return;
    }
    remainTimeText->text = GameUtils::GetTimeFormat(0);
    FetchNewDay();
}

// The missions reset at midnight: the new day's list comes with the lobby state.
void PopupDailyMission::FetchNewDay() {
    // Update calls this on each frame after midnight; the flag keeps it to one request at a time.
    // A failed answer leaves endDateTime in the past, so the next frame asks again.
    if (_fetching) return;
    _fetching = true;
    NetRequestGetGameInfo::Request([self = engine::Handle<PopupDailyMission>(this)](const ResPacketGetGameInfo& res) {
        auto* popup = self.Get();
        if (popup) popup->_fetching = false;
        if (res.code != 0) return;
        // Stored before the popup is checked, so the new day's data and notices arrive even if the
        // popup is gone.
        PlayerDataManager::Instance().SetGameInfoData(res.data);
        DailyNotices::Shared().Raise();
        if (!popup) return;
        // Moves the target to the next midnight, which ends the fetching and restarts the
        // countdown.
        popup->endDateTime = NextMidnightUtc(DayClock::Now());
        if (popup->GetGameObject().ActiveInHierarchy()) popup->InitScroll();
    });
}
