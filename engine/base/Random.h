#pragma once
#include <cstdint>

namespace engine {

// Small seeded pseudo-random source (xorshift128+ seeded by splitmix64); the same seed gives
// the same draws.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
    void Seed(std::uint64_t seed) {
        _state[0] = SplitMix(seed);
        _state[1] = SplitMix(seed);
    }

    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max) {
        if (max <= min) return min;
        auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(min + static_cast<std::int64_t>(Next() % span));
    }
    float Range(float min, float max) { return min + (max - min) * Value(); }  // uniform in [min, max]
    float Value() {                                                            // uniform in [0, 1], both ends included
        return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
    }

    // The process-wide source the game draws from; tests seed it.
    static Random& Shared() {
        static Random shared;
        return shared;
    }

private:
    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t Next() {
        std::uint64_t s1 = _state[0];
        const std::uint64_t s0 = _state[1];
        _state[0] = s0;
        s1 ^= s1 << 23;
        _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
        return _state[1] + s0;
    }

    std::uint64_t _state[2];
};

}  // namespace engine
