/*
 * Leads the player from the rank board into a match. PopupGameStart fills its board when it opens,
 * writes the chosen card count into the match state and passes its flow on to PopupPowerUp. That
 * popup loads the match at once, or goes through a video, a reward request and a reward popup
 * first, and then takes the same OnPressStart path.
 */
#include "client/result/EntryPopups.h"

#include "client/analytics/AppEventManager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/match/GameDataManager.h"
#include "client/match/GameUtils.h"
#include "client/net/NetRequestsLobby.h"
#include "client/result/RewardPopups.h"
#include "client/store/AdMobManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/UIManager.h"

using namespace std::chrono;
using Tarsel::Code::Infrastructure::Layout::BingoCardsLayout;

// Cuts the time down to its UTC day and adds one: 23:59 gives the midnight a minute later, while
// exactly 00:00 gives the one 24 hours on.
sys_seconds NextMidnightUtc(system_clock::time_point now) { return sys_seconds{floor<days>(now) + days{1}}; }

std::string RemainText(sys_seconds end, system_clock::time_point now) {
    // The cast drops fractions, so less than one second left already counts as reached.
    const auto left = duration_cast<seconds>(end - now).count();
    return left > 0 ? GameUtils::GetTimeFormat(static_cast<int>(left)) : std::string{};
}

void ShowTierRewards(const std::vector<RewardItemIcon*>& icons, engine::Text& percentText) {
    int tier = 0, rewardTier = 0;
    const SpecDataManager* spec = nullptr;
    // If a manager throws logic_error, spec stays null; the icons are then hidden and the
    // percentage left empty instead of the popup failing.
    try {
        auto& player = PlayerDataManager::Instance();
        tier = player.GetTier();
        rewardTier = player.GetRewardTier();
        spec = &SpecDataManager::Instance();
    } catch (const std::logic_error&) {
    }
    // Tier 5 is the last: 5 + 1 < 6 fails, so there is no next tier to show.
    const auto* next = tier + 1 < 6 && spec ? spec->GetRank(tier + 1, rewardTier) : nullptr;
    for (std::size_t k = 0; k < icons.size(); ++k) icons[k]->GetGameObject().SetActive(next != nullptr);
    if (next && icons.size() >= 4) {
        icons[0]->SetData(next->reward_index_1, next->reward_type_1, next->reward_amount_1);
        icons[1]->SetData(next->reward_index_2, next->reward_type_2, next->reward_amount_2);
        icons[2]->SetData(next->reward_index_3, next->reward_type_3, next->reward_amount_3);
        icons[3]->SetData(next->reward_index_4, next->reward_type_4, next->reward_amount_4);
    }
    // Looked up apart from the next tier, so the top tier still shows its standing.
    const auto* current = spec ? spec->GetRank(tier, rewardTier) : nullptr;
    percentText.text = current ? "Top " + std::to_string(current->rank_percent) + "%" : "";
}

void PopupGameStart::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    try {
        rankScroll->InitScroll(PlayerDataManager::Instance().gameInfo.rank_info.ranking_list);
    } catch (const std::logic_error&) {
        rankScroll->InitScroll({});
    }
    // Locked while the popup opens; OnPopupOpenAnimationComplete unlocks it.
    rankScroll->scrollEnabled = false;
    endDateTime = NextMidnightUtc(system_clock::now());
    ShowTierRewards(rewardIconList, *rankPercentText);
}

void PopupGameStart::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    rankScroll->scrollEnabled = true;
}

void PopupGameStart::Update() {
    auto text = RemainText(endDateTime, system_clock::now());
    // An empty text is skipped, which leaves the last countdown on the label.
    if (!text.empty()) remainTimeText->text = std::move(text);
}

void PopupGameStart::OnPressGameStart(int boardCount) {
    // The number is cast unchecked, so a button must pass a value that BingoCardsLayout has.
    if (flow.match) flow.match->bingoCardsLayout = static_cast<BingoCardsLayout>(boardCount);
    if (auto* popups = PopupManager::Registered()) {
        if (auto* powerUp = dynamic_cast<PopupPowerUp*>(popups->Open(PopupType::PopupPowerUp))) powerUp->flow = flow;
    }
}

void PopupGameStart::OnPressPuzzleBoard() {
    if (auto* popups = PopupManager::Registered()) popups->Open(PopupType::PopupPuzzle);
}

void PopupPowerUp::OnPressStart() {
    if (flow.loadMatch) flow.loadMatch();
}

void PopupPowerUp::OnPressGetPowerUpByReward() {
    auto* ads = AdMobManager::Registered();
    // No video ready: the popup stays as it is.
    if (ads)
        ads->ShowRewardAd([this, life = LifeToken()] {
            // The popup may be gone when the video ends; the expired token then stops the call
            // into it.
            if (!life.expired()) DoAfterReward();
        });
}

void PopupPowerUp::DoAfterReward() {
    if (auto* events = AppEventManager::Installed())
        events->SendAppEventAdWatchingCompleted(AdWatchingAccessedBy::Game_Start_Popup);
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    NetRequestAdReward::Request(1, [this, life = LifeToken()](const ResPacketAdReward& res) {
        if (!life.expired()) NetworkProcess(res);
    });
}

void PopupPowerUp::NetworkProcess(const ResPacketAdReward& res) {
    // Comes before the refusal check, so that a refused reward also clears the loading screen.
    if (auto* ui = UIManager::Registered()) ui->HideLoading();
    if (NetRequestAdReward::Refused(res)) return;
    PlayerDataManager::Instance().SetDataByPacketUserDataInfo(res.data.user);
    spdlog::info("ad watched: Game_Start_Popup");
    auto* popups = PopupManager::Registered();
    if (!popups) return;
    // Four rewards open PopupGetReward, five open PopupGetPowerUp; either must be a PopupGetReward
    // to receive the list.
    const auto type = res.data.reward_list.size() > 4 ? PopupType::PopupGetPowerUp : PopupType::PopupGetReward;
    // The second argument is the close event, so the match starts once the player closes the
    // reward.
    if (auto* reward = dynamic_cast<PopupGetReward*>(popups->Open(type, [this, life = LifeToken()] {
            if (!life.expired()) OnPressStart();
        })))
        reward->SetData(res.data.reward_list, RewardPopupType::Reward);
}
