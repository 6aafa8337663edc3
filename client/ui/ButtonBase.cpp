/*
 * Looks the button up only if none was assigned, then routes its clicks to the virtual OnClick.
 */
#include "client/ui/ButtonBase.h"

#include "client/ui/SoundManager.h"
#include "engine/GameObject.h"

void ButtonBase::Start() {
    if (!button) button = GetComponent<engine::Button>();
    if (auto* b = button.Get()) b->onClick.Subscribe(this, &ButtonBase::Clicked);
}

void ButtonBase::OnClick() { SoundManager::Instance().PlaySFX(Sfx_Name::bt_common_touch); }
