#include "client/app/GameScenes.h"

#include "client/app/DontDestoryObject.h"
#include "client/app/FirstLoadGame.h"
#include "client/app/SceneControlManager.h"
#include "client/app/SceneFirstLoad.h"
#include "client/app/TitleScreen.h"
#include "client/store/AdMobManager.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/MusicList.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SFXList.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "client/ui/VoiceList.h"
#include "engine/ui/EventSystem.h"

namespace {

engine::Routine BuildTitle(engine::Scene& scene) {
    co_await engine::NextFrame{};
    TitleScreen::Build(scene);
    scene.SetBuildProgress(0.5f);
    co_await engine::NextFrame{};
    // The title's own root until the sign-in sequence has its scene class.
    scene.CreateObject("SceneTitle").AddComponent<SceneClass>().sceneType = SceneType::Title;
}

}  // namespace

engine::GameObject& GameScenes::BuildServices(engine::Scene& scene, engine::AudioDevice* audio, GameDataManager* match) {
    auto& services = scene.CreateObject(FirstLoadGame::tag);
    services.SetTag(FirstLoadGame::tag);
    auto& firstLoad = services.AddComponent<FirstLoadGame>();
    firstLoad.audio = audio;
    firstLoad.match = match;
    services.AddComponent<DontDestoryObject>();
    services.AddComponent<engine::EventSystem>();
    services.AddComponent<ObjectGenerator>();
    services.AddComponent<UISpriteManager>();
    services.AddComponent<IngameSpriteManager>();
    services.AddComponent<SFXList>();
    services.AddComponent<MusicList>();
    services.AddComponent<VoiceList>();
    services.AddComponent<SoundManager>();
    services.AddComponent<UIManager>();
    services.AddComponent<PopupList>();
    services.AddComponent<PopupManager>();
    services.AddComponent<SceneControlManager>();
    services.AddComponent<AdMobManager>();
    return services;
}

void GameScenes::Register(engine::Engine& engine, engine::AudioDevice& audio, GameDataManager* match) {
    engine.RegisterScene(firstScene, [audio = &audio, match](engine::Scene& scene) {
        BuildServices(scene, audio, match);
        scene.CreateObject("SceneFirstLoad").AddComponent<SceneFirstLoad>();
    });
    engine.RegisterAsyncScene(titleScene, BuildTitle);
}
