/*
 * Tells the engine how to build each scene. The first scene is built in one call and brings the
 * service object, while the title, lobby and match are routines that give up a frame before
 * building and report their progress. The card count and autoplay flag from the command line reach
 * the game through the SceneFirstLoad component.
 */
#include "client/app/GameScenes.h"

#include "client/app/DontDestoryObject.h"
#include "client/app/FirstLoadGame.h"
#include "client/app/SceneControlManager.h"
#include "client/app/SceneFirstLoad.h"
#include "client/app/SceneLobby.h"
#include "client/app/SceneTitle.h"
#include "client/app/TitleScreen.h"
#include "client/lobby/LobbyScreen.h"
#include "client/match/GameDataManager.h"
#include "client/play/GameEffectManager.h"
#include "client/play/MatchScreen.h"
#include "client/social/FacebookManager.h"
#include "client/store/AdMobManager.h"
#include "client/store/IAPManager.h"
#include "client/ui/IngameSpriteManager.h"
#include "client/ui/MusicList.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SFXList.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "client/ui/UiServices.h"
#include "client/ui/VoiceList.h"
#include "engine/ui/EventSystem.h"

namespace {

engine::Routine BuildTitle(engine::Scene& scene) {
    // Waiting a frame first lets the frame that started the load finish before the building
    // begins.
    co_await engine::NextFrame{};
    const auto parts = TitleScreen::Build(scene);
    scene.SetBuildProgress(0.5f);
    co_await engine::NextFrame{};
    // Made after the screen because it needs pointers to the finished buttons, texts and progress
    // bar.
    auto& title = scene.CreateObject("SceneTitle").AddComponent<SceneTitle>();
    title.socialButton = parts.socialButton;
    title.guestButton = parts.guestButton;
    title.socialButtonText = parts.socialButtonText;
    title.progressText = parts.progressText;
    title.progressBar = parts.progressBar;
    title.progressPanel = parts.progressPanel;
}

engine::Routine BuildLobby(engine::Scene& scene) {
    co_await engine::NextFrame{};
    scene.CreateObject("SceneLobby").AddComponent<SceneLobby>();
    LobbyScreen::Build(scene);
    // The daily card daubs and bursts through the same effects as the match.
    scene.CreateObject("Effects").AddComponent<GameEffectManager>();
    // Stays below 1 because the routine has not returned yet.
    scene.SetBuildProgress(0.9f);
}

// The match, on the run's match state that the entry popups filled.
engine::Routine BuildMatch(engine::Scene& scene) {
    co_await engine::NextFrame{};
    // The match uses the plain SceneClass, so its type has to be set by hand.
    scene.CreateObject("SceneGame").AddComponent<SceneClass>().sceneType = SceneType::BingoGame;
    // The match state must be installed before this scene is loaded, since there is no fallback
    // here.
    MatchScreen::Build(scene, GameDataManager::Instance());
    scene.SetBuildProgress(0.9f);
}

}  // namespace

engine::GameObject& GameScenes::BuildServices(engine::Scene& scene, engine::AudioDevice* audio) {
    auto& services = scene.CreateObject(FirstLoadGame::tag);
    // The tag has to be set before FirstLoadGame is added, because its Awake counts the objects
    // that carry it.
    services.SetTag(FirstLoadGame::tag);
    services.AddComponent<FirstLoadGame>().audio = audio;
    // This keeps all the services on the object alive when the first scene is left. Loading that
    // scene again builds a second set, which FirstLoadGame then removes.
    services.AddComponent<DontDestoryObject>();
    services.AddComponent<engine::EventSystem>();
    AddUiServices(services);
    services.AddComponent<SceneControlManager>();
    services.AddComponent<AdMobManager>();
    services.AddComponent<IAPManager>();
    services.AddComponent<FacebookManager>();
    return services;
}

void GameScenes::Register(engine::Engine& engine, engine::AudioDevice& audio, int matchCards, bool autoplay) {
    // The builder runs at each load of the scene, after Register has returned, so it keeps the
    // device's address; the device must outlive the engine's use of this scene.
    engine.RegisterScene(firstScene, [audio = &audio, matchCards, autoplay](engine::Scene& scene) {
        // The services come first, so that the rest of the scene can reach them.
        BuildServices(scene, audio);
        TitleScreen::BuildBackdrop(scene);
        auto& first = scene.CreateObject("SceneFirstLoad").AddComponent<SceneFirstLoad>();
        first.matchCards = matchCards;
        first.autoplay = autoplay;
    });
    engine.RegisterAsyncScene(titleScene, BuildTitle);
    engine.RegisterAsyncScene(std::string(SceneName(SceneType::Lobby)), BuildLobby);
    engine.RegisterAsyncScene(std::string(SceneName(SceneType::BingoGame)), BuildMatch);
}
