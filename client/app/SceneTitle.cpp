#include "client/app/SceneTitle.h"

#include "client/ui/SoundManager.h"

void SceneTitle::Start() {
    auto* sound = SoundManager::Registered();
    if (!sound) return;
    sound->StopBgm();
    sound->PlayBgm(Bgm_Name::bt_lobby_bgm);
    sound->PlaySFX(Sfx_Name::bt_ingame_bingo_1);
}
