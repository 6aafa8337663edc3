#pragma once
#include <array>
#include <chrono>

#include "client/data/DailyMissionData.h"
#include "client/result/RewardItemIcon.h"
#include "client/ui/DynamicScroll.h"
#include "client/ui/Popup.h"
#include "engine/base/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

// A mission row's state, read from its two flags.
enum class MissionState { InProgress, RewardWaiting, Collected };
MissionState StateOf(const DailyMissionData& mission);

class DailyMissionScroll final : public DynamicScroll<DailyMissionData> {
public:
    engine::Template itemTemplate;
    // Rows from the mission table with the player's progress, centred on the first.
    void InitScroll();

protected:
    void OnEnable() override;
};

// One mission: title, progress, rewards, and the collect button once it is finished. The
// reward comes after a rewarded video; one press sends one claim.
class DailyMissionScrollItem final : public DynamicScrollItem<DailyMissionData> {
public:
    DailyMissionData dailyMissionData;
    std::array<RewardItemIcon*, 3> rewardItemIcons{};
    engine::Text* titleText = nullptr;
    engine::Handle<engine::GameObject> completeObj, rewardObj, disableButtonObj, claimButtonObj;
    engine::Slider* slider = nullptr;
    engine::Text* processText = nullptr;

    void SetData(const DailyMissionData& data, int index, DynamicScroll<DailyMissionData>* scroll) override;
    void Refresh() override;
    void OnClickClaim();
    void OnClickDisable() {}
};

// Today's missions and the time left until they reset at midnight UTC. When the day turns over
// while it is open, the new day's missions are fetched and shown.
class PopupDailyMission final : public Popup {
public:
    DailyMissionScroll* missionScroll = nullptr;
    engine::Text* remainTimeText = nullptr;
    std::chrono::sys_seconds endDateTime{};

    void InitScroll();
    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void OnPopupShow() override;
    // A claim is on its way to the server: every collect button waits for it.
    static bool ClaimInFlight() { return _claimInFlight; }

protected:
    void Update() override;

private:
    friend class DailyMissionScrollItem;
    void FetchNewDay();
    static inline bool _claimInFlight = false;
    bool _fetching = false;
};
