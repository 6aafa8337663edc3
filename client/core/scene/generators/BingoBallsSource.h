#pragma once
#include <memory>

#include "client/core/rules/generators/BingoBallGenerator.h"
#include "client/core/scene/generators/EngineRandomSource.h"
#include "client/core/scene/generators/Interfaces/IBingoBallsSource.h"
#include "client/match/GameDataManager.h"
#include "engine/Component.h"

namespace Tarsel::Code::Infrastructure::Generators {

// Calls the match's balls from the device's pool while the match is playing.
class BingoBallsSource final : public engine::Component, public Interfaces::IBingoBallsSource {
public:
    engine::Event<Events::Args::BingoBallGeneratedEventArgs>& BingoBallGenerated() override { return _generated; }
    void Begin(float frequency) override;
    void Stop() override;
    int GetRemainBallCount() const override;

    GameDataManager* match = nullptr;  // the scene's match state: balls come only while it plays

protected:
    void Awake() override;

private:
    void RequestNextBingoBall();

    EngineRandomSource _random;
    std::unique_ptr<BingoBallGenerator> _bingoBallGenerator;
    bool _enabled = false;
    engine::Event<Events::Args::BingoBallGeneratedEventArgs> _generated;
};

}  // namespace Tarsel::Code::Infrastructure::Generators
