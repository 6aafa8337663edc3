/*
 * Runs a scene switch as one routine, whose id doubles as the lock against a second switch. The
 * scene is reached through a handle that each new scene's root resets when it wakes.
 */
#include "client/app/SceneControlManager.h"

#include <spdlog/spdlog.h>

#include "client/ui/PopupManager.h"
#include "engine/Engine.h"

void SceneControlManager::Awake() {
    // A duplicate that is not the registered instance must not build a second curtain or take over
    // the popup hook.
    if (Registered() != this) return;
    sceneLoading = &SceneLoading::Build(GetEngine().PersistentScene());
    PopupManager::Instance().sceneCurrencyLayer = [this] {
        if (auto* scene = currentScene.Get()) scene->SetCurrencyLayer();
    };
}

void SceneControlManager::Start() {
    // The first scene arrives without a switch, so it gets its OnSceneShow here.
    if (auto* scene = currentScene.Get()) scene->OnSceneShow();
}

void SceneControlManager::LoadSceneAsync(SceneType sceneType, LoadingType loadType, float waitTime) {
    const std::string name(SceneName(sceneType));
    if (IsSwitching()) {
        spdlog::info("scene {}: a switch is under way; this request is dropped", name);
        return;
    }
    if (!GetEngine().HasScene(name)) {
        spdlog::error("scene {}: the game has no such scene; staying where we are", name);
        return;
    }
    oldSceneType = currentSceneType;
    // Changes before the new scene exists; code that needs the scene itself must also check
    // IsSwitching.
    currentSceneType = sceneType;
    if (auto* scene = currentScene.Get()) scene->OnSceneHide();
    loadSceneSequence = StartRoutine(LoadSceneSequence(sceneType, loadType, waitTime));
}

engine::Routine SceneControlManager::LoadSceneSequence(SceneType sceneType, LoadingType loadType, float waitTime) {
    engine::SceneLoad load = GetEngine().LoadSceneAsync(std::string(SceneName(sceneType)));
    load.SetAllowSceneActivation(false);
    if (auto* curtain = sceneLoading.Get()) co_await engine::WaitRoutine{curtain->LoadingStart(loadType)};
    PopupManager::Instance().CloseAllPopup();
    co_await engine::WaitSeconds{waitTime};
    // On activation the new scene's root replaces currentScene, so the calls below reach the new
    // scene, not the old.
    load.SetAllowSceneActivation(true);
    while (!load.IsDone()) co_await engine::NextFrame{};
    // Memory of the scene left was freed with it; the pools keep what they hold for reuse.
    if (auto* scene = currentScene.Get()) scene->OnSceneShow();
    if (auto* curtain = sceneLoading.Get()) co_await engine::WaitRoutine{curtain->LoadingEnd(loadType)};
    if (auto* scene = currentScene.Get()) scene->OnSceneLoadComplete();
    loadSceneSequence = {};
}
