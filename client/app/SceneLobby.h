#pragma once
#include "client/app/SceneClass.h"

// The lobby scene's root.
class SceneLobby final : public SceneClass {
public:
    SceneLobby() { sceneType = SceneType::Lobby; }
};
