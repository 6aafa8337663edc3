/*
 * Each click flips the toggle, then tweens the layout root to 0 or moveheight and the arrow to 0
 * or 180.
 */
#include "client/play/MoveScreenButton.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"

void MoveScreenButton::OnClick() {
    ButtonBase::OnClick();
    screenToggle = !screenToggle;
    if (auto* root = cardLayoutRoot.Get())
        engine::Tweens::AnchorMoveY(*root, screenToggle ? 0 : moveheight, screenMoveTime);
    engine::Tweens::Rotate(GetGameObject(), screenToggle ? 0 : 180, arrowTurnTime);
}
