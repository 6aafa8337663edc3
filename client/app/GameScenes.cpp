#include "client/app/GameScenes.h"

#include "client/app/DontDestoryObject.h"
#include "client/app/FirstLoadGame.h"
#include "client/app/SceneControlManager.h"
#include "client/app/SceneFirstLoad.h"
#include "client/app/TitleScreen.h"
#include "client/ui/UiServices.h"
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

engine::GameObject& GameScenes::BuildServices(engine::Scene& scene, engine::AudioDevice* audio) {
    auto& services = scene.CreateObject(FirstLoadGame::tag);
    services.SetTag(FirstLoadGame::tag);
    services.AddComponent<FirstLoadGame>().audio = audio;
    services.AddComponent<DontDestoryObject>();
    services.AddComponent<engine::EventSystem>();
    AddUiServices(services);
    services.AddComponent<SceneControlManager>();
    return services;
}

void GameScenes::Register(engine::Engine& engine, engine::AudioDevice& audio) {
    engine.RegisterScene(firstScene, [audio = &audio](engine::Scene& scene) {
        BuildServices(scene, audio);
        scene.CreateObject("SceneFirstLoad").AddComponent<SceneFirstLoad>();
    });
    engine.RegisterAsyncScene(titleScene, BuildTitle);
}
