#pragma once
// Every rule that draws takes the engine by reference, so tests replay a draw from a seed.
#include <cstdint>
#include <random>

namespace server::rules {

using Random = std::mt19937_64;

// Uniform in [lo, hi], both ends included.
inline std::int64_t UniformInt(Random& rng, std::int64_t lo, std::int64_t hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
}

}  // namespace server::rules
