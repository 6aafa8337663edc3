#pragma once
#include <functional>

#include "client/ui/PopupType.h"
#include "engine/Component.h"
#include "engine/Geometry.h"
#include "engine/Tween.h"

// Base of every dialog: opened over the scene by PopupManager, dimmed from below by the shared
// backdrop, scaled in, and closed through OnPopupClose. Instances come back from the pool with
// their old state, so each popup resets what it shows in its hooks and setters.
class Popup : public engine::Component {
public:
    PopupType type = PopupType::PopupNone;
    std::function<void()> closeEvent;  // run once after OnPopupClose closed it
    bool isPlayingOpenAnimation = false;
    bool isTweening = true;
    bool useBackBlockClose = true;
    engine::Color colorBackBlock{0, 0, 0, 200};  // black at about 78 %
    bool isPlayOpenSound = true;
    bool isPlayCloseSound = true;
    bool canOverlapPopup = false;
    bool canBackButtonClose = true;

    virtual void PlayOpenAnimation();
    virtual void OnPopupOpenAnimationComplete();
    virtual void OnPopupOpenAnimationStart();
    virtual void OnPopupShow();
    virtual void SetCurrencyLayer() {}
    virtual void OnBackButtonPress();
    virtual void OnPopupClose();

    // Ends a running open animation at its rest scale without its completion step, for a popup
    // that is closed or covered meanwhile.
    void StopOpenAnimation();

private:
    engine::Tween _openTween;
    engine::Vec2 _restScale{1, 1};
};
