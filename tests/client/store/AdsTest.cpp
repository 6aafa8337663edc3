// The ad manager over the house network with its full-screen view, on the engine's clock.
#include <gtest/gtest.h>

#include "client/store/AdMobManager.h"
#include "client/store/HouseAdView.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "platform/HouseAdNetwork.h"

namespace {

// The destructor withdraws the network before any member is destroyed, so the installed pointer
// never outlives the object it points to.
class Ads : public testing::Test {
protected:
    Ads() {
        engine.SetScreenSize({720, 1280});
        // Installed before the manager component is added, so the manager has a network from its
        // first frame. The frame stepped below lets it load the ads the tests show at once.
        AdMobManager::Install(&network);
        auto& services = engine.PersistentScene().CreateObject("Services");
        services.AddComponent<engine::EventSystem>();
        ads = &services.AddComponent<AdMobManager>();
        engine.StepFrames(1);
    }
    ~Ads() override { AdMobManager::Install(nullptr); }

    // Looked up afresh on each call, because the canvas goes away when an ad closes. Null
    // therefore means no ad is on screen.
    HouseAdView* View() {
        auto* canvas = engine.PersistentScene().Find("HouseAdCanvas");
        return canvas ? canvas->GetComponent<HouseAdView>() : nullptr;
    }
    // Raises the click on the button itself, past the event system, so nothing else would stop a
    // close that comes too early; CanClose is asserted first for that reason.
    void TapClose() {
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(View()->CanClose());
        auto* close = engine.PersistentScene().Find("HouseAdCanvas/BtnClose");
        engine::ButtonClick click;
        close->GetComponent<engine::Button>()->onClick.Raise(*close, click);
    }

    engine::Engine engine;
    platform::HouseAdNetwork network{HouseAdView::Present, false};
    AdMobManager* ads = nullptr;
    int rewards = 0;
};

TEST_F(Ads, AVideoWatchedToTheEndRewardsOnceInALaterFrame) {
    ASSERT_TRUE(ads->ShowRewardAd([this] { ++rewards; }));
    ASSERT_NE(View(), nullptr);
    engine.StepSeconds(HouseAdView::rewardedSeconds + 0.1f);
    TapClose();
    EXPECT_EQ(rewards, 0) << "the reward runs in the manager's next update, not inside the network's notice";
    engine.StepFrames(1);
    EXPECT_EQ(rewards, 1);
    // More frames show that the action was used up by its first run.
    engine.StepFrames(5);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(network.IsRewardedVideoLoaded()) << "the next video is asked for when one closes";
}

TEST_F(Ads, AVideoClosedPartWayGivesNothing) {
    ASSERT_TRUE(ads->ShowRewardAd([this] { ++rewards; }));
    // One second short of the end. TapClose still finds the view closable, so a rewarded video may
    // be left early, at the price of the reward.
    engine.StepSeconds(HouseAdView::rewardedSeconds - 1);
    TapClose();
    engine.StepFrames(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(network.IsRewardedVideoLoaded());
    // The dropped action is not run by the next video either.
    ASSERT_TRUE(ads->ShowRewardAd([] {}));
    // This video is watched to the end with an empty action, so `rewards` could rise only if the
    // first action had been kept.
    engine.StepSeconds(HouseAdView::rewardedSeconds + 0.1f);
    TapClose();
    engine.StepFrames(2);
    EXPECT_EQ(rewards, 0);
}

TEST_F(Ads, AFillFailureShowsNothingAndIsRetriedAtTheNextAttempt) {
    // Set while a loaded video is already waiting: that one still shows, and only the request made
    // when it closes fails.
    network.SetFailFills(true);
    ads->ShowRewardAd([] {});  // drops the video loaded at start: the request after closing fails
    engine.StepSeconds(HouseAdView::rewardedSeconds + 0.1f);
    TapClose();
    engine.StepFrames(2);
    ASSERT_TRUE(ads->RewardAdsLoadFail);
    EXPECT_FALSE(ads->ShowRewardAd([this] { ++rewards; }));
    EXPECT_FALSE(ads->ShowRewardAd([this] { ++rewards; }));
    EXPECT_EQ(View(), nullptr) << "nothing covers the screen";
    engine.StepFrames(2);
    EXPECT_EQ(rewards, 0);
    // Fills come back: the next attempt still finds none ready but asks again, and the one after shows.
    network.SetFailFills(false);
    // No frame passes between these two calls, so the request made by the first must be filled
    // before the second looks.
    EXPECT_FALSE(ads->ShowRewardAd([] {}));
    EXPECT_TRUE(ads->ShowRewardAd([] {}));
}

TEST_F(Ads, AnInterstitialClosesOnlyWhenItsTimeIsUpAndIsReloaded) {
    ads->ShowInterstitial();
    ASSERT_NE(View(), nullptr);
    // Unlike a rewarded video, an interstitial cannot be closed early.
    EXPECT_FALSE(View()->CanClose());
    engine.StepSeconds(HouseAdView::interstitialSeconds + 0.1f);
    TapClose();
    engine.StepFrames(2);
    EXPECT_EQ(View(), nullptr);
    EXPECT_TRUE(network.IsInterstitialLoaded());
}

}  // namespace
