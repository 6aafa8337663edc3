/*
 * Begins the game by one of two routes, a MatchShortcut placed on the scene manager's object or a
 * timed switch to the title; with no manager registered, neither route is taken.
 */
#include "client/app/SceneFirstLoad.h"

#include "client/app/MatchShortcut.h"
#include "client/app/SceneControlManager.h"

void SceneFirstLoad::Start() {
    if (matchCards > 0) {
        // On the services' object, which outlives this scene.
        if (auto* scenes = SceneControlManager::Registered()) {
            auto& shortcut = scenes->GetGameObject().AddComponent<MatchShortcut>();
            shortcut.cards = matchCards;
            shortcut.autoplay = autoplay;
        }
        return;
    }
    if (auto* scenes = SceneControlManager::Registered())
        scenes->LoadSceneAsync(SceneType::Title, LoadingType::None, 1.0f);
}
