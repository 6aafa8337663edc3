#pragma once
#include "engine/Scene.h"

// The title screen's look: background, logo and the sign-in buttons.
class TitleScreen {
public:
    static void Build(engine::Scene& scene);
};
