#pragma once
#include <optional>

#include "client/daily/Spin.h"
#include "client/daily/SpinType.h"
#include "client/ui/Popup.h"
#include "engine/base/Handle.h"
#include "engine/ui/Button.h"
#include "protocol/LobbyRecords.h"

// The daily wheel: the free wheel while the server grants a free spin, then the video wheel
// while a video spin waits, then the coin wheel. The server picks the prize; the wheel turns
// at once and slows onto it when the answer comes. One press sends one spin: the wheel's
// button stays off until the answer, and a refused answer leaves what is shown as it was.
class PopupLobbySpin final : public Popup {
public:
    static constexpr int closeButtonWaitSecond = 3;
    static constexpr int freeTier = 0, adTier = 6;

    engine::Handle<engine::GameObject> normalEndEffect, normalSpinLoop, normalSpinIdle;
    engine::Handle<engine::GameObject> coinStartEffect, coinEndEffect;
    Spin* freeSpin = nullptr;
    Spin* coinSpin = nullptr;
    Spin* adsSpin = nullptr;
    engine::Handle<engine::Button> freeButton, coinButton, adsButton;
    engine::Handle<engine::GameObject> closeButton;
    SpinType spinType = SpinType::FreeSpin;
    std::optional<SpecSpin> freeSpinInfo, coinSpinInfo, adSpinInfo;
    LobbySpinAccessedBy accessedBy = LobbySpinAccessedBy::Icon_in_Lobby;
    std::optional<ResPacketLobbySpin> spinResult;

    void SetOpenedData(LobbySpinAccessedBy by) { accessedBy = by; }
    void OnPressStartSpin();
    void Refresh();
    void OnPopupClose() override;
    void OnBackButtonPress() override;
    void OnPopupShow() override;
    void OnPopupOpenAnimationStart() override;

    Spin* OfferedWheel() const;
    bool AnyTurning() const;
    bool AwaitingAnswer() const { return _awaiting; }
    // No coin wheel row for the player's tier: the coin wheel cannot be spun.
    bool CoinWheelAvailable() const { return coinSpinInfo.has_value(); }

protected:
    void Update() override;

private:
    SpinType ChooseWheel() const;
    void SetSpinActive();
    void SetCloseOption(bool canClose);
    void StartCloseDelay();
    void StopCloseDelay() { _closeAt.reset(); }
    void Send(int wireType);
    void OnAnswer(const ResPacketLobbySpin& res, SpinType wheel, int coinsBefore);
    void ReportSpin(const ResPacketLobbySpin& res, SpinType wheel) const;
    void SpinCallEndback();
    void RefreshButtons();
    void CheckDay();

    std::optional<double> _closeAt;  // game time the close delay ends
    bool _awaiting = false;
    long _day = 0;  // the UTC day the wheels were chosen on
};
