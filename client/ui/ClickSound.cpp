#include "client/ui/ClickSound.h"

#include "client/ui/SoundManager.h"

void ClickSound::OnPointerClick(engine::PointerEventData&) {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(Sfx_Name::bt_common_touch);
}
