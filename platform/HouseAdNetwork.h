#pragma once
#include <functional>

#include "platform/AdNetwork.h"

namespace platform {

// Our own ads: every request fills at once (unless told to fail, for tests and for playing
// offline-like), and showing hands the ad to a presenter that draws it and reports whether the
// player stayed to its end.
class HouseAdNetwork final : public AdNetwork {
public:
    enum class Kind { Interstitial, RewardedVideo };
    using Finished = std::function<void(bool watchedToEnd)>;
    using Presenter = std::function<void(Kind, Finished)>;

    HouseAdNetwork(Presenter presenter, bool failFills) : _presenter(std::move(presenter)), _failFills(failFills) {}

    void Initialize(const std::string&) override {}
    void RequestInterstitial(const std::string& unitId) override;
    bool IsInterstitialLoaded() const override { return _interstitialLoaded; }
    void ShowInterstitial() override;
    void RequestRewardedVideo(const std::string& unitId) override;
    bool IsRewardedVideoLoaded() const override { return _videoLoaded; }
    void ShowRewardedVideo() override;

    void SetFailFills(bool fail) { _failFills = fail; }

private:
    Presenter _presenter;
    bool _failFills = false;
    bool _interstitialLoaded = false;
    bool _videoLoaded = false;
};

}  // namespace platform
