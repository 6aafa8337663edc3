#pragma once
#include <chrono>
#include <vector>

#include "client/result/MatchFlow.h"
#include "client/result/RankScroll.h"
#include "client/result/RewardItemIcon.h"
#include "client/ui/Popup.h"
#include "protocol/LobbyRecords.h"

// The next 00:00 UTC after `now`.
std::chrono::sys_seconds NextMidnightUtc(std::chrono::system_clock::time_point now);
// Shows the next tier's four rewards (hidden at the top tier) and the tier's standing.
void ShowTierRewards(const std::vector<RewardItemIcon*>& icons, engine::Text& percentText);

// Before a match: the rank board, the next tier's rewards, the time to the daily reset and
// one button per card count.
class PopupGameStart final : public Popup {
public:
    MatchFlow flow;
    RankScroll* rankScroll = nullptr;
    std::vector<RewardItemIcon*> rewardIconList;
    engine::Text* remainTimeText = nullptr;
    engine::Text* rankPercentText = nullptr;
    std::chrono::sys_seconds endDateTime{};

    void OnPopupOpenAnimationStart() override;
    void OnPopupOpenAnimationComplete() override;
    void OnPressGameStart(int boardCount);
    void OnPressPuzzleBoard();

protected:
    void Update() override;
};

// Starts the match, or first lets the player watch a video for power-ups.
class PopupPowerUp final : public Popup {
public:
    MatchFlow flow;

    void OnPressStart();
    void OnPressGetPowerUpByReward();
    void DoAfterReward();
    void NetworkProcess(const ResPacketAdReward& res);
};

// The countdown text for the seconds left to `end`; empty once it is reached.
std::string RemainText(std::chrono::sys_seconds end, std::chrono::system_clock::time_point now);
