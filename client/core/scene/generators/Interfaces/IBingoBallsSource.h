#pragma once
#include "client/core/rules/events/args/BingoBallGeneratedEventArgs.h"
#include "engine/base/Event.h"

namespace Tarsel::Code::Infrastructure::Generators::Interfaces {

class IBingoBallsSource {
public:
    virtual ~IBingoBallsSource() = default;
    // Raised once per called ball (subscribe and unsubscribe through it).
    virtual engine::Event<Events::Args::BingoBallGeneratedEventArgs>& BingoBallGenerated() = 0;
    // Asks for a ball 0.1 s from now and then every `frequency` seconds.
    virtual void Begin(float frequency) = 0;
    virtual void Stop() = 0;
    virtual int GetRemainBallCount() const = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Generators::Interfaces
