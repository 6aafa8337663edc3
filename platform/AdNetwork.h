#pragma once
#include <functional>
#include <string>

namespace platform {

// An ad network with one interstitial and one rewarded video at a time. It reports through
// the handlers, which the game sets once; a handler may run inside Show or later.
class AdNetwork {
public:
    struct Handlers {
        std::function<void()> rewarded;        // the video paid out
        std::function<void()> rewardedClosed;  // the video closed, paid out or not
        std::function<void()> rewardedLoadFailed;
        std::function<void()> interstitialClosed;
    };

    virtual ~AdNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual void RequestInterstitial(const std::string& unitId) = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void RequestRewardedVideo(const std::string& unitId) = 0;
    virtual bool IsRewardedVideoLoaded() const = 0;
    virtual void ShowRewardedVideo() = 0;

    Handlers handlers;
};

}  // namespace platform
