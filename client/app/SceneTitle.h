#pragma once
#include "client/app/SceneClass.h"

// The title scene's root. On start the lobby music takes over from whatever played before,
// with the bingo cheer.
class SceneTitle final : public SceneClass {
public:
    SceneTitle() { sceneType = SceneType::Title; }

protected:
    void Start() override;
};
