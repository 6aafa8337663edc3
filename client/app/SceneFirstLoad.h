#pragma once
#include "client/app/SceneClass.h"

// The tiny first scene's root: once the services have started, the title follows after one
// second, without a curtain.
class SceneFirstLoad final : public SceneClass {
public:
    SceneFirstLoad() { sceneType = SceneType::FirstLoadScene; }

protected:
    void Start() override;
};
