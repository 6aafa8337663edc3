#pragma once
#include "engine/AudioDevice.h"
#include "engine/Engine.h"

struct GameDataManager;

// The game's scenes, built in code under the names the game loads them by. Every scene but the
// first is built in steps across frames, so a switch never freezes a frame.
class GameScenes {
public:
    static constexpr const char* firstScene = "FirstLoadScene";
    static constexpr const char* titleScene = "Title";

    // `match`: the run's match state, which the match popups work on.
    static void Register(engine::Engine& engine, engine::AudioDevice& audio, GameDataManager* match = nullptr);
    // The service object with every long-lived manager, as a root of `scene`.
    static engine::GameObject& BuildServices(engine::Scene& scene, engine::AudioDevice* audio,
                                              GameDataManager* match = nullptr);
};
