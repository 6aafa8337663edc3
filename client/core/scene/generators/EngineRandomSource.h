/*
 * Adapts the engine's random generator to the interface the ball rules draw from, passing both
 * range calls straight through.
 */
#pragma once
#include "client/core/rules/generators/Interfaces/IRandomSource.h"
#include "engine/base/Random.h"

namespace Tarsel::Code::Infrastructure::Generators {

// The engine's seedable source, as the rules take it.
class EngineRandomSource final : public Interfaces::IRandomSource {
public:
    explicit EngineRandomSource(engine::Random& random = engine::Random::Shared()) : _random(random) {}
    int Range(int minInclusive, int maxExclusive) override { return _random.Range(minInclusive, maxExclusive); }
    float Range(float min, float max) override { return _random.Range(min, max); }

private:
    // Held by reference, so the generator must outlive this object. With the shared default, draws
    // here advance the same generator its other users draw from.
    engine::Random& _random;
};

}  // namespace Tarsel::Code::Infrastructure::Generators
