#pragma once
#include "engine/AudioDevice.h"
#include "engine/Engine.h"

// The game's scenes, built in code under the names the game loads them by. Every scene but the
// first is built in steps across frames, so a switch never freezes a frame.
class GameScenes {
public:
    static constexpr const char* firstScene = "FirstLoadScene";
    static constexpr const char* titleScene = "Title";

    // With `matchCards` (1 to 4) the first scene opens a match instead of the title.
    static void Register(engine::Engine& engine, engine::AudioDevice& audio, int matchCards = 0, bool autoplay = false);
    // The service object with every long-lived manager, as a root of `scene`.
    static engine::GameObject& BuildServices(engine::Scene& scene, engine::AudioDevice* audio);
};
