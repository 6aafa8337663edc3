/*
 * Runs a popup's open and close steps around one flag, isPlayingOpenAnimation: the start hook sets
 * it, and the completion hook or StopOpenAnimation clears it. While it is set, PlayOpenAnimation
 * does nothing, so an override of either hook has to call the base or keep the flag itself.
 */
#include "client/ui/Popup.h"

#include "client/ui/PopupManager.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"

void Popup::PlayOpenAnimation() {
    if (isPlayingOpenAnimation) return;
    OnPopupOpenAnimationStart();
    if (!isTweening) {
        OnPopupOpenAnimationComplete();
        return;
    }
    auto& rt = GetTransform();
    // Read before the scale goes to 0. StopOpenAnimation puts it back, or the next opening would
    // take a half-grown scale as the rest scale.
    _restScale = rt.LocalScale();
    rt.SetLocalScale(0);
    _openTween = engine::Tweens::Scale(GetGameObject(), _restScale, 0.2f)
                     .SetDelay(0.1f)
                     .SetEase(engine::Ease::OutBack)
                     .OnComplete([this] { OnPopupOpenAnimationComplete(); });
}

void Popup::StopOpenAnimation() {
    if (!isPlayingOpenAnimation) return;
    if (_openTween.IsActive()) {
        _openTween.Kill();
        GetTransform().SetLocalScale(_restScale);
    }
    _openTween = {};
    isPlayingOpenAnimation = false;
}

void Popup::OnPopupOpenAnimationStart() { isPlayingOpenAnimation = true; }

void Popup::OnPopupOpenAnimationComplete() { isPlayingOpenAnimation = false; }

void Popup::OnPopupShow() { SetCurrencyLayer(); }

void Popup::OnBackButtonPress() { OnPopupClose(); }

void Popup::OnPopupClose() {
    // Close() takes the top of the stack, so this popup must be the top one.
    PopupManager::Instance().Close();
    // Taken first: the close action may open this same popup again from the pool.
    auto action = std::move(closeEvent);
    closeEvent = nullptr;
    if (action) action();
}
