#include "client/app/FirstLoadGame.h"

#include <spdlog/spdlog.h>

#include "client/app/GameArt.h"
#include "client/app/GamePopups.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/PopupList.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UISpriteManager.h"
#include "engine/Engine.h"

void FirstLoadGame::Awake() {
    if (GetEngine().FindAllWithTag(tag).size() > 1) engine::Destroy(GetGameObject());
}

// The frame rate (50) is the frame loop's own pace; the ad and push services have no
// back ends in this build yet.
void FirstLoadGame::Start() {
    GamePopups::Register(*PopupList::Instance());
    GameArt* art = GameArt::Current();
    if (!art) {
        spdlog::warn("start-up: no art loaded; sprites and sounds stay empty");
        return;
    }
    SpriteLoader sprites([art](std::string_view name) { return art->Sprite(name); });
    UISpriteManager::Instance()->Fill(sprites);
    IngameSpriteManager::Instance()->Fill(sprites);
    if (audio) SoundManager::Instance()->Setup(*audio, art->Manifest());
}
