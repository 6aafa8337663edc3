#pragma once
#include "client/app/SceneClass.h"
#include "client/app/SceneLoading.h"
#include "client/ui/SceneSingleton.h"
#include "engine/Routine.h"
#include "engine/base/Handle.h"

// Switches scenes behind a curtain, one switch at a time: the scene left hears OnSceneHide, the
// curtain closes, the popups close, the new scene (built meanwhile in the background, its
// activation held back) activates after the wait, hears OnSceneShow, the curtain opens, and it
// hears OnSceneLoadComplete.
class SceneControlManager final : public SceneSingleton<SceneControlManager> {
public:
    engine::Handle<SceneClass> currentScene;
    SceneType currentSceneType = SceneType::None;
    SceneType oldSceneType = SceneType::None;
    engine::Handle<SceneLoading> sceneLoading;
    engine::RoutineId loadSceneSequence;

    // Ignored while a switch is running, and (logged) for a scene the game does not have.
    void LoadSceneAsync(SceneType sceneType, LoadingType loadType, float waitTime);
    bool IsSwitching() const { return loadSceneSequence && IsRoutineRunning(loadSceneSequence); }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine LoadSceneSequence(SceneType sceneType, LoadingType loadType, float waitTime);
};
