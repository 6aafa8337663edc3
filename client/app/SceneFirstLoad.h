#pragma once
#include "client/app/SceneClass.h"

// The tiny first scene's root: once the services have started, the title follows after one
// second, without a curtain; or, with `matchCards` set, a match on that many cards.
class SceneFirstLoad final : public SceneClass {
public:
    SceneFirstLoad() { sceneType = SceneType::FirstLoadScene; }

    int matchCards = 0;
    bool autoplay = false;

protected:
    void Start() override;
};
