// The daily wheel against the real server: the free spin, then the video wheel (a fill that
// fails, a video closed part way, one watched), then the coin wheel (too few coins, exactly the
// price, a refused spin), and a new day while the wheel is open.
#include "tests/client/daily/DailyFixture.h"

#include "client/daily/PopupLobbySpin.h"
#include "client/daily/SpinGeometry.h"
#include "client/result/RewardPopups.h"

namespace daily_test {
namespace {

class DailySpin : public DailyFixture {
protected:
    PopupLobbySpin* OpenSpin() {
        auto* popup = Open<PopupLobbySpin>(PopupType::PopupLobbySpin);
        engine.StepSeconds(0.5);
        return popup;
    }
    // Spins the offered wheel to its end; the winning segment the server named.
    int SpinToTheEnd(PopupLobbySpin& popup, bool pressed = false) {
        if (!pressed) popup.OnPressStartSpin();
        Spin* wheel = popup.OfferedWheel();
        EXPECT_TRUE(wheel->isSpin) << "the wheel turns at once";
        int segment = -1;
        Pump(
            [&] {
                if (popup.spinResult) segment = popup.spinResult->data.reward_data.spin_no - 1;
                return Top() == PopupType::PopupGetReward;
            },
            30);
        EXPECT_EQ(Top(), PopupType::PopupGetReward);
        EXPECT_FALSE(wheel->isSpin);
        // At rest inside the server's segment, the margin away from both borders.
        const auto borders = spin_geometry::Borders(wheel->angleList);
        const float angle = wheel->BoardAngle();
        EXPECT_EQ(spin_geometry::SegmentAt(wheel->angleList, angle), segment);
        const float start = spin_geometry::Wrap(spin_geometry::SegmentStart(wheel->angleList, segment));
        const float fromStart = spin_geometry::Wrap(angle - start);
        EXPECT_GE(fromStart, spin_geometry::borderMargin - 0.01f);
        EXPECT_LE(fromStart, wheel->angleList[segment] - spin_geometry::borderMargin + 0.01f);
        return segment;
    }
};

TEST_F(DailySpin, FreeThenVideoThenCoinEachPaysWhatTheWheelShows) {
    auto* popup = OpenSpin();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->spinType, SpinType::FreeSpin);
    const int coinsBefore = StoredInt("coin");

    popup->OnPressStartSpin();
    EXPECT_TRUE(popup->AwaitingAnswer());
    EXPECT_FALSE(popup->freeButton->Interactable()) << "one press, one spin";
    popup->OnPressStartSpin();  // pressed again while it turns: nothing more is sent
    const int won = SpinToTheEnd(*popup, true);
    const auto& prize = popup->freeSpinInfo->items.at(won);
    auto* reward = dynamic_cast<PopupGetReward*>(PopupManager::Instance().GetCurrentPopup());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->rewardIconList[0]->textCount->text, std::to_string(prize.reward_amount))
        << "the prize shown is the segment the wheel stopped on";
    EXPECT_EQ(player->userData.Coin(), StoredInt("coin"));
    if (prize.reward_type == 2) {
        EXPECT_EQ(StoredInt("coin"), coinsBefore + prize.reward_amount);
    }

    // The reward closed: the video wheel is offered and cannot be closed for three seconds.
    CloseTop();
    ASSERT_EQ(Top(), PopupType::PopupLobbySpin);
    ASSERT_EQ(popup->spinType, SpinType::AdsSpin);
    EXPECT_FALSE(popup->closeButton->ActiveSelf());
    popup->OnPopupClose();
    EXPECT_EQ(Top(), PopupType::PopupLobbySpin) << "refused during the close delay";
    engine.StepSeconds(PopupLobbySpin::closeButtonWaitSecond + 0.1);
    EXPECT_TRUE(popup->closeButton->ActiveSelf());

    // No video to show: nothing is sent and closing is allowed again.
    ads.SetFailFills(true);
    AdMobManager::Instance().ShowRewardAd([] {});  // spends the loaded one
    FinishVideo(false);
    popup->OnPressStartSpin();
    EXPECT_FALSE(VideoShowing());
    EXPECT_FALSE(popup->adsSpin->isSpin);
    EXPECT_TRUE(popup->closeButton->ActiveSelf());

    // A video closed part way: the wheel does not turn.
    ads.SetFailFills(false);
    for (int i = 0; i < 3 && !VideoShowing(); ++i) {
        popup->OnPressStartSpin();
        engine.StepFrames(2);
    }
    ASSERT_TRUE(VideoShowing());
    FinishVideo(false);
    EXPECT_FALSE(popup->adsSpin->isSpin);
    EXPECT_EQ(player->gameInfo.is_user_ad_spin, 1);

    // Watched to the end: the video wheel spins once.
    for (int i = 0; i < 3 && !VideoShowing(); ++i) {
        popup->OnPressStartSpin();
        engine.StepFrames(2);
    }
    ASSERT_TRUE(VideoShowing());
    FinishVideo(true);
    SpinToTheEnd(*popup, true);
    EXPECT_EQ(player->gameInfo.is_user_ad_spin, 0);
    CloseTop();
    EXPECT_EQ(popup->spinType, SpinType::CoinSpin);
    EXPECT_EQ(lost, 0);
}

// What each wheel reports, in order: what paid for it (a video only for the video wheel, coins
// only for the coin wheel), the spin with its cost, then the prize by its kind.
TEST_F(DailySpin, EachWheelReportsWhatPaidForItAndThePrize) {
    auto prizeEvent = [](int rewardType) -> std::string {
        switch (rewardType) {
            case 1: return "INGAME_ITEM_EARNED";
            case 2: return "COIN_EARNED";
            case 3: return "SCORE(EXP)_EARNED";
        }
        return "";
    };
    auto* popup = OpenSpin();
    ASSERT_EQ(popup->spinType, SpinType::FreeSpin);
    SetStored("coin", 100000);
    player->userData.SetCoin(100000);
    struct Expected {
        SpinType wheel;
        std::vector<std::string> paidWith;
        std::string cost;
    };
    const Expected wheels[] = {
        {SpinType::FreeSpin, {}, "Free"},
        {SpinType::AdsSpin, {"REWARD_AD_WATCHING_COMPLETED"}, "AD"},
        {SpinType::CoinSpin, {"COIN_CONSUMED"}, "Coin"},
    };
    for (const auto& expected : wheels) {
        SCOPED_TRACE(expected.cost);
        ASSERT_EQ(popup->spinType, expected.wheel);
        eventLog.events.clear();
        if (expected.wheel == SpinType::AdsSpin) {
            for (int i = 0; i < 3 && !VideoShowing(); ++i) {
                popup->OnPressStartSpin();
                engine.StepFrames(2);
            }
            ASSERT_TRUE(VideoShowing());
            FinishVideo(true);
        } else {
            popup->OnPressStartSpin();
        }
        const auto* row = expected.wheel == SpinType::FreeSpin  ? &*popup->freeSpinInfo
                          : expected.wheel == SpinType::AdsSpin ? &*popup->adSpinInfo
                                                                : &*popup->coinSpinInfo;
        const int won = SpinToTheEnd(*popup, true);
        auto names = expected.paidWith;
        names.push_back("SPIN_COLLECTED");
        names.push_back(prizeEvent(row->items.at(won).reward_type));
        auto sent = eventLog.Names();
        std::erase(sent, "LEVEL_UP");  // a prize of experience may also raise the level
        EXPECT_EQ(sent, names);
        const auto* spin = eventLog.Last("SPIN_COLLECTED");
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(std::get<std::string>(spin->params.at("SPIN_COST")), expected.cost);
        EXPECT_EQ(std::get<int>(spin->params.at("SPIN_COIN")),
                  expected.wheel == SpinType::CoinSpin ? popup->coinSpinInfo->spin_price : 0);
        EXPECT_EQ(std::get<int>(spin->params.at("REWARD_AMOUNT")), row->items.at(won).reward_amount);
        if (const auto* paid = eventLog.Last("COIN_CONSUMED")) {
            EXPECT_EQ(std::get<int>(paid->params.at("HOW_MANY_COINS")), popup->coinSpinInfo->spin_price);
        }
        CloseTop();
    }
}

TEST_F(DailySpin, TheCoinWheelWantsItsPriceAndARefusalTakesNothing) {
    player->gameInfo.is_user_free_spin = 0;
    player->gameInfo.is_user_ad_spin = 0;
    auto* popup = OpenSpin();
    ASSERT_EQ(popup->spinType, SpinType::CoinSpin);
    ASSERT_TRUE(popup->CoinWheelAvailable());
    const int price = popup->coinSpinInfo->spin_price;

    // Too few coins: the shop is asked for, no spin is sent.
    SetStored("coin", price - 1);
    player->userData.SetCoin(price - 1);
    popup->OnPressStartSpin();
    Run(0.5);
    EXPECT_FALSE(popup->coinSpin->isSpin);
    EXPECT_EQ(StoredInt("coin"), price - 1);

    // The client believes it has the price, the server knows better: the refusal gives the
    // coins shown back and stops the wheel.
    player->userData.SetCoin(price);
    popup->OnPressStartSpin();
    EXPECT_EQ(player->userData.Coin(), 0) << "taken at once";
    Pump([&] { return !popup->AwaitingAnswer(); });
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(player->userData.Coin(), price);
    EXPECT_FALSE(popup->coinSpin->isSpin);
    EXPECT_TRUE(popup->coinButton->Interactable());

    // Exactly the price: it spins, and the server's coins are what the popup shows after.
    SetStored("coin", price);
    const int won = SpinToTheEnd(*popup);
    const auto& prize = popup->coinSpinInfo->items.at(won);
    EXPECT_EQ(StoredInt("coin"), prize.reward_type == 2 ? prize.reward_amount : 0);
    EXPECT_EQ(player->userData.Coin(), StoredInt("coin"));
}

TEST_F(DailySpin, NoCoinWheelForTheTierDisablesIt) {
    player->gameInfo.is_user_free_spin = 0;
    player->gameInfo.is_user_ad_spin = 0;
    player->gameInfo.user_spin_tier = 99;
    const int coins = StoredInt("coin");
    auto* popup = OpenSpin();
    ASSERT_EQ(popup->spinType, SpinType::CoinSpin);
    EXPECT_FALSE(popup->CoinWheelAvailable());
    EXPECT_FALSE(popup->coinButton->Interactable());
    EXPECT_EQ(popup->coinSpin->textPrice->text, "-");
    popup->OnPressStartSpin();
    Run(0.5);
    EXPECT_FALSE(popup->coinSpin->isSpin);
    EXPECT_EQ(player->userData.Coin(), coins);
    EXPECT_EQ(StoredInt("coin"), coins);
}

TEST_F(DailySpin, ANewDayWhileOpenOffersTheFreeWheelAgain) {
    using namespace std::chrono;
    auto* popup = OpenSpin();
    SpinToTheEnd(*popup);
    CloseTop();
    ASSERT_NE(popup->spinType, SpinType::FreeSpin);
    // The server and the game both a couple of seconds before midnight.
    const auto midnight = floor<days>(system_clock::now()) + days{1};
    DayClock::SetNow(midnight - seconds{2});
    server->AdvanceClock(duration_cast<milliseconds>(midnight - system_clock::now()) + milliseconds{1500});
    Run(1);
    EXPECT_NE(popup->spinType, SpinType::FreeSpin);
    Run(2);
    Pump([&] { return popup->spinType == SpinType::FreeSpin; });
    EXPECT_EQ(popup->spinType, SpinType::FreeSpin);
    EXPECT_TRUE(popup->freeSpin->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace daily_test
