#pragma once
#include "engine/AudioDevice.h"
#include "engine/Component.h"

struct GameDataManager;

// The start-up step on the service object (tagged "FirstLoadObject"): starts the services once
// per run. A second service object, made by coming back to the first scene, removes itself.
class FirstLoadGame final : public engine::Component {
public:
    static constexpr const char* tag = "FirstLoadObject";

    engine::AudioDevice* audio = nullptr;   // the run's sound device; silence when null
    GameDataManager* match = nullptr;       // the run's match state; no match popups when null

protected:
    void Awake() override;
    void Start() override;
};
