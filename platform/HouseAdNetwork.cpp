/*
 * Fills ad requests at once from a flag and turns the presenter's report into handler calls.
 */
#include "platform/HouseAdNetwork.h"

namespace platform {

void HouseAdNetwork::RequestInterstitial(const std::string&) { _interstitialLoaded = !_failFills; }

void HouseAdNetwork::ShowInterstitial() {
    if (!_interstitialLoaded) return;
    // Cleared before presenting, so each fill is shown once and a request made from a handler
    // keeps its new fill.
    _interstitialLoaded = false;
    _presenter(Kind::Interstitial, [this](bool) {
        if (handlers.interstitialClosed) handlers.interstitialClosed();
    });
}

void HouseAdNetwork::RequestRewardedVideo(const std::string&) {
    _videoLoaded = !_failFills;
    if (_failFills && handlers.rewardedLoadFailed) handlers.rewardedLoadFailed();
}

void HouseAdNetwork::ShowRewardedVideo() {
    if (!_videoLoaded) return;
    _videoLoaded = false;
    _presenter(Kind::RewardedVideo, [this](bool watchedToEnd) {
        // The reward comes before the close, so a rewardedClosed handler can already know whether
        // the video paid out.
        if (watchedToEnd && handlers.rewarded) handlers.rewarded();
        if (handlers.rewardedClosed) handlers.rewardedClosed();
    });
}

}  // namespace platform
