#pragma once
#include <functional>
#include <string>

#include "client/ui/SceneSingleton.h"
#include "platform/AdNetwork.h"

// Keeps one interstitial and one rewarded video loaded on the installed ad network, shows them
// on request and runs a video's reward action once it paid out. The network's handlers only
// raise flags; the work happens in the next frame's update, on the frame loop.
class AdMobManager final : public SceneSingleton<AdMobManager> {
public:
    // The network is the app's, installed before the first scene; ids are deployment settings.
    static void Install(platform::AdNetwork* network) { _network = network; }

    std::string appId, interstitialUnitId, rewardedUnitId;
    bool isReadyToReward = false;
    bool isReadyToRewardClose = false;
    bool RewardAdsLoadFail = false;
    bool isReadyToInterstitialClose = false;
    std::function<void()> callback;

    // True when a video was ready and now shows; false otherwise, and the action never runs.
    bool ShowRewardAd(std::function<void()> onRewarded);
    void ShowInterstitial();

    void HandleRewardBasedVideoRewarded() { isReadyToReward = true; }
    void HandleClosedBasedVideoRewarded() { isReadyToRewardClose = true; }
    void HandleClosedBasedVideoLoadFail() { RewardAdsLoadFail = true; }
    void HandleClosedInterstitial() { isReadyToInterstitialClose = true; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RequestInterstitial();
    void RequestRewardBasedVideo();

    static inline platform::AdNetwork* _network = nullptr;
};
