#pragma once
#include "engine/GameObject.h"
#include "engine/Scene.h"

// The title screen's look: background, logo and the sign-in buttons.
class TitleScreen {
public:
    // The title's canvas with its background alone. The first scene shows it from its first
    // frame, so the start never shows an empty screen and the title follows on the same picture.
    static engine::GameObject& BuildBackdrop(engine::Scene& scene);
    static void Build(engine::Scene& scene);
};
