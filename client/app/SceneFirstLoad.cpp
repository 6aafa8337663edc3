#include "client/app/SceneFirstLoad.h"

#include "client/app/SceneControlManager.h"

void SceneFirstLoad::Start() {
    if (auto* scenes = SceneControlManager::Instance()) scenes->LoadSceneAsync(SceneType::Title, LoadingType::None, 1.0f);
}
