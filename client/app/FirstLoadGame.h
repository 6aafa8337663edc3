#pragma once
#include "client/ui/GameArt.h"
#include "engine/AudioDevice.h"
#include "engine/Component.h"

// The start-up step on the service object (tagged "FirstLoadObject"): starts the services once
// per run. A second service object, made by coming back to the first scene, removes itself.
class FirstLoadGame final : public engine::Component {
public:
    static constexpr const char* tag = "FirstLoadObject";

    engine::AudioDevice* audio = nullptr;  // the run's sound device; silence when null

    // Hands the art's pictures to the sprite holders (again after the art is redrawn).
    static void FillSpriteHolders(const GameArt& art);

protected:
    void Awake() override;
    void Start() override;
};
