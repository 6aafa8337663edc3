#include "client/app/SceneFirstLoad.h"

#include "client/app/SceneControlManager.h"

void SceneFirstLoad::Start() {
    SceneControlManager::Instance().LoadSceneAsync(SceneType::Title, LoadingType::None, 1.0f);
}
