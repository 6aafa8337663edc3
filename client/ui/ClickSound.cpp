/*
 * Turns a pointer click into one sound effect through SoundManager.
 */
#include "client/ui/ClickSound.h"

#include "client/ui/SoundManager.h"

void ClickSound::OnPointerClick(engine::PointerEventData&) {
    SoundManager::Instance().PlaySFX(Sfx_Name::bt_common_touch);
}
