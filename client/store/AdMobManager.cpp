/*
 * Runs a cycle of request, show and reload for both kinds of ad. Start asks for one of each, the
 * Show methods play what is loaded, and closing an ad makes Update request the next. For a
 * rewarded video, ShowRewardAd parks the action in `callback` until Update finds the reward flag
 * raised.
 */
#include "client/store/AdMobManager.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "client/data/PlayerDataManager.h"

void AdMobManager::Start() {
    if (!_network) {
        spdlog::error("AdMobManager: no ad network installed; no ad will show");
        return;
    }
    _network->Initialize(appId);
    RequestInterstitial();
    // The handlers are set before the video is requested, so a load that fails at once still
    // raises its flag.
    _network->handlers = {
        [this] { HandleRewardBasedVideoRewarded(); },
        [this] { HandleClosedBasedVideoRewarded(); },
        [this] { HandleClosedBasedVideoLoadFail(); },
        [this] { HandleClosedInterstitial(); },
    };
    RequestRewardBasedVideo();
}

void AdMobManager::OnDestroy() {
    // The handlers capture `this`, and the network outlives this object.
    if (_network) _network->handlers = {};
}

void AdMobManager::RequestInterstitial() {
    if (_network) _network->RequestInterstitial(interstitialUnitId);
}

void AdMobManager::RequestRewardBasedVideo() {
    if (_network) _network->RequestRewardedVideo(rewardedUnitId);
}

bool AdMobManager::ShowRewardAd(std::function<void()> onRewarded) {
    if (_network && _network->IsRewardedVideoLoaded()) {
        spdlog::debug("RewardAd Show!!");
        callback = std::move(onRewarded);
        _network->ShowRewardedVideo();
        return true;
    }
    // A failed load is retried only when a video is asked for again.
    if (RewardAdsLoadFail) {
        RewardAdsLoadFail = false;
        RequestRewardBasedVideo();
    }
    spdlog::debug("RewardAd Not Loaded!!");
    return false;
}

void AdMobManager::ShowInterstitial() {
    if (_network && _network->IsInterstitialLoaded()) {
        _network->ShowInterstitial();
        return;
    }
    RequestInterstitial();
    spdlog::debug("interstitial AD Not Loaded!!");
}

void AdMobManager::Update() {
    if (isReadyToRewardClose) {
        RequestRewardBasedVideo();
        isReadyToRewardClose = false;
    }
    if (isReadyToReward) {
        // The ad count grows before the reward action, which may report it.
        try {
            // A logic_error costs only the count; the reward below still runs.
            ++PlayerDataManager::Instance().gameInfo.count_user_total_ad;
        } catch (const std::logic_error&) {
        }
        // Emptied before the call, so an action that starts another video can store a new callback
        // without losing it here.
        auto action = std::move(callback);
        callback = nullptr;
        isReadyToReward = false;
        if (action) action();
    }
    if (isReadyToInterstitialClose) {
        RequestInterstitial();
        isReadyToInterstitialClose = false;
    }
}
