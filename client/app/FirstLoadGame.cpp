/*
 * Registers the popups, connects the services to each other and loads the sprite holders and
 * sounds from the current art. Awake drops a duplicate service object, while Start does the
 * wiring. Parts that need the network, the player data or the match state are left out when these
 * are not installed, so the same start-up also works without them.
 */
#include "client/app/FirstLoadGame.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "client/app/GamePopups.h"
#include "client/app/PopupNetworkDisconnected.h"
#include "client/app/SceneControlManager.h"
#include "client/daily/DailyPopups.h"
#include "client/data/PlayerDataManager.h"
#include "client/lobby/PuzzlePopups.h"
#include "client/match/GameDataManager.h"
#include "client/net/NetworkManager.h"
#include "client/result/ResultPopups.h"
#include "client/social/SocialPopups.h"
#include "client/store/ShopPopups.h"
#include "client/ui/GameArt.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/PopupList.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UISpriteManager.h"
#include "engine/Engine.h"

namespace {

// The network and player data are installed by the program before the first scene; a run
// without them (tests, tools) has no server to lose and keeps every sound on.
template <class T>
T* Installed() {
    // Instance reports a missing service by throwing std::logic_error; here that becomes null,
    // which callers test with a plain if.
    try {
        return &T::Instance();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

}  // namespace

void FirstLoadGame::FillSpriteHolders(const GameArt& art) {
    SpriteLoader sprites([&art](std::string_view name) { return art.Sprite(name); });
    UISpriteManager::Instance().Fill(sprites);
    IngameSpriteManager::Instance().Fill(sprites);
}

void FirstLoadGame::Awake() {
    // The tag is set before this component is added, so the object counts itself: 1 means it is
    // alone, 2 means an earlier one is still alive.
    if (GetEngine().FindAllWithTag(tag).size() > 1) engine::Destroy(GetGameObject());
}

// The frame loop paces itself at GlobalSetting::FPS; the ad and push services have no back
// ends in this build yet.
void FirstLoadGame::Start() {
    GamePopups::Register(PopupList::Instance());
    ShopPopups::Register(PopupList::Instance());
    PuzzlePopups::Register(PopupList::Instance());
    // The manager is looked up when a popup asks for a scene, not now; with none registered the
    // request does nothing.
    auto load = [](SceneType scene) {
        if (auto* scenes = SceneControlManager::Registered())
            scenes->LoadSceneAsync(scene, LoadingType::Fade_Default, 1.0f);
    };
    DailyPopups::Register(PopupList::Instance(), {[load] { load(SceneType::Lobby); }});
    SocialPopups::Register(PopupList::Instance(), [load] { load(SceneType::Lobby); });
    if (auto* match = Installed<GameDataManager>()) {
        ResultPopups::Register(PopupList::Instance(),
                               {match, [load] { load(SceneType::BingoGame); }, [load] { load(SceneType::Lobby); }});
    }
    if (auto* network = Installed<NetworkManager>()) {
        network->ConnectionLost.Subscribe(this, "popup", [](NetworkManager&, const ConnectionLostArgs& args) {
            spdlog::info("connection lost: {}", args.reason);
            PopupNetworkDisconnected::Show();
        });
    }
    if (Installed<PlayerDataManager>()) {
        // The settings are read on each call, so a changed switch counts without being passed on.
        SoundManager::Instance().switches = [] {
            const auto& s = PlayerDataManager::Instance().settingData;
            return SoundSwitches{s.isSFXOn, s.isMusicOn, s.isVoiceOn};
        };
    }
    // This comes last because missing art ends Start early; the popups and handlers above are in
    // place by then.
    GameArt* art = GameArt::Current();
    if (!art) {
        spdlog::warn("start-up: no art loaded; sprites and sounds stay empty");
        return;
    }
    FillSpriteHolders(*art);
    if (audio) SoundManager::Instance().Setup(*audio, art->Manifest());
}
