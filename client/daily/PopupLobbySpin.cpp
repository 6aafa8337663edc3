/*
 * Runs the daily wheel popup from the choice of a wheel to the payout of its prize. Refresh picks
 * the wheel from the player's game info and loads the three spin rows; a press starts the wheel
 * turning, and Send asks the server for the prize. OnAnswer hands the winning segment to the
 * wheel, and SpinCallEndback books and shows the prize once the wheel has stopped. In between,
 * _awaiting and the wheels' isSpin together block a second press, closing and the change of day.
 */
#include "client/daily/PopupLobbySpin.h"

#include <spdlog/spdlog.h>

#include "client/analytics/AppEventManager.h"
#include "client/daily/DailyNotices.h"
#include "client/daily/DayClock.h"
#include "client/data/PlayerDataManager.h"
#include "client/net/NetRequestsLobby.h"
#include "client/result/RewardPopups.h"
#include "client/store/AdMobManager.h"
#include "client/ui/PopupManager.h"
#include "engine/Time.h"
#include "protocol/WireNumbers.h"

namespace {

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

long DayNumber() { return static_cast<long>(DayClock::Today().time_since_epoch().count()); }

}  // namespace

Spin* PopupLobbySpin::OfferedWheel() const {
    switch (spinType) {
        case SpinType::FreeSpin: return freeSpin;
        case SpinType::CoinSpin: return coinSpin;
        case SpinType::AdsSpin: return adsSpin;
    }
    return nullptr;
}

// isSpin stays true through the slow-down, so a wheel counts as turning until its result callback
// is due.
bool PopupLobbySpin::AnyTurning() const {
    return (freeSpin && freeSpin->isSpin) || (coinSpin && coinSpin->isSpin) || (adsSpin && adsSpin->isSpin);
}

// Counts of 1 free and 1 video give the free wheel, 0 and 1 the video wheel, 0 and 0 the coin
// wheel, which needs no grant.
SpinType PopupLobbySpin::ChooseWheel() const {
    const auto& info = PlayerDataManager::Instance().gameInfo;
    if (info.is_user_free_spin > 0) return SpinType::FreeSpin;
    if (info.is_user_ad_spin <= 0) return SpinType::CoinSpin;
    return SpinType::AdsSpin;
}

void PopupLobbySpin::SetSpinActive() {
    spinType = ChooseWheel();
    freeSpin->GetGameObject().SetActive(spinType == SpinType::FreeSpin);
    coinSpin->GetGameObject().SetActive(spinType == SpinType::CoinSpin);
    adsSpin->GetGameObject().SetActive(spinType == SpinType::AdsSpin);
    if (spinType == SpinType::CoinSpin) {
        Show(coinStartEffect, true);
        Show(coinEndEffect, false);
    } else if (spinType == SpinType::FreeSpin) {
        Show(normalSpinLoop, true);
        Show(normalSpinIdle, false);
        Show(normalEndEffect, false);
    }
    RefreshButtons();
}

// The coin button also needs a spin row, since the price comes from there; without one a dash
// replaces the price an earlier SetSpin may have left.
void PopupLobbySpin::RefreshButtons() {
    const bool idle = !_awaiting && !AnyTurning();
    if (auto* b = freeButton.Get()) b->SetInteractable(idle);
    if (auto* b = adsButton.Get()) b->SetInteractable(idle);
    if (auto* b = coinButton.Get()) b->SetInteractable(idle && CoinWheelAvailable());
    if (coinSpin->textPrice && !CoinWheelAvailable()) coinSpin->textPrice->text = std::string(1, '-');
}

void PopupLobbySpin::Refresh() {
    const SpinType before = spinType;
    SetSpinActive();
    const auto& spec = SpecDataManager::Instance();
    const auto& info = PlayerDataManager::Instance().gameInfo;
    auto take = [](std::optional<SpecSpin>& into, const SpecSpin* row, Spin& wheel) {
        if (row) {
            into = *row;
            wheel.SetSpin(*row);
        } else {
            // The wheel keeps its old icons here; for the coin wheel, the emptied row is what
            // CoinWheelAvailable tests.
            into.reset();
        }
    };
    take(freeSpinInfo, spec.GetSpin(WireSpinType(SpinType::FreeSpin), freeTier), *freeSpin);
    take(coinSpinInfo, spec.GetSpin(WireSpinType(SpinType::CoinSpin), info.user_spin_tier), *coinSpin);
    take(adSpinInfo, spec.GetSpin(WireSpinType(SpinType::AdsSpin), adTier), *adsSpin);
    // SetSpinActive has already set the buttons, but from the old coin row; now that coinSpinInfo
    // is current they are set again.
    RefreshButtons();
    // The opening animation replays only when the wheel on offer has changed, for example from
    // coin to free on a new day.
    if (spinType != before) {
        StopOpenAnimation();
        PlayOpenAnimation();
    }
    if (spinType == SpinType::AdsSpin)
        StartCloseDelay();
    else
        SetCloseOption(true);
    _day = DayNumber();
}

void PopupLobbySpin::OnPopupShow() {
    Popup::OnPopupShow();
    Refresh();
}

void PopupLobbySpin::OnPopupOpenAnimationStart() {
    Popup::OnPopupOpenAnimationStart();
    freeSpin->ResetBoard();
    coinSpin->ResetBoard();
    adsSpin->ResetBoard();
}

// Keeps the close button, the back block and the back button in step. OnPopupClose reads
// canBackButtonClose, so that flag also decides whether closing works at all.
void PopupLobbySpin::SetCloseOption(bool canClose) {
    Show(closeButton, canClose);
    useBackBlockClose = canClose;
    canBackButtonClose = canClose;
    if (auto* popups = PopupManager::Registered()) popups->SetBackBlockBlur();
}

void PopupLobbySpin::StartCloseDelay() {
    SetCloseOption(false);
    // With a wait of 3, a delay begun at game time 12.5 ends on the first update at or past 15.5.
    _closeAt = engine::Time::GameTime() + closeButtonWaitSecond;
}

void PopupLobbySpin::Update() {
    if (_closeAt && engine::Time::GameTime() >= *_closeAt) {
        _closeAt.reset();
        SetCloseOption(true);
    }
    CheckDay();
}

// A new day grants a new free spin: the lobby state is fetched again and the wheels follow.
void PopupLobbySpin::CheckDay() {
    // Zero means Refresh has not run yet. During a spin the check is put off, not lost: _day keeps
    // the old number, so the first idle update still sees the difference.
    if (_day == 0 || DayNumber() == _day || _awaiting || AnyTurning()) return;
    // Stored before the request goes out; otherwise each update until the answer would send
    // another one.
    _day = DayNumber();
    NetRequestGetGameInfo::Request([self = engine::Handle<PopupLobbySpin>(this)](const ResPacketGetGameInfo& res) {
        if (res.code != 0) return;
        PlayerDataManager::Instance().SetGameInfoData(res.data);
        DailyNotices::Shared().Raise();
        // The new game info is kept even if the popup is gone or hidden; only the redraw needs it
        // active.
        if (auto* popup = self.Get(); popup && popup->GetGameObject().ActiveInHierarchy()) popup->Refresh();
    });
}

// The back button comes here too. Closing is refused while a spin runs, because the popup has to
// receive the answer and show the prize.
void PopupLobbySpin::OnPopupClose() {
    if (AnyTurning() || _awaiting || !canBackButtonClose) return;
    StopCloseDelay();
    Popup::OnPopupClose();
}

void PopupLobbySpin::OnBackButtonPress() { OnPopupClose(); }

void PopupLobbySpin::OnPressStartSpin() {
    if (_awaiting || AnyTurning()) return;
    auto& player = PlayerDataManager::Instance();
    switch (spinType) {
        case SpinType::AdsSpin: {
            SetCloseOption(false);
            // A pending delay would otherwise bring the close button back while the video plays.
            StopCloseDelay();
            auto* ads = AdMobManager::Registered();
            const bool shown = ads && ads->ShowRewardAd([self = engine::Handle<PopupLobbySpin>(this)] {
                auto* popup = self.Get();
                // Time has passed since the press, so the popup may be gone or another spin under
                // way; the state is checked anew.
                if (!popup || popup->_awaiting || popup->AnyTurning()) return;
                popup->adsSpin->StartSpin();
                popup->Send(WireSpinType(SpinType::AdsSpin));
            });
            // No video was shown, so closing is possible at once, without a new wait.
            if (!shown) SetCloseOption(true);
            return;
        }
        case SpinType::CoinSpin: {
            // Also guards the reads of coinSpinInfo below, which need a row to be there.
            if (!CoinWheelAvailable()) return;
            // At a price of 100, 80 coins open the shop and 100 coins spin. The test comes before
            // closing is blocked, so a visit to the shop leaves the popup's close state alone.
            if (player.userData.Coin() < coinSpinInfo->spin_price) {
                PopupManager::Instance().Open(PopupType::PopupIAPShop);
                return;
            }
            SetCloseOption(false);
            coinSpin->StartSpin();
            Send(WireSpinType(SpinType::CoinSpin));
            // Send records the balance for a refusal, so the price comes off after it. With 500
            // coins and a price of 100, Send keeps 500, the balance becomes 400, and a refused
            // answer puts 500 back.
            player.userData.SetCoin(player.userData.Coin() - coinSpinInfo->spin_price);
            break;
        }
        case SpinType::FreeSpin:
            SetCloseOption(false);
            Show(normalSpinLoop, false);
            Show(normalSpinIdle, true);
            freeSpin->StartSpin();
            Send(WireSpinType(SpinType::FreeSpin));
            break;
    }
    StopCloseDelay();
}

// The wheel has to be started before this call: StartSpin clears resultIndex and would wipe out a
// result already set. The handle lets an answer be dropped when the popup no longer exists.
void PopupLobbySpin::Send(int wireType) {
    _awaiting = true;
    RefreshButtons();
    // Fixed at the time of the request, so the answer is booked to the wheel it was sent for.
    const SpinType wheel = spinType;
    const int coinsBefore = PlayerDataManager::Instance().userData.Coin();
    NetRequestLobbySpin::Request(wireType, [self = engine::Handle<PopupLobbySpin>(this), wheel,
                                            coinsBefore](const ResPacketLobbySpin& res) {
        if (auto* popup = self.Get()) popup->OnAnswer(res, wheel, coinsBefore);
    });
}

void PopupLobbySpin::OnAnswer(const ResPacketLobbySpin& res, SpinType wheel, int coinsBefore) {
    _awaiting = false;
    if (NetRequestLobbySpin::Refused(res)) {
        // Nothing was spent on the server: the coins shown and the wheel go back as they were.
        if (wheel == SpinType::CoinSpin) PlayerDataManager::Instance().userData.SetCoin(coinsBefore);
        // No result will come, and without one LegEnded would start leg after leg.
        OfferedWheel()->Halt();
        if (wheel == SpinType::FreeSpin) {
            Show(normalSpinIdle, false);
            Show(normalSpinLoop, true);
        }
        SetCloseOption(true);
        RefreshButtons();
        return;
    }
    // Stored before the wheel learns its segment, because SpinCallEndback returns at once when it
    // finds no result here.
    spinResult = res;
    auto& player = PlayerDataManager::Instance();
    OfferedWheel()->SetSpinResult(res.data.reward_data.spin_no, [this] { SpinCallEndback(); });
    // The spent spin is cleared here without waiting for new game info, so ChooseWheel passes over
    // it on the next Refresh.
    if (wheel == SpinType::AdsSpin) player.gameInfo.is_user_ad_spin = 0;
    if (wheel == SpinType::FreeSpin) player.gameInfo.is_user_free_spin = 0;
    player.gameInfo.daily_mission_info = res.data.daily_mission_info;
    ReportSpin(res, wheel);
    DailyNotices::Shared().Raise();
}

void PopupLobbySpin::ReportSpin(const ResPacketLobbySpin& res, SpinType wheel) const {
    auto* events = AppEventManager::Installed();
    if (!events) return;
    const int coinPrice = coinSpinInfo ? coinSpinInfo->spin_price : 0;
    const int price = wheel == SpinType::FreeSpin ? (freeSpinInfo ? freeSpinInfo->spin_price : 0) : coinPrice;
    if (wheel == SpinType::CoinSpin) events->SendAppEventCoinConsumed(coinPrice, CoinConsumedBy::Daily_Spin, 0);
    // Only the video wheel was paid for with a video.
    if (wheel == SpinType::AdsSpin) events->SendAppEventAdWatchingCompleted(AdWatchingAccessedBy::Daily_Spin);
    const auto& won = res.data.reward_data;
    // The wheel goes out under its enum number, so the coin wheel is 1 here although the request
    // named it 2.
    events->SendAppEventSpinCollect(static_cast<int>(wheel), price, won.reward_type, won.reward_index,
                                    won.reward_amount, accessedBy);
    if (won.reward_type == protocol::RewardType::Exp)
        events->SendAppEventScoreEarned(won.reward_amount, ScoreEarnedBy::Daily_Spin);
    else if (won.reward_type == protocol::RewardType::Coin)
        events->SendAppEventCoinEarned(won.reward_amount, ItemEarnedBy::Daily_Spin);
    else if (won.reward_type == protocol::RewardType::PowerUp)
        events->SendAppEventIngameItemEarned(won.reward_index, won.reward_amount, ItemEarnedBy::Daily_Spin);
}

void PopupLobbySpin::SpinCallEndback() {
    if (!spinResult) return;
    // Taken out and reset first, so a repeated call finds nothing and cannot pay the prize twice.
    const auto answer = std::move(*spinResult);
    spinResult.reset();
    if (spinType == SpinType::CoinSpin) {
        Show(coinStartEffect, false);
        Show(coinEndEffect, true);
    } else if (spinType == SpinType::FreeSpin) {
        Show(normalSpinIdle, false);
        Show(normalEndEffect, true);
    }
    auto& player = PlayerDataManager::Instance();
    // The player's record changes only now, so it does not give the prize away while the wheel
    // still turns.
    player.SetDataByPacketUserDataInfo(answer.data.user);
    // An experience prize moves the rank board: the reward popup's close shows the move.
    std::optional<PacketRankInfo> rankBefore;
    if (answer.data.reward_data.reward_type == protocol::RewardType::Exp) {
        // Copied before the next line overwrites it, since the reward popup needs the old ranks as
        // well.
        rankBefore = player.gameInfo.rank_info;
        player.gameInfo.rank_info = answer.data.rank_info;
    }
    const auto& won = answer.data.reward_data;
    // DoSpinResult clears isSpin before it calls back, so this can turn the buttons on again.
    RefreshButtons();
    if (auto* reward = dynamic_cast<PopupGetReward*>(PopupManager::Instance().Open(PopupType::PopupGetReward))) {
        reward->SetData(std::vector<PacketCommonReward>{{won.reward_type, won.reward_index, won.reward_amount}},
                        RewardPopupType::Reward);
        reward->levelUpInfo = answer.data.user_level_up_info;
        if (rankBefore) reward->SetRankBefore(*rankBefore);
    }
    if (answer.data.user_level_up_info.is_rewarded == 1)
        if (auto* events = AppEventManager::Installed()) events->SendAppEventLevelUp(LevelUpWhere::DailySpin);
    DailyNotices::Shared().Raise();
}
