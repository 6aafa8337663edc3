#pragma once
#include <optional>
#include <vector>

#include "client/result/RewardItemIcon.h"
#include "client/ui/Popup.h"
#include "engine/ui/Image.h"
#include "protocol/PacketCommonReward.h"
#include "protocol/PacketRankInfo.h"
#include "protocol/PacketUserLevelUpInfo.h"

enum class RewardPopupType { Reward = 0, PurchaseSuccess = 1 };

// The rating prompt is due after reaching `level`.
bool RatingDue(int level);

// Fills the first icons in order and hides the rest; at most as many as there are icons.
void FillRewardIcons(const std::vector<RewardItemIcon*>& icons, const std::vector<PacketCommonReward>& rewards);

class PopupGetReward;
// Opens the reward popup for a list of the server's choosing: the wide one for more than four
// rewards. Null when neither template is registered.
PopupGetReward* OpenRewardList(const std::vector<PacketCommonReward>& rewards, RewardPopupType type);

// What the server granted; an experience prize is followed by the rank move and the level-up.
class PopupGetReward final : public Popup {
public:
    std::optional<PacketUserLevelUpInfo> levelUpInfo;
    std::vector<RewardItemIcon*> rewardIconList;
    RewardPopupType currentRewardPopupType = RewardPopupType::Reward;
    engine::Image* titleBg = nullptr;
    engine::Text* titleText = nullptr;

    void SetData(const std::optional<std::vector<PacketCommonReward>>& rewards, RewardPopupType type);
    // The rank board from before this reward's flow changed it; only a flow that saved one
    // gets the rank-move popup after an experience prize.
    void SetRankBefore(PacketRankInfo board) { _rankBefore = std::move(board); }
    void OnPopupClose() override;

private:
    void RefreshTitle();
    void LevelUpStep();

    std::vector<PacketCommonReward> _shown;
    std::optional<PacketRankInfo> _rankBefore;
};

// A new level and its rewards. The claim is held back for a second while the video offer
// comes up; a popup covered meanwhile releases it once it is shown again.
class PopupLevelUp final : public Popup {
public:
    static constexpr float adDelay = 1.0f;
    std::vector<RewardItemIcon*> rewardIconList;
    engine::Text* levelText = nullptr;
    bool isWait = false;

    void SetPopup(int level, const std::optional<std::vector<PacketCommonReward>>& rewards);
    void OnClickClaim();

protected:
    void Update() override;

private:
    std::optional<double> _releaseAt;  // game time of the pending release
};

// A new rank tier and its rewards.
class PopupGameResultAlert final : public Popup {
public:
    std::vector<RewardItemIcon*> rewardIconList;
    engine::Image* rankImage = nullptr;

    void SetPopup(int rank, const std::optional<std::vector<PacketCommonReward>>& rewards);
    void OnClickClaim() { OnPopupClose(); }
};
