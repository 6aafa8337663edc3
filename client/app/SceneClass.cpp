/*
 * Makes the waking scene the switcher's current one, with its type.
 */
#include "client/app/SceneClass.h"

#include "client/app/SceneControlManager.h"

void SceneClass::Awake() {
    auto& manager = SceneControlManager::Instance();
    manager.currentScene = this;
    manager.currentSceneType = sceneType;
}
