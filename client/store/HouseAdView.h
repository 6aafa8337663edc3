#pragma once
#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "platform/HouseAdNetwork.h"

// Our own full-screen ad over everything: a countdown, then a close button. A rewarded video
// can be closed early, which forfeits its reward; an interstitial closes once its time is up.
class HouseAdView final : public engine::Component {
public:
    static constexpr int sortingOrder = 60;  // above popups and the loading indicator
    static constexpr float rewardedSeconds = 5, interstitialSeconds = 3;

    // The house network's presenter.
    static void Present(platform::HouseAdNetwork::Kind kind, platform::HouseAdNetwork::Finished finished);

    void Close();
    float Remaining() const { return _remaining; }
    bool CanClose() const { return _closeButton->ActiveSelf(); }

protected:
    void Update() override;

private:
    void Refresh();

    platform::HouseAdNetwork::Kind _kind = platform::HouseAdNetwork::Kind::Interstitial;
    platform::HouseAdNetwork::Finished _finished;
    float _remaining = 0;
    bool _closed = false;
    engine::Text* _countdown = nullptr;
    engine::GameObject* _closeButton = nullptr;
};
