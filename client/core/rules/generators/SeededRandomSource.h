#pragma once
#include <cstdint>
#include <random>

#include "client/core/rules/generators/Interfaces/IRandomSource.h"

namespace Tarsel::Code::Infrastructure::Generators {

class SeededRandomSource final : public Interfaces::IRandomSource {
public:
    explicit SeededRandomSource(std::uint32_t seed) : _engine(seed) {}

    void Seed(std::uint32_t seed) { _engine.seed(seed); }
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;

    // The process-wide source the rules use when none is given; seeded from the device at start.
    static SeededRandomSource& Shared();

private:
    std::mt19937 _engine;
};

}  // namespace Tarsel::Code::Infrastructure::Generators
