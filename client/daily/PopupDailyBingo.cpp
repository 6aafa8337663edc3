/*
 * Runs the daily bingo card and its small popups on the state held in PlayerDataManager. A press
 * on the call button sends one request; the answer is stored, drawn if the card is visible, and
 * its rewards are queued. Update starts the reward chain after a delay, and from then on the
 * callback given to each reward popup opens the next. Callbacks hold handles instead of raw
 * pointers, because a popup can be gone before its answer or video comes back.
 */
#include "client/daily/PopupDailyBingo.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "client/analytics/AppEventManager.h"
#include "client/core/scene/views/EffectsService.h"
#include "client/daily/DailyNotices.h"
#include "client/daily/PopupLayerOrder.h"
#include "client/data/PlayerDataManager.h"
#include "client/match/GameUtils.h"
#include "client/net/NetRequestsLobby.h"
#include "client/net/NetRequestsMatch.h"
#include "client/result/RewardPopups.h"
#include "client/store/AdMobManager.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "engine/Time.h"
#include "protocol/BingoLines.h"

namespace views = Tarsel::Code::Infrastructure::Views;

namespace {

// Tells a closed popup from a covered one, since OnDisable runs for both. It looks for this very
// object in the manager's list of opened popups; with no manager registered the popup counts as
// closed.
bool StillOpen(const Popup& popup) {
    auto* popups = PopupManager::Registered();
    if (!popups) return false;
    return std::any_of(popups->openedPopupList.begin(), popups->openedPopupList.end(),
                       [&](const engine::Handle<Popup>& p) { return p.Get() == &popup; });
}

}  // namespace

void AskFriendsForBalls() {
    // Shared by both popups that offer the friends button, so whichever is pressed first writes
    // the only log line.
    static bool logged = false;
    if (logged) return;
    logged = true;
    spdlog::info("daily bingo: asking friends for balls needs the friends list, which this build has not");
}

void PopupDailyBingo::OnPopupShow() {
    Popup::OnPopupShow();
    popup_layer::Lift();
    auto& player = PlayerDataManager::Instance();
    bingoCard->Refresh();
    bingoBallCount->text = std::to_string(player.user_ball);
    rewardBoard->Refresh();
    rankScroll->InitScroll(player.daily_bingo_rank_list);
    if (auto* none = noFriendObj.Get()) none->SetActive(player.daily_bingo_rank_list.empty());
    RefreshCallButton();
}

void PopupDailyBingo::OnDisable() {
    // Done before the check below, so a popup that is merely covered gives up the raised layer
    // too; OnPopupShow lifts it again.
    popup_layer::Restore();
    if (StillOpen(*this)) return;  // only covered by a popup above
    // Closed, by any path: the next opening starts afresh.
    _greeted = false;
    // _awaiting is not reset with these flags: only the answer clears it, so a request still on
    // its way keeps blocking a second one.
    _chainRunning = false;
    _firstRewardAt.reset();
    _leaving = false;
    _rewardsShown = 0;
    rewardQueue.clear();
}

void PopupDailyBingo::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    rankScroll->SetEnabled(false);
}

void PopupDailyBingo::OnPopupOpenAnimationComplete() {
    Popup::OnPopupOpenAnimationComplete();
    rankScroll->SetEnabled(true);
    // Ends any later completion during the same opening, so the ball count popup comes up at most
    // once until OnDisable sees a real close.
    if (_greeted) return;
    _greeted = true;
    if (PlayerDataManager::Instance().user_ball >= 1)
        PopupManager::Instance().Open(PopupType::PopupDailyBingoReceiveBalls);
}

void PopupDailyBingo::Update() {
    auto& player = PlayerDataManager::Instance();
    bingoBallCount->text = std::to_string(player.user_ball);
    // The countdown lives in the player data, not in the popup. With 0.01 s left, a frame of 0.02
    // s gives -0.01, which is clamped to 0. Later frames fall below zero again, so _leaving is
    // what keeps toLobby to a single call.
    player.dailyBingoRemainTime -= engine::Time::DeltaTime();
    if (player.dailyBingoRemainTime < 0) {
        player.dailyBingoRemainTime = 0;
        if (!_leaving && flow.toLobby) {
            _leaving = true;
            flow.toLobby();
        }
    }
    // Rounds to the nearest second: 59.6 is shown as 60 and 0.4 as 0.
    remainTimeText->text = GameUtils::GetTimeFormat(static_cast<int>(std::lround(player.dailyBingoRemainTime)));
    if (_firstRewardAt && engine::Time::GameTime() >= *_firstRewardAt) {
        // Cleared first, so the timer fires once per chain; the following popups come from the
        // close callback instead.
        _firstRewardAt.reset();
        ShowNextReward();
    }
}

void PopupDailyBingo::RefreshCallButton() {
    if (auto* button = callButton.Get()) button->SetInteractable(!_awaiting);
}

// The press is ignored while an answer is pending, and with no balls it leads to the no-balls
// popup without asking the server. The loading cover is taken down before the handle is checked,
// so it goes away even if this popup no longer exists.
void PopupDailyBingo::OnClickCallBingoBall() {
    if (_awaiting) return;
    if (PlayerDataManager::Instance().user_ball <= 0) {
        PopupManager::Instance().Open(PopupType::PopupDailyBingoNoBalls);
        return;
    }
    _awaiting = true;
    RefreshCallButton();
    if (auto* ui = UIManager::Registered()) ui->ShowLoading();
    NetRequestCallBall::Request([self = engine::Handle<PopupDailyBingo>(this)](const ResPacketCallBall& res) {
        if (auto* ui = UIManager::Registered()) ui->HideLoading();
        if (auto* popup = self.Get()) popup->OnAnswer(res);
    });
}

void PopupDailyBingo::OnClickFriend() { AskFriendsForBalls(); }

void PopupDailyBingo::OnAnswer(const ResPacketCallBall& res) {
    // Unlocked before the refusal check, so a refused call can be tried again.
    _awaiting = false;
    RefreshCallButton();
    if (NetRequestCallBall::Refused(res)) return;
    const auto& data = res.data;
    auto& player = PlayerDataManager::Instance();
    player.gameInfo.daily_mission_info = data.daily_mission_info;
    player.SetDataByPacketUserDataInfo(data.user);
    player.base_map = data.base_map;
    player.marked_map = data.marked_map;
    player.user_ball = data.user_ball;
    player.total_bingo_count = data.total_bingo_count;
    DailyNotices::Shared().Raise();
    if (auto* events = AppEventManager::Installed()) {
        if (!data.bingo_line_array.empty() && data.total_bingo_count > 0) events->SendAppEventDailyBingoBingo();
        events->SendAppEventDailyBingoBallCalling();
    }
    // Covered meanwhile, the card redraws when it is shown again; the rewards queue either way.
    if (GetGameObject().ActiveInHierarchy()) {
        bingoCard->Refresh();
        bingoBallCount->text = std::to_string(player.user_ball);
        rewardBoard->Refresh();
        ShowCalledBall(data);
    }
    for (const auto& entry : data.reward_array) rewardQueue.push_back(entry);
    // Only an idle chain gets a start time. If one answer brings two rewards at second 10, the
    // first popup is due at 11; rewards from a ball called at 10.5 join the end of the queue and
    // leave that time as it is.
    if (!_chainRunning && !rewardQueue.empty()) {
        _chainRunning = true;
        _firstRewardAt = engine::Time::GameTime() + rewardDelay;
    }
}

// Shows one of three outcomes: completed lines, a number that is not on the board, or a number
// that is. A completed line takes precedence and returns early, so the called ball then gets no
// text or cell effect of its own.
void PopupDailyBingo::ShowCalledBall(const PacketCallBallData& data) {
    auto* effects = views::EffectsService::Current();
    auto* root = bingoEffectRoot.Get();
    auto* sounds = SoundManager::Registered();
    if (!data.bingo_line_array.empty()) {
        // Codes that LineOfCode cannot turn into a line are skipped.
        for (int code : data.bingo_line_array)
            if (auto line = protocol::LineOfCode(code)) {
                const auto shape = protocol::Shape(*line);
                for (int i = 0; i < shape.size; ++i)
                    bingoCard->MarkEffect(2, shape.cells[i].first, shape.cells[i].second);
            }
        if (data.total_bingo_count > 0) {
            // Effect and sound follow the total of bingos, capped at 5: a total of 1 gives effect
            // 12 and sound 3, while 5, 6 or 7 give effect 16 and sound 7.
            const int n = std::min(5, data.total_bingo_count);
            if (effects && root) effects->ShowIdleEffect(static_cast<IdleEffectType>(n + 11), *root);
            if (sounds) sounds->PlaySFX(static_cast<Sfx_Name>(n + 2));
        }
        return;
    }
    const std::string called = "Bingo ball number is " + std::to_string(data.ball_number) + " !\n";
    // Must return before marked_map is read below, as -1 is no valid index.
    if (data.selected_row == -1 || data.selected_column == -1) {
        if (effects && root)
            effects->ShowTextEffect(TextEffectType::Fail, *root, called + "There isn't on your board.");
        return;
    }
    // Does not return: a number marked earlier gets this message and then the cell effect and
    // sound as well.
    if (!data.marked && effects && root)
        effects->ShowTextEffect(TextEffectType::Fail, *root, called + "There is on your board already.");
    // The effect kind is the cell's own value in the answer's map, unlike the fixed 2 used for
    // line cells.
    bingoCard->MarkEffect(data.marked_map[data.selected_row][data.selected_column], data.selected_row,
                          data.selected_column);
    if (sounds) sounds->PlaySFX(Sfx_Name::bt_ingame_marking);
}

// Takes one entry off the queue and passes itself on as the popup's callback, so each reward leads
// to the next. An empty queue ends the chain, which lets a later answer start a new one.
void PopupDailyBingo::ShowNextReward() {
    if (rewardQueue.empty()) {
        _chainRunning = false;
        return;
    }
    // Moved into a local before pop_front, which destroys the queue's element; SetData still needs
    // the list further down.
    const auto entry = std::move(rewardQueue.front());
    rewardQueue.pop_front();
    auto self = engine::Handle<PopupDailyBingo>(this);
    auto* popup = PopupManager::Instance().Open(PopupType::PopupGetReward, [self] {
        if (auto* bingo = self.Get()) bingo->ShowNextReward();
    });
    auto* reward = dynamic_cast<PopupGetReward*>(popup);
    if (!reward) {
        // Without a reward popup no callback will carry the chain on, so it is marked as stopped
        // and the next answer that finds entries queued can restart it.
        _chainRunning = false;
        return;
    }
    ++_rewardsShown;
    reward->SetData(entry.reward_list, RewardPopupType::Reward);
}

void PopupDailyBingoReceiveBalls::OnPopupShow() {
    Popup::OnPopupShow();
    receiveBallText->text = std::to_string(PlayerDataManager::Instance().user_ball);
}

// _awaiting goes up only when the video's reward callback runs, not on the press, so the callback
// checks it again: a second callback during a pending request sends nothing. The button is enabled
// again before the refusal check, which leaves another try open.
void PopupDailyBingoNoBalls::OnClickAd() {
    if (_awaiting) return;
    auto* ads = AdMobManager::Registered();
    if (!ads) return;
    ads->ShowRewardAd([self = engine::Handle<PopupDailyBingoNoBalls>(this)] {
        auto* popup = self.Get();
        if (!popup || popup->_awaiting) return;
        popup->_awaiting = true;
        if (auto* events = AppEventManager::Installed())
            events->SendAppEventAdWatchingCompleted(AdWatchingAccessedBy::No_BingoBall_Popup);
        if (auto* button = popup->adButton.Get()) button->SetInteractable(false);
        if (auto* ui = UIManager::Registered()) ui->ShowLoading();
        NetRequestAdReward::Request(protocol::VideoPlace::DailyBingoBalls, [self](const ResPacketAdReward& res) {
            if (auto* ui = UIManager::Registered()) ui->HideLoading();
            auto* popup = self.Get();
            if (!popup) return;
            popup->_awaiting = false;
            if (auto* button = popup->adButton.Get()) button->SetInteractable(true);
            if (NetRequestAdReward::Refused(res)) return;
            auto& player = PlayerDataManager::Instance();
            player.SetDataByPacketUserDataInfo(res.data.user);
            player.user_ball = res.data.user.ball;
            player.gameInfo.remain_ad_shop_coin = res.data.remain_ad_shop_coin;
            player.gameInfo.remain_ad_shop_item = res.data.remain_ad_shop_item;
            auto* reward =
                dynamic_cast<PopupGetReward*>(PopupManager::Instance().Open(PopupType::PopupGetPowerUp, [self] {
                    // Closes the no-balls popup only while it is the current one, so a different
                    // popup on top is left alone.
                    if (auto* noBalls = self.Get(); noBalls && PopupManager::Instance().GetCurrentPopup() == noBalls)
                        noBalls->OnPopupClose();
                }));
            if (reward) reward->SetData(res.data.reward_list, RewardPopupType::Reward);
        });
    });
}

void PopupDailyBingoNoBalls::OnClickFriend() { AskFriendsForBalls(); }

void DailyBingoInfoIcon::Show() {
    if (auto* ui = UIManager::Registered())
        ui->ShowToolTip(GetGameObject(), {-25, -0.5f}, -1, "Call the bingo ball",
                        "Call a ball to daub your daily bingo card. You can get rewards when you get Bingo!");
}
