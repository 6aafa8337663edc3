#pragma once
#include <cstdint>

namespace engine {

// Small seeded pseudo-random source (xoshiro128**-style); the same seed gives the same draws.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed);

    int Range(int min, int max);           // uniform in [min, max); min when max <= min
    float Range(float min, float max);     // uniform in [min, max]
    float Value();                         // uniform in [0, 1]

    // The process-wide source the game draws from; tests seed it.
    static Random& Shared();

private:
    std::uint64_t Next();
    std::uint64_t _state[2];
};

}  // namespace engine
