/*
 * Adds a button with the shared press look, plus a separate ClickSound component for the sound.
 */
#include "client/ui/ButtonFeel.h"

#include "client/ui/ClickSound.h"

engine::Button& ButtonFeel::Add(engine::GameObject& object) {
    auto& button = object.AddComponent<engine::Button>();
    button.pressScale = pressScale;
    button.colors.pressed = pressedTint;
    object.AddComponent<ClickSound>();
    return button;
}
