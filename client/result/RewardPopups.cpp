/*
 * Fills and sequences the reward popups. Closing a reward popup can lead to the rank-move popup
 * and then to the level-up popup, each step depending on what the caller stored beforehand.
 * Managers are looked up at each use, and a step whose manager is not registered is skipped.
 */
#include "client/result/RewardPopups.h"

#include "client/analytics/AppEventManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>

#include "client/data/PlayerDataManager.h"
#include "client/match/GameDefines.h"
#include "client/store/AdMobManager.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "engine/Time.h"

bool RatingDue(int level) {
    try {
        // The level is tested first, so at other levels the player data is not touched.
        return (level == 3 || level == 5) && PlayerDataManager::Instance().CheckRatingCondition();
    } catch (const std::logic_error&) {
        // A logic_error from the player data counts as not due, so the caller carries on without
        // the prompt.
        return false;
    }
}

void FillRewardIcons(const std::vector<RewardItemIcon*>& icons, const std::vector<PacketCommonReward>& rewards) {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const bool shown = i < rewards.size();
        icons[i]->GetGameObject().SetActive(shown);
        if (shown) icons[i]->SetData(rewards[i].reward_index, rewards[i].reward_type, rewards[i].reward_amount);
    }
    if (rewards.size() > icons.size()) spdlog::warn("reward popup: {} rewards, {} shown", rewards.size(), icons.size());
}

PopupGetReward* OpenRewardList(const std::vector<PacketCommonReward>& rewards, RewardPopupType type) {
    auto* popups = PopupManager::Registered();
    if (!popups) return nullptr;
    // Four rewards still open PopupGetReward; five open PopupGetPowerUp. A failed open or another
    // popup type gives null, so callers must check the result.
    auto* popup = dynamic_cast<PopupGetReward*>(
        popups->Open(rewards.size() > 4 ? PopupType::PopupGetPowerUp : PopupType::PopupGetReward));
    if (popup) popup->SetData(rewards, type);
    return popup;
}

void PopupGetReward::SetData(const std::optional<std::vector<PacketCommonReward>>& rewards, RewardPopupType type) {
    currentRewardPopupType = type;
    // Clears what an earlier use left behind. Callers must therefore set levelUpInfo and call
    // SetRankBefore after SetData, not before.
    levelUpInfo.reset();
    _rankBefore.reset();
    RefreshTitle();
    if (!rewards) return;
    _shown = *rewards;
    FillRewardIcons(rewardIconList, _shown);
}

void PopupGetReward::RefreshTitle() {
    const bool purchase = currentRewardPopupType == RewardPopupType::PurchaseSuccess;
    if (titleText) titleText->text = purchase ? "Purchase Success" : "Reward";
    if (titleBg) titleBg->GetGameObject().GetTransform().SetSizeDelta({purchase ? 640.0f : 460.0f, 98});
}

void PopupGetReward::OnPopupClose() {
    Popup::OnPopupClose();
    const bool exp = std::any_of(_shown.begin(), _shown.end(), [](const auto& r) { return r.reward_type == 3; });
    auto rankBefore = std::move(_rankBefore);
    // Moving from an optional leaves it engaged, so it has to be reset by hand.
    _rankBefore.reset();
    auto* popups = PopupManager::Registered();
    if (exp && rankBefore && popups) {
        // When the rank popup opens, LevelUpStep is left to its callback; otherwise it runs
        // directly below, so the level-up is not lost.
        if (popups->Open(PopupType::PopupChangeRank, [this] { LevelUpStep(); })) return;
    }
    LevelUpStep();
}

void PopupGetReward::LevelUpStep() {
    if (!levelUpInfo || levelUpInfo->is_rewarded == 0) return;
    auto* popups = PopupManager::Registered();
    if (!popups) return;
    // The data is copied and cleared before anything opens, so a repeated call finds nothing and
    // cannot show the same level-up twice.
    const auto info = *levelUpInfo;
    levelUpInfo.reset();
    if (RatingDue(info.level)) popups->Open(PopupType::PopupRating);
    if (auto* levelUp = dynamic_cast<PopupLevelUp*>(popups->Open(PopupType::PopupLevelUp)))
        levelUp->SetPopup(info.level, info.reward_list);
}

void PopupLevelUp::SetPopup(int level, const std::optional<std::vector<PacketCommonReward>>& rewards) {
    isWait = true;
    if (auto* sound = SoundManager::Registered()) sound->PlaySFX(Sfx_Name::bt_result_ranking_up);
    levelText->text = std::to_string(level);
    if (rewards) FillRewardIcons(rewardIconList, *rewards);
    if (GameDefines::adOnOffLevelUp == 1 && rewards) {
        // With the offer on and rewards present, a popup set at game time 12 is released at 13.
        // Otherwise the claim is free at once.
        _releaseAt = engine::Time::GameTime() + adDelay;
    } else {
        _releaseAt.reset();
        isWait = false;
    }
}

// Timed by the clock rather than a routine: a routine stops while a popup above hides this one.
void PopupLevelUp::Update() {
    if (!_releaseAt || engine::Time::GameTime() < *_releaseAt) return;
    // Cleared before the ad is requested, so later frames do not ask for it again.
    _releaseAt.reset();
    isWait = false;
    if (auto* ads = AdMobManager::Registered())
        ads->ShowRewardAd([] {
            if (auto* events = AppEventManager::Installed())
                events->SendAppEventAdWatchingCompleted(AdWatchingAccessedBy::LevelUp_Popup);
        });
}

void PopupLevelUp::OnClickClaim() {
    if (!isWait) OnPopupClose();
}

void PopupGameResultAlert::SetPopup(int rank, const std::optional<std::vector<PacketCommonReward>>& rewards) {
    if (auto* sound = SoundManager::Registered()) sound->PlaySFX(Sfx_Name::bt_result_ranking_up);
    // The empty check keeps size() - 1 from wrapping round. Negative ranks become 0 before the
    // unsigned cast, and high ones take the last sprite: with five sprites, rank 9 uses index 4.
    if (auto* sprites = IngameSpriteManager::Registered(); sprites && !sprites->rankSprs.empty())
        rankImage->sprite = sprites->rankSprs[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(rank, 0)), 0,
                                                                      sprites->rankSprs.size() - 1)];
    if (rewards) FillRewardIcons(rewardIconList, *rewards);
}
