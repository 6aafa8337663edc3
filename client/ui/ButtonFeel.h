#pragma once
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

// What every button of the game shares: held, it darkens and sinks a little; clicked, it plays
// the common tap sound.
class ButtonFeel {
public:
    static constexpr float pressScale = 0.94f;
    static constexpr engine::Color pressedTint{178, 178, 190, 255};

    // A button on `object`, over the image already there.
    static engine::Button& Add(engine::GameObject& object);
};
