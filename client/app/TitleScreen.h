#pragma once
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The title screen's look: background, logo, the sign-in buttons and the data sync's progress.
class TitleScreen {
public:
    // The title's canvas with its background alone. The first scene shows it from its first
    // frame, so the start never shows an empty screen and the title follows on the same picture.
    static engine::GameObject& BuildBackdrop(engine::Scene& scene);
    // What the title scene's root drives.
    struct Parts {
        engine::GameObject* socialButton = nullptr;
        engine::GameObject* guestButton = nullptr;
        engine::Text* socialButtonText = nullptr;
        engine::Text* progressText = nullptr;
        engine::Image* progressBar = nullptr;
        engine::GameObject* progressPanel = nullptr;
    };
    static Parts Build(engine::Scene& scene);
};
